#pragma once
// The tables of a filing database as data: every field with its stored
// properties and every index, in the order they are created. The schema
// builder, the checks in the tests and the upgrade code all read this one
// description, so the file layout is written down exactly once.

#include <QString>
#include <span>

namespace ov::schema {

struct FieldLayout {
    const char* name;
    int type; // dao::DataTypeEnum
    int size; // characters for text; storage size otherwise (memo 0)
    int attributes; // 1 fixed, 2 variable, 17 fixed + automatic numbering
    bool allowZeroLength; // as created; initialisation allows it everywhere
    const char* defaultValue; // nullptr: no default
    int ordinalPosition; // stored position, gaps included
};

struct IndexLayout {
    const char* name;
    const char* fields; // "+Field", or "+Field;+Field" for more than one
    bool primary;
};

struct TableLayout {
    const char* name;
    std::span<const FieldLayout> fields;
    std::span<const IndexLayout> indexes;
};

// Categories, DBInfo, EmptiedTrash, IDTable, Items, Locations, StatusTypes,
// Transfers: the order of creation.
std::span<const TableLayout> tables();

// nullptr when the name is not one of the eight tables (exact comparison).
const TableLayout* findTable(const QString& name);

// True for the text and memo types, which may be asked to allow "".
bool isTextType(int type);

} // namespace ov::schema
