/*
 * Holds compile-time data only: no function here opens a database or compares a result. A runner
 * builds the tables from kCorpusSchema, adds kStoredQueries, executes kCorpusRows in order, then
 * runs a Case and checks what comes back against its outcome, count and firstRow. The expected
 * numbers are worked out from those rows, so a change to a row, a field or a stored query can
 * shift the results of many cases at once. The longer statements are glued together from the
 * OV_CORPUS_ macros, which stay defined in whatever includes the header because macros ignore the
 * namespace.
 */
#pragma once
// Every SQL text the program runs, as a table that the translator's tests and
// the engine's tests both replay against the same small filing database.
//
// The database: the eight tables below (text and memo fields compare without
// regard to case), the five stored queries, and the rows of kCorpusRows (Jet
// INSERT statements, so that any runner can load them through its own path).
// Each case runs on a fresh copy of that database. A relative file named by
// an IN clause lives in the runner's scratch folder; "Backup.ovd" holds the
// eight tables empty, "RTable.mdb" starts empty.

namespace corpus {

// Selects what Case::count measures, and so how a runner has to obtain it: from a result set, from
// a changed-row total, or by counting a table that the statement has just made.
enum class Outcome {
    // A Count(*) query without GROUP BY still returns one row, so its count is 1 and the number of
    // interest sits in firstRow: item_count has count 1 and firstRow "9".
    Rows, // a SELECT: count = rows returned, firstRow = leading values of row 1
    // Zero is a valid expectation, not a failure: renumber_trash_items looks for LocID -1, which
    // no row has, and must finish with 0 rows changed. For the backup cases the rows counted are
    // those added to the other file.
    Changed, // INSERT, UPDATE, DELETE: count = rows changed
    // The SELECT itself hands back no rows, so the count has to be read from ReportTable inside
    // RTable.mdb. All the cases of this kind create that same table name, and Jet refuses to make
    // a table that already exists, so each needs its own empty target file.
    Into // SELECT ... INTO: count = rows in the new table
};

// One statement with its expected result. The table fills these members by position, and id, jet
// and params share a type, so swapping two of them would still compile and only show up as failing
// cases.
struct Case {
    // Identifies the case where the SQL cannot: q_get_location_id and q_get_location_id_any_case
    // run the same text and differ only in their parameter.
    const char* id;
    // Double spaces, trailing semicolons, mixed case such as LocId beside LocID, bracketed names
    // and double-quoted strings are part of what is tested. Tidying the text would drop the forms
    // that a translator has to accept.
    const char* jet;
    // A parameter is a name that matches no field, such as argLocName in Q_GetLocationID. It may
    // also sit inside a stored query: get_location_id_query only selects from Q_GetLocationID, yet
    // "Cabinet" must reach the query beneath. The format has no escape, so a value cannot contain
    // the separator, and a single empty value cannot be told from no parameters.
    const char* params; // parameter values in order, separated by "|"; "" for none
    Outcome outcome;
    int count;
    // Covers as many columns as are listed, not the whole row: "3|3" checks two of the thirteen
    // columns of Items. Compare value by value, since a plain text prefix test would let 60 pass
    // for "6". Yes/no values are written -1 and 0, dates as 2026-12-01 00:00:00, and whole doubles
    // without decimals. Some cases without ORDER BY, such as all_items, still name a first row, so
    // they also depend on the order in which rows come back.
    const char* firstRow; // "|"-separated, "<null>" for Null; nullptr: not checked
};

// One column of one table. Keys, indexes and defaults have no place in it, so a runner cannot
// learn them from here.
struct Field {
    const char* table;
    const char* name;
    // Double is used for NumItemID and NextID, so Max(NumItemID)+1 is computed as a double, yet
    // next_container_number expects it to print as 6.
    int type; // 1 yes/no, 4 long, 7 double, 8 date, 10 text, 12 memo
    // Bytes for the fixed-width types, the longest allowed length in characters for text, and 0
    // for memo, which has no limit set here.
    int size;
};

// Order matters within a table: most INSERT statements in kCorpusRows give no column list, and
// SELECT * results are checked from the first column on, so both follow this sequence.
// EmptiedTrash must keep the same columns in the same order as Items, because empty_trash_keep
// copies with INSERT INTO EmptiedTrash SELECT * FROM Items. There is no separate list of tables; a
// new table begins where the first member changes.
inline constexpr Field kCorpusSchema[] = {
    {"Categories", "CatID", 4, 4},
    {"Categories", "CatName", 10, 50},
    {"Categories", "CatNote", 12, 0},
    {"Categories", "Viewable", 1, 1},
    {"DBInfo", "ID", 4, 4},
    {"DBInfo", "ProgramName", 10, 50},
    {"DBInfo", "Version", 10, 50},
    {"DBInfo", "DateCreated", 8, 8},
    {"DBInfo", "LastBackupTime", 8, 8},
    {"DBInfo", "MajorVer", 4, 4},
    {"DBInfo", "MinorVer", 4, 4},
    {"DBInfo", "RevisionVer", 4, 4},
    {"EmptiedTrash", "ID", 4, 4},
    {"EmptiedTrash", "NumItemID", 7, 8},
    {"EmptiedTrash", "TextItemID", 10, 255},
    {"EmptiedTrash", "LocID", 4, 4},
    {"EmptiedTrash", "ItemName", 10, 255},
    {"EmptiedTrash", "Keywords", 12, 0},
    {"EmptiedTrash", "CatID", 4, 4},
    {"EmptiedTrash", "ActionDate", 8, 8},
    {"EmptiedTrash", "DateCreated", 8, 8},
    {"EmptiedTrash", "ReviewFreq", 4, 4},
    {"EmptiedTrash", "ItemNote", 12, 0},
    {"EmptiedTrash", "IsTagged", 1, 1},
    {"EmptiedTrash", "Status", 4, 4},
    {"IDTable", "TableName", 10, 50},
    {"IDTable", "FieldName", 10, 50},
    {"IDTable", "NextID", 7, 8},
    {"Items", "ID", 4, 4},
    {"Items", "NumItemID", 7, 8},
    {"Items", "TextItemID", 10, 255},
    {"Items", "LocID", 4, 4},
    {"Items", "ItemName", 10, 255},
    {"Items", "Keywords", 12, 0},
    {"Items", "CatID", 4, 4},
    {"Items", "ActionDate", 8, 8},
    {"Items", "DateCreated", 8, 8},
    {"Items", "ReviewFreq", 4, 4},
    {"Items", "ItemNote", 12, 0},
    {"Items", "IsTagged", 1, 1},
    {"Items", "Status", 4, 4},
    {"Locations", "LocID", 4, 4},
    {"Locations", "LocName", 10, 50},
    {"Locations", "LocNote", 12, 0},
    {"Locations", "DateCreated", 8, 8},
    {"Locations", "AllowDecimals", 1, 1},
    {"Locations", "MaxCapacity", 4, 4},
    {"Locations", "Viewable", 1, 1},
    {"Locations", "ReviewFreqString", 10, 50},
    {"StatusTypes", "Status", 4, 4},
    {"Transfers", "TransferID", 4, 4},
    {"Transfers", "OldLocID", 4, 4},
    {"Transfers", "OldItemID", 4, 4},
    {"Transfers", "OldItemRecID", 4, 4},
    {"Transfers", "NewLocID", 4, 4},
    {"Transfers", "NewItemID", 4, 4},
    {"Transfers", "NewItemRecID", 4, 4},
    {"Transfers", "IsConfirmed", 1, 1},
    {"Transfers", "TransferDate", 8, 8},
    {"Transfers", "ConfirmDate", 8, 8},
    {"Transfers", "IsCancelled", 1, 1},
    {"Transfers", "TransferType", 10, 1},
};

struct StoredQuery {
    const char* name;
    // Run when another statement uses the name as a table, so its column aliases become field
    // names there: Q_CountOpenFolders reads the Count that its two sources define.
    const char* jet;
};

// Q_CountOpenFolders comes after the two queries it reads, so creating them in this order finds
// its sources in place. The cross query yields one row with Status 0 and Count 0 per location, and
// the LEFT JOIN keeps locations that have no open item. For location 1 the result is 1 * (0 + 2) =
// 2; for location 3 there is no match, so 0 + Null gives Null, which location_list expects. The
// same five texts open kStatementCorpus, so edit both places together.
inline constexpr StoredQuery kStoredQueries[] = {
    {"Q_CountLocIDStatuses",
     "SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY LocID, Status;  "},
    {"Q_LocationStatusCross", "SELECT LocId, Status, 0 AS Count  FROM Locations, StatusTypes  WHERE Status=0;  "},
    {"Q_CountOpenFolders",
     "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, 1 * (Q_LocationStatusCross.Count +  "
     "Q_CountLocIDStatuses.Count) AS Count  FROM Q_LocationStatusCross LEFT JOIN Q_CountLocIDStatuses ON "
     "Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;  "},
    {"Q_GetLocationID", "SELECT LocID  FROM Locations  WHERE LocName = argLocName;  "},
    {"Q_CountViewableLocations", "SELECT COUNT(*) as C  FROM Locations  WHERE Viewable=True;  "},
};

// Execute each element as one statement: the Trash note has a semicolon inside its quotes, so
// splitting on semicolons would break it. NumItemID restarts in each location (ID 6 is number 1 in
// location 2), which is why queries by number also test LocID. NextID is one above the highest ID
// in use, for example 10 for nine items. The single space in the Medical note must survive, as
// builder_categories expects it back. The accented name is written as UTF-8 bytes.
inline constexpr const char* kCorpusRows[] = {
    "INSERT INTO Locations (LocID, LocName, LocNote, DateCreated, AllowDecimals, MaxCapacity, Viewable, "
    "ReviewFreqString) VALUES (-50, 'Trash', 'Items removed (Tossed) by user;  kept in Trash Location until Trash "
    "is emptied.', #1/1/26#, False, 0, False, Null)",
    "INSERT INTO Locations VALUES (1, 'Cabinet', 'Hall cabinet', #1/2/26#, False, 5, True, '1 MONTH')",
    "INSERT INTO Locations VALUES (2, 'Drawer', 'Desk drawer', #1/3/26#, False, 3, True, '6 MONTHS')",
    "INSERT INTO Locations VALUES (3, 'Attic Box', Null, #1/4/26#, False, 0, False, Null)",
    "INSERT INTO Categories VALUES (1, 'Taxes', 'Tax papers', True)",
    "INSERT INTO Categories VALUES (2, 'Medical', ' ', True)",
    "INSERT INTO Categories VALUES (3, '\xc3\x84rger', Null, False)",
    "INSERT INTO Items VALUES (1, 1, '1', 1, 'Tax return 2025', 'tax, irs', 1, #12/1/26#, Null, 0, Null, False, 1)",
    "INSERT INTO Items VALUES (2, 2, '2', 1, 'Doctor bills', 'medical', 2, #1/15/27#, Null, 0, Null, False, 1)",
    "INSERT INTO Items VALUES (3, 3, '3', 1, '(open)', Null, Null, Null, Null, 0, Null, False, 0)",
    "INSERT INTO Items VALUES (4, 4, '4', 1, 'Car title', 'car, dmv', Null, Null, Null, 0, Null, False, 2)",
    "INSERT INTO Items VALUES (5, 5, '5', 1, '(open)', Null, Null, Null, Null, 0, Null, False, 0)",
    "INSERT INTO Items VALUES (6, 1, '1', 2, 'Warranty cards', 'appliances', Null, #12/21/26#, Null, 0, Null, "
    "False, 1)",
    "INSERT INTO Items VALUES (7, 2, '2', 2, 'Car title', 'car', 3, Null, Null, 0, Null, True, 4)",
    "INSERT INTO Items VALUES (8, 3, '3', 2, '(open)', Null, Null, Null, Null, 0, Null, False, 0)",
    "INSERT INTO Items VALUES (9, 1, '1', -50, 'Old receipts', 'receipts', 1, #11/1/26#, Null, 0, Null, False, 1)",
    "INSERT INTO Transfers VALUES (1, 1, 4, 4, 2, 2, 0, False, #12/20/26#, Null, False, 'M')",
    "INSERT INTO Transfers VALUES (2, 2, 1, 6, 1, 3, 0, True, #12/10/26#, #12/11/26#, False, 'D')",
    "INSERT INTO IDTable VALUES ('Categories', 'CatID', 4)",
    "INSERT INTO IDTable VALUES ('Items', 'ID', 10)",
    "INSERT INTO IDTable VALUES ('Keywords', 'KeywordID', 1)",
    "INSERT INTO IDTable VALUES ('Locations', 'LocID', 4)",
    "INSERT INTO IDTable VALUES ('Transfers', 'TransferID', 3)",
    "INSERT INTO DBInfo VALUES (1, 'Orvane', '1.0.1', #1/1/26#, Null, 1, 0, 1)",
    "INSERT INTO StatusTypes VALUES (0)",
    "INSERT INTO StatusTypes VALUES (1)",
    "INSERT INTO StatusTypes VALUES (2)",
    "INSERT INTO StatusTypes VALUES (4)",
};

// Macros are used because only adjacent string literals join at compile time, which lets a case
// wrap its own text around them. The list has no trailing space and stops before FROM, so the
// caller supplies the gap. Format with ten @ signs right-aligns the number in ten characters: "1"
// becomes nine spaces and 1, giving "Cabinet         1" for Loc. Of the eleven columns,
// browser_location checks every one.
#define OV_CORPUS_BROWSER_SELECT                                                                                       \
    "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, "                               \
    "Categories.CatName,Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, Locations.LocName + "       \
    "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc"
// The LEFT JOIN keeps items whose CatID is Null, with a Null CatName; an inner join would cut
// browser_all_locations_open from 9 rows to 4. Jet requires the parentheses around the first of
// two joins. Kept apart from the column list so that find_count can put Count(*) before it and the
// report cases can insert an INTO clause.
#define OV_CORPUS_BROWSER_FROM                                                                                         \
    "FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "       \
    "Locations.LocID"
// The argument must be a string literal with its apostrophes already doubled, as in o''brien.
// Jet's wildcard is *, so % has to match only itself, and fast_find_percent_literal expects 0
// rows. An empty argument gives '**', which matches any text but not Null; fast_find_blank still
// gets all 8 items outside the trash, because LocName is never Null there. The outer parentheses
// hold the ORs together when cases join several matches with AND: car matches three items, car and
// dmv only item 4.
#define OV_CORPUS_MATCH(t)                                                                                             \
    "( (LocName Like '*" t "*')OR (Items.Keywords Like '*" t "*') OR (Items.ItemName Like '*" t "*') OR "              \
    "(CatName Like '*" t "*')) "
// NewLoc takes its name from Locations_1 and OldLoc from Locations, the two copies that the
// matching FROM macro joins, so the pair must be used together. For transfer 1 they come out as
// "Drawer         2" and "Cabinet         4". The constant '1' fills GroupField in every row.
#define OV_CORPUS_TRANSFERS_SELECT                                                                                     \
    "SELECT DISTINCTROW Transfers.TransferID, Locations_1.LocName + Format(Transfers.NewItemID, \"@@@@@@@@@@\" "       \
    ") As NewLoc, Locations.LocName + Format(Transfers.OldItemID, \"@@@@@@@@@@\" ) As OldLoc, Items.ItemName, "        \
    "Items.TextItemID, Transfers.OldItemID, Transfers.NewItemID, Transfers.IsConfirmed, Transfers.TransferDate, "      \
    "Transfers.ConfirmDate, Transfers.IsCancelled, Transfers.TransferType, '1' As GroupField"
// Locations is joined twice, under an alias for the destination and under its own name for the
// source. Items is matched on OldItemRecID, the record ID, not on OldItemID, which is only the
// number within a location: transfer 2 has OldItemID 1 but record 6, so joining on the number
// would show Tax return 2025 instead of Warranty cards. The inner joins drop a transfer whose item
// or location is gone.
#define OV_CORPUS_TRANSFERS_FROM                                                                                       \
    "FROM Items INNER JOIN ((Transfers INNER JOIN Locations AS Locations_1 ON Transfers.NewLocID = "                   \
    "Locations_1.LocID) INNER JOIN Locations ON Transfers.OldLocID = Locations.LocID) ON Items.ID = "                  \
    "Transfers.OldItemRecID"
// Followed by an INTO clause and then OV_CORPUS_BROWSER_FROM, which provides all three tables
// named here. These names become the columns of ReportTable, so CatName and Loc need their aliases
// to be found there. ID and Status are not carried over, although a case may still filter on
// Status.
#define OV_CORPUS_REPORT_ITEMS_SELECT                                                                                  \
    "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords, Items.ActionDate, Items.CatID, "        \
    "Locations.LocName, Categories.CatName as CatName, Locations.LocName + Format(Items.TextItemID, "                  \
    "\"@@@@@@@@@@\" ) As Loc"
// Blank is a constant space, not Null, in every row. No category column is selected, yet
// report_retention still joins Categories through the shared FROM; each CatID occurs once there,
// so no item is doubled and numbers 1 to 2 of location 2 give 2 rows.
#define OV_CORPUS_RETENTION_SELECT                                                                                     \
    "SELECT Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Keywords,  Items.ActionDate, Items.CatID, "       \
    "Locations.LocName, ' ' As Blank"

using O = Outcome;

// Cases are independent, so their order carries no meaning. Several pin down edge rules. Date
// limits are inclusive: reminder_count takes item 6, dated exactly 12/21/26, and gets 2. Two-digit
// years split by century: #1/1/98# must mean 1998, or report_file_index would find nothing. Max
// over no rows still returns one row holding Null, and adding 1 leaves it Null. find_dialog
// expects one row despite ActionDate <> Null, so that test has to hold for a date that is set;
// under plain three-valued logic it would return none.
inline constexpr Case kStatementCorpus[] = {
    // The stored queries, run on their own and used as tables.
    {"q_count_loc_id_statuses",
     "SELECT LocId, Status, count(*) AS count  FROM Items  WHERE Status=0  GROUP BY "
     "LocID, Status;  ",
     "", O::Rows, 2, "1|0|2"},
    {"q_location_status_cross", "SELECT LocId, Status, 0 AS Count  FROM Locations, StatusTypes  WHERE Status=0;  ", "",
     O::Rows, 4, nullptr},
    {"q_count_open_folders",
     "SELECT Q_LocationStatusCross.LocID, Q_LocationStatusCross.Status, 1 * "
     "(Q_LocationStatusCross.Count +  Q_CountLocIDStatuses.Count) AS Count  FROM Q_LocationStatusCross LEFT JOIN "
     "Q_CountLocIDStatuses ON Q_CountLocIDStatuses.LocId = Q_LocationStatusCross.LocId;  ",
     "", O::Rows, 4, nullptr},
    {"q_get_location_id", "SELECT LocID  FROM Locations  WHERE LocName = argLocName;  ", "Drawer", O::Rows, 1, "2"},
    {"q_get_location_id_any_case", "SELECT LocID  FROM Locations  WHERE LocName = argLocName;  ", "dRAWER", O::Rows, 1,
     "2"},
    {"q_count_viewable_locations", "SELECT COUNT(*) as C  FROM Locations  WHERE Viewable=True;  ", "", O::Rows, 1, "2"},
    {"open_folders_by_location", "SELECT * FROM Q_CountOpenFolders WHERE LocID = 1", "", O::Rows, 1, "1|0|2"},
    {"get_location_id_query", "SELECT * FROM Q_GetLocationID", "Cabinet", O::Rows, 1, "1"},

    // Record access and numbering.
    {"value_exists", "SELECT Count(*) AS Count  FROM Categories WHERE [CatName] = 'taxes'", "", O::Rows, 1, "1"},
    {"value_exists_apostrophe", "SELECT Count(*) AS Count  FROM Locations WHERE [LocName] = 'O''Brien''s box'", "",
     O::Rows, 1, "0"},
    {"get_cat_id", "SELECT CatID FROM Categories WHERE CatName = 'Medical'", "", O::Rows, 1, "2"},
    {"get_cat_id_none", "SELECT CatID FROM Categories WHERE CatName = 'Hobbies'", "", O::Rows, 0, nullptr},
    {"all_categories", "SELECT * FROM Categories", "", O::Rows, 3, "1|Taxes|Tax papers|-1"},
    {"first_viewable_location", "SELECT TOP 1 LocID FROM Locations WHERE Viewable = True ORDER BY LocName ASC", "",
     O::Rows, 1, "1"},
    {"only_trash_location", "SELECT Count(*) as LocCount FROM Locations", "", O::Rows, 1, "4"},
    {"next_id_row", "SELECT * FROM IDTable WHERE TableName='Items' AND FieldName='ID'", "", O::Rows, 1, "Items|ID|10"},
    {"all_items", "SELECT * FROM Items", "", O::Rows, 9, "1|1|1|1|Tax return 2025"},
    {"all_locations", "SELECT * FROM Locations", "", O::Rows, 4, nullptr},
    {"all_transfers", "SELECT * FROM Transfers", "", O::Rows, 2, nullptr},

    // Lifecycle: trash renumbering, backup, properties.
    {"renumber_trash_items", "UPDATE Items SET LocID = -50 WHERE LocID = -1", "", O::Changed, 0, nullptr},
    {"renumber_trash_location", "UPDATE Locations SET LocID = -50 WHERE LocID = -1", "", O::Changed, 0, nullptr},
    {"renumber_emptied_trash", "UPDATE EmptiedTrash SET LocID = -50 WHERE LocID = -1", "", O::Changed, 0, nullptr},
    {"backup_items", "INSERT INTO Items IN \"Backup.ovd\" SELECT * FROM Items", "", O::Changed, 9, nullptr},
    {"backup_locations", "INSERT INTO Locations IN \"Backup.ovd\" SELECT * FROM Locations", "", O::Changed, 4, nullptr},
    {"backup_categories", "INSERT INTO Categories IN \"Backup.ovd\" SELECT * FROM Categories", "", O::Changed, 3,
     nullptr},
    {"backup_db_info", "INSERT INTO DBInfo IN \"Backup.ovd\" SELECT * FROM DBInfo", "", O::Changed, 1, nullptr},
    {"backup_emptied_trash", "INSERT INTO EmptiedTrash IN \"Backup.ovd\" SELECT * FROM EmptiedTrash", "", O::Changed, 0,
     nullptr},
    {"backup_id_table", "INSERT INTO IDTable IN \"Backup.ovd\" SELECT * FROM IDTable", "", O::Changed, 5, nullptr},
    {"backup_status_types", "INSERT INTO StatusTypes IN \"Backup.ovd\" SELECT * FROM StatusTypes", "", O::Changed, 4,
     nullptr},
    {"backup_transfers", "INSERT INTO Transfers IN \"Backup.ovd\" SELECT * FROM Transfers", "", O::Changed, 2, nullptr},
    {"last_backup", "SELECT LastBackupTime FROM DBInfo", "", O::Rows, 1, "<null>"},
    {"db_properties", "SELECT * from DBInfo", "", O::Rows, 1, "1|Orvane|1.0.1|2026-01-01 00:00:00|<null>|1|0|1"},

    // The query builder's own spacing.
    {"builder_categories", "SELECT Categories.*, '1' As GroupField   FROM Categories  ORDER BY Categories.CatName ASC ",
     "", O::Rows, 3, "2|Medical| |-1|1"},

    // Locations and containers.
    {"get_container", "SELECT * FROM Items WHERE LocID=1 AND NumItemID=3", "", O::Rows, 1, "3|3|3|1|(open)"},
    {"location_by_id", "SELECT * FROM Locations WHERE LocID=1", "", O::Rows, 1, "1|Cabinet|Hall cabinet"},
    {"lowest_empty_container", "SELECT TOP 1 * FROM Items WHERE LocID=1 AND Status=0 ORDER BY NumItemID", "", O::Rows,
     1, "3|3"},
    {"next_container_number", "SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=1", "", O::Rows, 1, "6"},
    {"next_container_number_empty", "SELECT Max(NumItemID)+1 as NewItemID FROM Items WHERE LocID=3", "", O::Rows, 1,
     "<null>"},
    {"last_container", "SELECT Max(NumItemID) as LastContainer From Items WHERE LocID = 2", "", O::Rows, 1, "3"},
    {"shrink_location", "DELETE Items.* FROM Items WHERE NumItemID > 4 AND LocID = 1", "", O::Changed, 1, nullptr},
    {"location_containers", "SELECT * FROM Items WHERE LocID = 2", "", O::Rows, 3, "6|1|1|2|Warranty cards"},
    {"location_name_taken", "SELECT Count(*) As Count FROM Locations WHERE LocName = \"cabinet\"", "", O::Rows, 1, "1"},
    {"full_beyond_capacity", "SELECT Count(*) as C FROM Items WHERE LocID=1 AND NumItemID > 2 AND Status <> 0", "",
     O::Rows, 1, "1"},
    {"pending_in_location", "SELECT Count(*) As Cnt FROM Items WHERE LocID=1 AND Status<>0 AND Status<>1", "", O::Rows,
     1, "1"},
    {"delete_location_items", "DELETE * FROM Items WHERE LocID = 2", "", O::Changed, 3, nullptr},
    {"delete_location", "DELETE * FROM Locations WHERE LocID = 2", "", O::Changed, 1, nullptr},

    // Items, trash and transfers.
    {"first_open_container", "SELECT TOP 1 * FROM Items WHERE LocID = 2 AND Status= 0 ORDER BY NumItemID", "", O::Rows,
     1, "8|3"},
    {"pending_in_trash", "SELECT Count(*) As Cnt FROM Items WHERE LocID=-50 AND Status<>0 AND Status<>1", "", O::Rows,
     1, "0"},
    {"empty_trash_keep", "INSERT INTO EmptiedTrash SELECT * FROM Items WHERE LocID= -50", "", O::Changed, 1, nullptr},
    {"empty_trash_remove", "DELETE From Items WHERE LocID= -50", "", O::Changed, 1, nullptr},
    {"item_by_id", "SELECT * FROM Items WHERE ID=4", "", O::Rows, 1, "4|4|4|1|Car title"},
    {"transfer_by_id", "SELECT * FROM Transfers WHERE TransferID=1", "", O::Rows, 1, "1|1|4|4|2|2|0|0"},
    {"review_frequency", "SELECT ReviewFreqString FROM Locations Where LocName='Drawer'", "", O::Rows, 1, "6 MONTHS"},

    // Start-up and menus.
    {"reminder_count", "SELECT Count(*) As C From Items  WHERE Items.ActionDate <= #12/21/26# AND Items.LocID <> -50",
     "", O::Rows, 1, "2"},
    {"viewable_locations_menu", "SELECT LocID, LocName From Locations WHERE Viewable=True ORDER BY LocName", "",
     O::Rows, 2, "1|Cabinet"},
    {"viewable_categories_menu", "SELECT CatID, CatName From Categories WHERE Viewable=True ORDER BY CatName", "",
     O::Rows, 2, "2|Medical"},

    // Browser.
    {"item_count", "SELECT Count(*) as ItemCount From Items", "", O::Rows, 1, "9"},
    {"location_tabs", "SELECT LocName, LocID FROM Locations WHERE Viewable=True  ORDER BY LocName", "", O::Rows, 2,
     "Cabinet|1"},
    {"category_tabs", "SELECT CatName, CatID FROM Categories WHERE Viewable=True  ORDER BY CatName", "", O::Rows, 2,
     "Medical|2"},
    {"viewable_category_count", "SELECT COUNT(*) as C FROM Categories WHERE Viewable=True ", "", O::Rows, 1, "2"},
    {"browser_location",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  WHERE Items.LocID = 1 AND "
                              "Items.Status <> 0 ORDER BY Items.NumItemID ASC ",
     "", O::Rows, 3, "1|1|1|Tax return 2025|1|Taxes|tax, irs|2026-12-01 00:00:00|1|Cabinet|Cabinet         1"},
    {"browser_location_with_open",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  WHERE Items.LocID = 2 "
                              "ORDER BY Items.NumItemID ASC ",
     "", O::Rows, 3, "6|1|1|Warranty cards|1|<null>|appliances"},
    {"browser_all_locations",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.Status <> 0 "
                              "ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 6, "1|1|1|Tax return 2025"},
    {"browser_all_locations_open",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  ORDER BY "
                              "Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 9, "1|1|1|Tax return 2025"},
    {"browser_category",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  WHERE Items.CatID = 1 ORDER BY "
                              "Items.ItemName ASC ",
     "", O::Rows, 2, "9|1|1|Old receipts"},
    {"browser_category_unknown", OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  WHERE Items.CatID = -1 ", "",
     O::Rows, 0, nullptr},
    {"browser_reminders",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM "  WHERE Items.ActionDate <= "
                              "#12/28/26# AND Items.LocID <> -50 ORDER BY Items.ActionDate ASC ",
     "", O::Rows, 2, "1|1|1|Tax return 2025"},
    {"category_list_values", "SELECT CatID, CatName FROM Categories ORDER By CatName", "", O::Rows, 3, "2|Medical"},
    {"browser_add_open_container", "SELECT TOP 1 * FROM Items WHERE LocID = 1 AND Status= 0 ORDER BY NumItemID", "",
     O::Rows, 1, "3|3"},

    // Search.
    {"fast_find",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "tax") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 1, "1|1|1|Tax return 2025"},
    {"fast_find_blank",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 8, nullptr},
    {"fast_find_apostrophe",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "o''brien") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 0, nullptr},
    {"fast_find_accented_case",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "\xc3\xa4RGER") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 1, "7|2|2|Car title"},
    {"fast_find_percent_literal",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 "
                              "AND (" OV_CORPUS_MATCH("%") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 0, nullptr},
    {"find_dialog",
     OV_CORPUS_BROWSER_SELECT
     "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH("irs") " OR  " OV_CORPUS_MATCH(
         "doctor") ") AND Items.LocID = 1 AND Items.CatID = 1 AND "
                   "Items.ActionDate >=#11/1/26# AND Items.ActionDate <=#12/31/26# AND Items.ActionDate <> Null ORDER BY "
                   "Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 1, "1|1|1|Tax return 2025"},
    {"find_dialog_and",
     OV_CORPUS_BROWSER_SELECT "   " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "car") " AND " OV_CORPUS_MATCH("dmv") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC ",
     "", O::Rows, 1, "4|4|4|Car title"},
    {"find_count",
     "SELECT Count(*) As CountEmUp " OV_CORPUS_BROWSER_FROM
     " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH("car") ")",
     "", O::Rows, 1, "3"},
    {"location_list_values", "SELECT LocID, LocName FROM Locations ORDER By LocName", "", O::Rows, 4, "3|Attic Box"},

    // Location list, category list.
    {"location_list",
     "SELECT Locations.*, Q_CountOpenFolders.Count, Q_CountOpenFolders.Status FROM Locations "
     "INNER JOIN Q_CountOpenFolders ON Locations.LocID = Q_CountOpenFolders.LocID ORDER By Locations.LocName",
     "", O::Rows, 4, "3|Attic Box|<null>|2026-01-04 00:00:00|0|0|0|<null>|<null>|0"},
    {"pending_in_listed_location", "SELECT Count(*) As Cnt FROM Items WHERE LocID=2 AND Status<>0 AND Status<>1", "",
     O::Rows, 1, "1"},
    {"delete_empty_location_items", "DELETE * FROM Items WHERE LocID = 3", "", O::Changed, 0, nullptr},
    {"location_viewable", "SELECT Viewable FROM Locations WHERE LocID = 3", "", O::Rows, 1, "0"},
    {"category_list", "SELECT * FROM Categories ORDER BY CatName", "", O::Rows, 3, "2|Medical"},
    {"delete_category", "DELETE FROM Categories WHERE CatID = 2", "", O::Changed, 1, nullptr},
    {"uncategorize_items", "UPDATE Items SET CatID=Null WHERE CatID = 2", "", O::Changed, 1, nullptr},
    {"category_by_id", "SELECT * FROM Categories WHERE CatID = 1", "", O::Rows, 1, "1|Taxes|Tax papers|-1"},

    // Transfers window.
    {"pending_transfers",
     OV_CORPUS_TRANSFERS_SELECT " " OV_CORPUS_TRANSFERS_FROM " WHERE Transfers.IsConfirmed = "
                                "False And Transfers.IsCancelled = False",
     "", O::Rows, 1, "1|Drawer         2|Cabinet         4|Car title|4|4|2|0|2026-12-20 00:00:00|<null>|0|M|1"},

    // Wizards.
    {"container_range", "SELECT NumItemID, TextItemID From Items WHERE Items.LocID=1  ORDER BY Items.NumItemID", "",
     O::Rows, 5, "1|1"},

    // Reports and labels: a make-table query into the report database.
    {"report_categories",
     "SELECT Categories.*, '1' As GroupField INTO ReportTable IN \"RTable.mdb\" FROM "
     "Categories  ORDER BY Categories.CatName ASC ",
     "", O::Into, 3, nullptr},
    {"report_locations",
     "SELECT Locations.*, '1' As GroupField INTO ReportTable IN \"RTable.mdb\" FROM Locations  "
     "ORDER BY Locations.LocName ASC ",
     "", O::Into, 4, nullptr},
    {"report_transfers",
     OV_CORPUS_TRANSFERS_SELECT " INTO ReportTable IN \"RTable.mdb\" " OV_CORPUS_TRANSFERS_FROM
                                " WHERE Transfers.IsConfirmed = False And Transfers.IsCancelled = False  ",
     "", O::Into, 1, nullptr},
    {"report_file_index",
     OV_CORPUS_REPORT_ITEMS_SELECT
     " INTO ReportTable IN \"RTable.mdb\" " OV_CORPUS_BROWSER_FROM
     " WHERE Items.LocID=1 AND (Items.ActionDate >=#1/1/98#) AND (Items.Status <> 0) ORDER BY Items.ItemName ASC, "
     "Items.NumItemID ASC ",
     "", O::Into, 2, nullptr},
    {"report_item_list_category",
     OV_CORPUS_REPORT_ITEMS_SELECT
     " INTO ReportTable IN \"RTable.mdb\" " OV_CORPUS_BROWSER_FROM
     " WHERE Items.LocID=1 AND (Items.CatID=1) ORDER BY Items.NumItemID ASC, Items.ItemName "
     "ASC ",
     "", O::Into, 1, nullptr},
    {"report_all_locations",
     OV_CORPUS_REPORT_ITEMS_SELECT " INTO ReportTable IN \"RTable.mdb\" " OV_CORPUS_BROWSER_FROM
                                   "  ORDER BY Items.NumItemID ASC, Items.ItemName ASC ",
     "", O::Into, 9, nullptr},
    {"report_retention",
     OV_CORPUS_RETENTION_SELECT
     " INTO ReportTable IN \"RTable.mdb\" " OV_CORPUS_BROWSER_FROM
     " WHERE Items.LocID=2 AND (Items.NumItemID >=1) AND (Items.NumItemID <=2) ORDER BY LocName ASC, "
     "Items.NumItemID ASC, Items.ItemName ASC ",
     "", O::Into, 2, nullptr},
    {"labels",
     "SELECT Locations.LocName, Items.TextItemID, Left(Items.ItemName,20) as ItemName INTO ReportTable IN "
     "\"RTable.mdb\" FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID  WHERE Items.LocID=1 AND "
     "Items.NumItemID >=2 AND Items.NumItemID <= 4 ORDER BY Items.NumItemID ASC ",
     "", O::Into, 3, nullptr},
    {"labels_blank_fields",
     "SELECT Null As LocName, Null as TextItemID, Null As ItemName INTO ReportTable IN "
     "\"RTable.mdb\" FROM Items INNER JOIN Locations ON Items.LocID = Locations.LocID  WHERE Items.LocID=2 ORDER BY "
     "Items.NumItemID ASC ",
     "", O::Into, 3, nullptr},

    // Import and export.
    {"import_targets",
     "SELECT LocID, LocName FROM Locations Where (MaxCapacity = Null Or MaxCapacity = 0) And LocID "
     "<> -50 ORDER By LocName",
     "", O::Rows, 1, "3|Attic Box"},
    {"import_target_count", "SELECT Count(*) as NumItems FROM Items WHERE LocID = 3", "", O::Rows, 1, "0"},
    {"import_capacity", "SELECT Max(NumItemID) As MaxCap From Items WHERE LocID = 3", "", O::Rows, 1, "<null>"},
    {"import_location", "SELECT * FROM Locations WHERE LocID = 3", "", O::Rows, 1, "3|Attic Box"},
    {"import_source_items", "SELECT * FROM Items WHERE LocID = 1", "", O::Rows, 5, nullptr},
    {"export_items", "SELECT * FROM Items WHERE LocID = 2", "", O::Rows, 3, nullptr},

    // The find utility.
    {"find_utility",
     OV_CORPUS_BROWSER_SELECT " " OV_CORPUS_BROWSER_FROM " WHERE Items.LocID <> -50 AND (" OV_CORPUS_MATCH(
         "car") ") ORDER BY Locations.LocName ASC, Items.NumItemID ASC",
     "", O::Rows, 3, "4|4|4|Car title|2|<null>|car, dmv|<null>|<null>|Cabinet|Cabinet         4"},
};

} // namespace corpus
