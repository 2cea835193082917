/*
 * Describes a filing database as plain rows and builds it through the dao object model.
 * `filingTables` returns the description as data, and `createFilingTables` walks it table by
 * table, turning each row into a table definition with its fields and indexes before appending
 * that definition to the database. Nothing is kept between calls, so the only result is what the
 * database then holds. The caller supplies an open database; a change to a column or index belongs
 * in the data, a change to how kinds of column are treated in the builder.
 */
#pragma once
// The filing database's tables as the program makes them, for running the
// program's statements against the engine.

#include "engine/Dao.h"

#include <QDateTime>
#include <vector>

namespace enginetest {

// One column. A size of 0 is given for types other than text, and `position` is stated instead of
// derived from the list order, because the numbering has gaps: `Items` jumps from 12 to 16 and
// `StatusTypes` starts at 2.
struct ColumnRow {
    const char* name;
    int type;
    int size;
    bool zeroDefault;
    int position;
};

// The names are bare pointers to string literals, so copies of a row stay valid for the whole run.
// Each index covers a single field, and its name may differ from the field's, as `FileID` does
// over `NumItemID`.
struct TableRow {
    const char* name;
    std::vector<ColumnRow> columns;
    std::vector<std::pair<const char*, const char*>> indexes; // name, field ("PrimaryKey" is primary)
};

inline std::vector<TableRow> filingTables()
{
    using namespace dao;
    // Kept apart from the big list because two tables are made from it: `Items` as it stands and
    // `EmptiedTrash` with shifted positions. A column added here reaches both.
    const std::vector<ColumnRow> items = {
        {"ID", dbLong, 0, true, 1},          {"NumItemID", dbDouble, 0, true, 2}, {"TextItemID", dbText, 255, false, 3},
        {"LocID", dbLong, 0, true, 4},       {"ItemName", dbText, 255, false, 5}, {"Keywords", dbMemo, 0, false, 6},
        {"CatID", dbLong, 0, true, 7},       {"ActionDate", dbDate, 0, false, 8}, {"DateCreated", dbDate, 0, false, 9},
        {"ReviewFreq", dbLong, 0, true, 10}, {"ItemNote", dbMemo, 0, false, 11},  {"IsTagged", dbBoolean, 0, false, 12},
        {"Status", dbLong, 0, true, 16}};
    const std::vector<std::pair<const char*, const char*>> itemIndexes = {
        {"ActionDate", "ActionDate"}, {"CatID", "CatID"},       {"DateCreated", "DateCreated"},
        {"FileID", "NumItemID"},      {"IsTagged", "IsTagged"}, {"ItemName", "ItemName"},
        {"LocationID", "LocID"},      {"PrimaryKey", "ID"},     {"Status", "Status"},
        {"TextItemID", "TextItemID"}};
    // A copy, so that the shift leaves the positions in `items` alone. Each one drops by one: `ID`
    // goes from 1 to 0, `IsTagged` from 12 to 11, `Status` from 16 to 15.
    std::vector<ColumnRow> trash = items;
    for (auto& c : trash)
        c.position = c.position == 16 ? 15 : c.position - 1;
    return {
        {"Categories",
         {{"CatID", dbLong, 0, true, 1},
          {"CatName", dbText, 50, false, 2},
          {"CatNote", dbMemo, 0, false, 3},
          {"Viewable", dbBoolean, 0, false, 4}},
         {{"CategoryName", "CatName"}, {"PrimaryKey", "CatID"}, {"Viewable", "Viewable"}}},
        {"DBInfo",
         {{"ID", dbLong, 0, false, 1},
          {"ProgramName", dbText, 50, false, 2},
          {"Version", dbText, 50, false, 3},
          {"DateCreated", dbDate, 0, false, 4},
          {"LastBackupTime", dbDate, 0, false, 5},
          {"MajorVer", dbLong, 0, true, 6},
          {"MinorVer", dbLong, 0, true, 7},
          {"RevisionVer", dbLong, 0, true, 8}},
         {{"PrimaryKey", "ID"}}},
        {"EmptiedTrash", trash, itemIndexes},
        {"IDTable",
         {{"TableName", dbText, 50, false, 1}, {"FieldName", dbText, 50, false, 2}, {"NextID", dbDouble, 0, true, 3}},
         {{"FieldName", "FieldName"}, {"TableName", "TableName"}}},
        {"Items", items, itemIndexes},
        {"Locations",
         {{"LocID", dbLong, 0, true, 1},
          {"LocName", dbText, 50, false, 2},
          {"LocNote", dbMemo, 0, false, 3},
          {"DateCreated", dbDate, 0, false, 4},
          {"AllowDecimals", dbBoolean, 0, false, 5},
          {"MaxCapacity", dbLong, 0, true, 7},
          {"Viewable", dbBoolean, 0, false, 8},
          {"ReviewFreqString", dbText, 50, false, 9}},
         {{"LocName", "LocName"}, {"PrimaryKey", "LocID"}, {"Viewable", "Viewable"}}},
        {"StatusTypes", {{"Status", dbLong, 0, true, 2}}, {}},
        {"Transfers",
         {{"TransferID", dbLong, 0, true, 1},
          {"OldLocID", dbLong, 0, true, 2},
          {"OldItemID", dbLong, 0, true, 3},
          {"OldItemRecID", dbLong, 0, true, 4},
          {"NewLocID", dbLong, 0, true, 5},
          {"NewItemID", dbLong, 0, true, 6},
          {"NewItemRecID", dbLong, 0, true, 7},
          {"IsConfirmed", dbBoolean, 0, false, 8},
          {"TransferDate", dbDate, 0, false, 9},
          {"ConfirmDate", dbDate, 0, false, 10},
          {"IsCancelled", dbBoolean, 0, false, 11},
          {"TransferType", dbText, 1, false, 12}},
         {{"PrimaryKey", "TransferID"}}},
    };
}

// Creates the tables in db; false at the first failure.
inline bool createFilingTables(dao::Database& db)
{
    // Stops at the first append that fails. Tables appended in earlier rounds are not removed
    // here, and the one being built has not reached the database yet.
    for (const TableRow& t : filingTables()) {
        auto td = db.CreateTableDef(QString::fromLatin1(t.name));
        for (const ColumnRow& c : t.columns) {
            auto f = td->CreateField(QString::fromLatin1(c.name), c.type, c.size);
            // Wrapping the names in `QByteArray` compares their characters; `==` on two `const
            // char*` would compare addresses.
            const bool autoNumber = QByteArray(t.name) == "DBInfo" && QByteArray(c.name) == "ID";
            const bool variable = c.type == dao::dbText || c.type == dao::dbMemo;
            // `DBInfo.ID` is the one column given 17. It is also the one numeric column without a
            // default of 0.
            f->setAttributes(autoNumber ? 17 : variable ? dao::dbVariableField : dao::dbFixedField);
            if (c.zeroDefault)
                f->setDefaultValue(QStringLiteral("0"));
            f->setOrdinalPosition(c.position);
            // Text and memo columns accept an empty string, except the one-character
            // `TransferType`; other types get false.
            f->setAllowZeroLength(variable && QByteArray(c.name) != "TransferType");
            if (!td->Fields().Append(f))
                return false;
        }
        // Runs after the field loop because an index refers to fields by name. `StatusTypes` has
        // an empty list and passes straight through.
        for (const auto& [name, field] : t.indexes) {
            auto ix = td->CreateIndex(QString::fromLatin1(name));
            // The plus sign asks for ascending order, as in DAO.
            ix->setFields(QStringLiteral("+") + QString::fromLatin1(field));
            ix->setPrimary(QByteArray(name) == "PrimaryKey");
            if (!td->Indexes().Append(ix))
                return false;
        }
        // Appended last, when the definition already carries its fields and indexes.
        if (!db.TableDefs().Append(td))
            return false;
    }
    return true;
}

} // namespace enginetest
