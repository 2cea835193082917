#include "data/SchemaTables.h"

#include "engine/Constants.h"

#include <array>

namespace ov::schema {
namespace {

using namespace dao;

constexpr int kFixed = dbFixedField;
constexpr int kVariable = dbVariableField;
// Two attribute bits joined: 1 (fixed) | 16 (automatic numbering) = 17.
constexpr int kCounter = dbFixedField | dbAutoIncrField;

// Storage sizes of the fixed types.
constexpr int kYesNoSize = 1;
constexpr int kLongSize = 4;
constexpr int kDoubleSize = 8;
constexpr int kDateSize = 8;

// The default is text because the builder passes it to setDefaultValue as a string; nullptr would
// leave the field without one.
constexpr FieldLayout longField(const char* name, int position, const char* defaultValue = "0")
{
    return {name, dbLong, kLongSize, kFixed, false, defaultValue, position};
}
constexpr FieldLayout doubleField(const char* name, int position, const char* defaultValue = "0")
{
    return {name, dbDouble, kDoubleSize, kFixed, false, defaultValue, position};
}
// There is no default, so a row saved without a date leaves the field empty, as with
// LastBackupTime in a new file.
constexpr FieldLayout dateField(const char* name, int position)
{
    return {name, dbDate, kDateSize, kFixed, false, nullptr, position};
}
constexpr FieldLayout yesNoField(const char* name, int position)
{
    return {name, dbBoolean, kYesNoSize, kFixed, false, nullptr, position};
}
// size counts characters. Text is the one type whose size the builder passes to CreateField; the
// others get 0 there.
constexpr FieldLayout textField(const char* name, int size, int position, bool allowZeroLength = true)
{
    return {name, dbText, size, kVariable, allowZeroLength, nullptr, position};
}
constexpr FieldLayout memoField(const char* name, int position)
{
    return {name, dbMemo, 0, kVariable, true, nullptr, position};
}

// Items and EmptiedTrash share their fields; only the stored positions differ
// (EmptiedTrash counts from 0), so whole rows move between them with one
// INSERT ... SELECT *.
constexpr std::array<FieldLayout, 13> itemFields(int base)
{
    // Positions run on from base up to IsTagged, then skip three: in Items (base 1) IsTagged is 12
    // and Status 16, in EmptiedTrash (base 0) they are 11 and 15. A field added or moved here
    // changes both tables alike, which keeps SELECT * matching.
    return {{
        longField("ID", base + 0),
        doubleField("NumItemID", base + 1),
        textField("TextItemID", 255, base + 2),
        longField("LocID", base + 3),
        textField("ItemName", 255, base + 4),
        memoField("Keywords", base + 5),
        longField("CatID", base + 6),
        dateField("ActionDate", base + 7),
        dateField("DateCreated", base + 8),
        longField("ReviewFreq", base + 9),
        memoField("ItemNote", base + 10),
        yesNoField("IsTagged", base + 11),
        longField("Status", base + 15),
    }};
}

constexpr auto kItemsFields = itemFields(1);
constexpr auto kEmptiedTrashFields = itemFields(0);

// Items and EmptiedTrash both use this list. The plus sign means ascending. An index name need not
// match its field: FileID is over NumItemID, LocationID over LocID.
constexpr IndexLayout kItemIndexes[] = {
    {"ActionDate", "+ActionDate", false},
    {"CatID", "+CatID", false},
    {"DateCreated", "+DateCreated", false},
    {"FileID", "+NumItemID", false},
    {"IsTagged", "+IsTagged", false},
    {"ItemName", "+ItemName", false},
    {"LocationID", "+LocID", false},
    // A location's containers in number order: the browser reads a location's
    // first rows from it instead of sorting the whole location.
    {"LocationFileID", "+LocID;+NumItemID", false},
    {"PrimaryKey", "+ID", true},
    {"Status", "+Status", false},
    {"TextItemID", "+TextItemID", false},
};

constexpr FieldLayout kCategoriesFields[] = {
    longField("CatID", 1),
    textField("CatName", 50, 2),
    memoField("CatNote", 3),
    yesNoField("Viewable", 4),
};
constexpr IndexLayout kCategoriesIndexes[] = {
    {"CategoryName", "+CatName", false},
    {"PrimaryKey", "+CatID", true},
    {"Viewable", "+Viewable", false},
};

// ID is spelled out because none of the makers sets kCounter.
constexpr FieldLayout kDBInfoFields[] = {
    {"ID", dbLong, kLongSize, kCounter, false, nullptr, 1},
    textField("ProgramName", 50, 2),
    textField("Version", 50, 3),
    dateField("DateCreated", 4),
    dateField("LastBackupTime", 5),
    longField("MajorVer", 6),
    longField("MinorVer", 7),
    longField("RevisionVer", 8),
};
constexpr IndexLayout kDBInfoIndexes[] = {
    {"PrimaryKey", "+ID", true},
};

// There is no primary key, so the indexes do not keep a counter from being entered twice. NextID
// defaults to 0, but the starting rows set it to 1.
constexpr FieldLayout kIDTableFields[] = {
    textField("TableName", 50, 1),
    textField("FieldName", 50, 2),
    doubleField("NextID", 3),
};
constexpr IndexLayout kIDTableIndexes[] = {
    {"FieldName", "+FieldName", false},
    {"TableName", "+TableName", false},
};

constexpr FieldLayout kLocationsFields[] = {
    longField("LocID", 1),       textField("LocName", 50, 2),          memoField("LocNote", 3),
    dateField("DateCreated", 4), yesNoField("AllowDecimals", 5),       longField("MaxCapacity", 7),
    yesNoField("Viewable", 8),   textField("ReviewFreqString", 50, 9),
};
constexpr IndexLayout kLocationsIndexes[] = {
    {"LocName", "+LocName", false},
    {"PrimaryKey", "+LocID", true},
    {"Viewable", "+Viewable", false},
};

constexpr FieldLayout kStatusTypesFields[] = {
    longField("Status", 2),
};

// TransferType is created without the zero-length permission; the
// initialisation of a new file grants it like every other text field.
constexpr FieldLayout kTransfersFields[] = {
    longField("TransferID", 1),   longField("OldLocID", 2),      longField("OldItemID", 3),
    longField("OldItemRecID", 4), longField("NewLocID", 5),      longField("NewItemID", 6),
    longField("NewItemRecID", 7), yesNoField("IsConfirmed", 8),  dateField("TransferDate", 9),
    dateField("ConfirmDate", 10), yesNoField("IsCancelled", 11), textField("TransferType", 1, 12, false),
};
constexpr IndexLayout kTransfersIndexes[] = {
    {"PrimaryKey", "+TransferID", true},
};

// The spans point into the arrays above and copy nothing, so those arrays must keep static
// storage. The {} of StatusTypes is an empty span: the builder's index loop runs zero times for
// it.
const TableLayout kTables[] = {
    {"Categories", kCategoriesFields, kCategoriesIndexes},
    {"DBInfo", kDBInfoFields, kDBInfoIndexes},
    {"EmptiedTrash", kEmptiedTrashFields, kItemIndexes},
    {"IDTable", kIDTableFields, kIDTableIndexes},
    {"Items", kItemsFields, kItemIndexes},
    {"Locations", kLocationsFields, kLocationsIndexes},
    {"StatusTypes", kStatusTypesFields, {}},
    {"Transfers", kTransfersFields, kTransfersIndexes},
};

} // namespace

std::span<const TableLayout> tables()
{
    return kTables;
}

// Case counts: "Items" is found, "items" gives nullptr. The pointer leads into kTables, so the
// caller must not delete it.
const TableLayout* findTable(const QString& name)
{
    for (const TableLayout& t : kTables) {
        if (name == QLatin1String(t.name))
            return &t;
    }
    return nullptr;
}

bool isTextType(int type)
{
    return type == dao::dbText || type == dao::dbMemo;
}

} // namespace ov::schema
