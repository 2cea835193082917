#pragma once
// The find utility's routines without its window: its settings file, its
// message boxes, the open and close of a filing database, the recent files
// and the fast-find query. The window (frmBrowser) calls these.

#include "common/Messages.h"
#include "data/query/clsQuery.h"

#include <QString>
#include <QStringList>

namespace ov::find {

inline constexpr const char* kFindTitle = "Orvane Find";
inline constexpr int kRecentFileCount = 4;

// ovfind.ini beside the program, or in the XDG config folder (the rule
// orvdesk follows for orvdesk.ini).
QString FindIniFilePath(const QString& programDirectory);

// The window caption: "Orvane Find", or "Orvane Find - " + path.
QString FindCaption(const QString& databasePath);

// Message boxes titled "Orvane Find" (a numbered text brings its help topic).
void ShowFindMessage(const TextRef& textOrNumber, const QVariantList& args = {});
PromptAnswer AskFindYesNo(const TextRef& textOrNumber, const QVariantList& args = {});

// Opens the file shared with the database password (the same candidates as
// orvdesk) as the program's database, keeps its stored queries up to date,
// writes [Files] LastDB and adds it to the recent files. A file or folder
// that cannot be written is opened read-only and its queries left alone. A file that is not a
// filing database, has another password or cannot be read shows why and is
// left exactly as it was; false then, and nothing is open.
bool OpenFindDatabase(const QString& path);
// Closes the open database (errors ignored) and empties the current path.
void CloseFindDatabase();

// [MRUFiles] File1..File4, the non-empty ones in order.
QStringList RecentFiles();
// Puts the path at the top, unless it is one of them already.
void AddRecentFile(const QString& path);
// Drops the path from the list, the later ones moving up.
void RemoveRecentFile(const QString& path);

// The apostrophe-doubled substring match over location, keywords, item name
// and category.
QString FastFindMatch(const QString& text);
// The whole search for a text: containers outside the trash whose fields
// hold it, by location name and container number. The statement is built.
clsQuery BuildFindQuery(const QString& text);

// True when the text may be searched for: no "[" or "]".
bool IsSearchableText(const QString& text);

} // namespace ov::find
