#pragma once
// Which help page answers which request. Windows ask for help by context
// number (the numbers of their help topics, and the message numbers for the
// Help button of a message box); command 3 asks for the contents.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace ov {

inline constexpr int kHelpCommandContext = 1; // a topic by context number
inline constexpr int kHelpCommandContents = 3; // the contents page

// Context numbers of our own for pages no window names yet.
inline constexpr int kHelpMainWindow = 20;
inline constexpr int kHelpDatabases = 21;

// The page file ("settings.html") for a context number; the contents page
// for a number without a page of its own.
QString helpTopicFile(int context);
// The page to show for a help request: the contents for command 3 and for
// any command other than 1.
QUrl helpTopicUrl(int command, int context);
QUrl helpContentsUrl();

// Every page file ("about.html", ...), sorted.
QStringList helpPageFiles();
// Makes the compiled-in pages available; called by everything here that
// reads them.
void ensureHelpPages();

} // namespace ov
