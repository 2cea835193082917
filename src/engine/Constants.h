#pragma once
// Numbers of the data-access object model: record-set kinds and options, field
// types and attributes, edit modes, and the engine error numbers callers test.

namespace dao {

enum RecordsetTypeEnum {
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum RecordsetOptionEnum {
    dbAppendOnly = 8,
    dbSeeChanges = 512,
    dbFailOnError = 128, // Execute: always in effect here (a statement is all or nothing)
};

enum DataTypeEnum {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

enum FieldAttributeEnum {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
};

enum EditModeEnum {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

// CreateDatabase's format option and the general locale text.
constexpr int dbVersion30 = 32;
inline constexpr const char* dbLangGeneral = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Error numbers the program tests (descriptions are set with them).
enum ErrorNumberEnum {
    errObjectNotSet = 91,
    errNoCurrentRecord = 3021,
    errFileNotFound = 3024,
    errNotValidPassword = 3031,
    errFileInUse = 3045,
    errCannotOpenDatabase = 3049,
    errTooFewParameters = 3061,
    errSyntax = 3075,
    errNotUpdatable = 3027,
    errUpdateWithoutEdit = 3020,
    errRecordDeleted = 3167,
    errFieldTooSmall = 3163,
    errWriteConflict = 3197,
    errDatabaseExists = 3204,
    errTableExists = 3010,
    errTableNotFound = 3078,
    errFieldExists = 3191,
    errLocked = 3260,
    errItemNotFound = 3265,
    errZeroLength = 3315,
    errRequired = 3314,
    errUnrecognizedFormat = 3343,
    errOpenedExclusively = 3356,
    errInvalidObject = 3420,
    errNameExists = 3012,
    errSharedPassword = 3621,
    errReadOnly = 3027,
    errGeneric = 3000,
};

} // namespace dao
