#include "ui/HelpTopics.h"

#include <QDir>
#include <QMap>

#include <mutex>

// rcc's initialiser lives in the global namespace; the pages would otherwise
// be dropped when linking from a static library.
static void initOvHelp()
{
    Q_INIT_RESOURCE(ov_help);
}

namespace ov {

namespace {

const QString kContents = QStringLiteral("contents.html");

QString fileForMessage(int number)
{
    // Messages about database files and the settings file have pages of
    // their own; every other message, internal error and the warn-once box
    // share the general page.
    switch (number) {
    case 10016:
    case 10034:
    case 10035:
    case 10036:
    case 10037:
    case 10038:
    case 10039:
    case 10040:
    case 10047:
    case 10049:
    case 10050:
    case 10051: return QStringLiteral("databases.html");
    case 10009:
    case 10018: return QStringLiteral("settings.html");
    default: return QStringLiteral("messages.html");
    }
}

} // namespace

QString helpTopicFile(int context)
{
    static const QMap<int, QString> topics = {
        {1, QStringLiteral("messages.html")}, // boxes showing a plain text
        {kHelpMainWindow, QStringLiteral("mainwindow.html")},
        {kHelpDatabases, QStringLiteral("databases.html")},
        {47, QStringLiteral("settings.html")}, // User Preferences
        {55, QStringLiteral("about.html")}, // splash and About box
        {13501, QStringLiteral("messages.html")}, // warn-once box
    };
    if (const auto it = topics.constFind(context); it != topics.constEnd())
        return it.value();
    if ((context >= 10001 && context <= 10065) || (context >= 11001 && context <= 11007))
        return fileForMessage(context);
    return kContents;
}

void ensureHelpPages()
{
    static std::once_flag once;
    std::call_once(once, initOvHelp);
}

QStringList helpPageFiles()
{
    ensureHelpPages();
    return QDir(QStringLiteral(":/ov/help")).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QUrl helpContentsUrl()
{
    return QUrl(QStringLiteral("qrc:/ov/help/") + kContents);
}

QUrl helpTopicUrl(int command, int context)
{
    if (command != kHelpCommandContext)
        return helpContentsUrl();
    return QUrl(QStringLiteral("qrc:/ov/help/") + helpTopicFile(context));
}

} // namespace ov
