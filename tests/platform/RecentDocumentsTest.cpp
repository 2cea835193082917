/*
 * Runs addRecentDocument against a recently-used.xbel in a scratch home and reads the result back
 * with a small XML reader of its own, so the writer is not checked by its own code. The fixture
 * supplies a document with an awkward name and two fixed times; tests add it to an absent list, to
 * one that already holds it, to one other programs have filled, and to unreadable ones. Comparing
 * parsed entries before and after shows what was kept, and raw bytes are compared where the parser
 * would hide a difference.
 */
#include "platform/RecentDocuments.h"

#include "TestSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

using ov::test::ScopedEnv;
using ov::test::ScratchHome;

// Elements are matched by namespace address and not by prefix, so a list that binds other prefixes
// to these addresses reads the same.
const QString kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const QString kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

// The defaulted comparison here and in Bookmark covers each field, so one EXPECT_EQ on a bookmark
// also compares its applications.
struct App {
    QString exec;
    QString modified;
    int count = 0;
    bool operator==(const App&) const = default;
};

// Times stay as the text found in the file, so the tests can check the exact written form,
// milliseconds and the final Z included.
struct Bookmark {
    QString href, added, modified, visited, mime;
    QMap<QString, App> apps;
    QStringList groups;
    bool isPrivate = false;
    QString title;
    bool operator==(const Bookmark&) const = default;
};

// Reads the list the way a desktop's recent-files reader does.
QList<Bookmark> readList(const QString& path, bool* wellFormed = nullptr)
{
    // If the file cannot be opened, the list is empty and wellFormed is left untouched, so callers
    // set it to false beforehand.
    QFile file(path);
    QList<Bookmark> list;
    if (!file.open(QIODevice::ReadOnly))
        return list;
    QXmlStreamReader r(&file);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        // The bookmark element itself has no namespace, unlike the application, group and private
        // elements inside it. Each one found starts a new entry, and what follows is filled into
        // the last entry of the list.
        if (r.namespaceUri().isEmpty() && r.name() == QLatin1String("bookmark")) {
            list.append(Bookmark());
            list.last().href = a.value("href").toString();
            list.last().added = a.value("added").toString();
            list.last().modified = a.value("modified").toString();
            list.last().visited = a.value("visited").toString();
        } else if (list.isEmpty()) {
            // Before the first bookmark there is no entry to fill, and last() must not be called
            // on an empty list.
            continue;
        } else if (r.namespaceUri() == kMimeNs && r.name() == QLatin1String("mime-type")) {
            list.last().mime = a.value("type").toString();
        } else if (r.namespaceUri() == kBookmarkNs && r.name() == QLatin1String("application")) {
            // The map is keyed by application name, so of two elements with the same name in one
            // bookmark the later one wins.
            list.last().apps.insert(
                a.value("name").toString(),
                {a.value("exec").toString(), a.value("modified").toString(), a.value("count").toInt()});
        } else if (r.namespaceUri() == kBookmarkNs && r.name() == QLatin1String("group")) {
            // readElementText also moves the reader on to the element's end tag, so the loop
            // continues behind it.
            list.last().groups << r.readElementText();
        } else if (r.namespaceUri() == kBookmarkNs && r.name() == QLatin1String("private")) {
            list.last().isPrivate = true;
        } else if (r.name() == QLatin1String("title")) {
            list.last().title = r.readElementText();
        }
    }
    // The loop ends on a parse error as well as at the end of the document, and only hasError
    // tells the two apart. Entries read before an error are still returned.
    if (wellFormed)
        *wellFormed = !r.hasError();
    return list;
}

// A list as another desktop program leaves it.
const QByteArray kForeignList = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <!-- kept by the desktop -->
  <bookmark href="file:///home/u/Pictures/cat%20%26%20dog.png" added="2024-01-02T03:04:05.123456Z" modified="2024-01-02T03:04:05.123456Z" visited="2024-01-02T03:04:05.123456Z">
    <title>Cat &amp; dog</title>
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/png"/>
        <bookmark:groups>
          <bookmark:group>Graphics</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="Image Viewer" exec="&apos;eog %u&apos;" modified="2024-01-02T03:04:05.123456Z" count="3"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
  <bookmark href="https://example.com/page" added="2024-02-02T00:00:00Z" modified="2024-02-02T00:00:00Z" visited="2024-02-02T00:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/html"/>
        <bookmark:applications>
          <bookmark:application name="Web" exec="&apos;web %u&apos;" modified="2024-02-02T00:00:00Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
</xbel>
)";

// Returns void because ASSERT_TRUE needs that. A failed assertion here leaves only this helper;
// the calling test runs on, though it is marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class RecentDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The blank and the # must be percent-encoded in the href, or the # would start a URL
        // fragment. The & stays as it is in the URL but has to be escaped in the XML.
        m_doc = m_home.path("My Files/Home & Office #1.ovd");
        QDir().mkpath(QFileInfo(m_doc).absolutePath());
        QFile f(m_doc);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QString listFile() const { return m_home.path("data") + "/recently-used.xbel"; }
    QString href() const { return QString::fromLatin1(QUrl::fromLocalFile(m_doc).toEncoded()); }

    ScratchHome m_home;
    QString m_doc;
    // 89 milliseconds must be written as ".089", which shows that the fraction is padded to three
    // digits; the second time has none and must still end in ".000Z".
    const QDateTime m_t1 = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
    const QDateTime m_t2 = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9), Qt::UTC);
};

// A relative XDG_DATA_HOME is ignored as if it were unset, so the path falls back to .local/share
// under the home folder.
TEST_F(RecentDocuments, ListLivesUnderXdgDataHomeElseHome)
{
    EXPECT_EQ(ov::recentDocumentsFile(), listFile());
    ScopedEnv unset("XDG_DATA_HOME", "not/absolute");
    EXPECT_EQ(ov::recentDocumentsFile(), m_home.path("home") + "/.local/share/recently-used.xbel");
}

TEST_F(RecentDocuments, CreatesTheListWithOneEntry)
{
    ASSERT_FALSE(QFileInfo::exists(listFile()));
    ASSERT_TRUE(ov::addRecentDocument(m_doc, "application/x-orvane-database", m_t1));

    bool wellFormed = false;
    const QList<Bookmark> list = readList(listFile(), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(list.size(), 1);
    const Bookmark& b = list.first();
    EXPECT_EQ(b.href, href());
    // Decoding the href must give the original path again, so blank, & and # survive the whole way
    // through URL and XML.
    EXPECT_TRUE(b.href.startsWith("file:///"));
    EXPECT_EQ(QUrl(b.href).toLocalFile(), m_doc);
    EXPECT_EQ(b.added, "2026-03-04T05:06:07.089Z");
    EXPECT_EQ(b.modified, b.added);
    EXPECT_EQ(b.visited, b.added);
    EXPECT_EQ(b.mime, "application/x-orvane-database");
    ASSERT_TRUE(b.apps.contains("orvdesk"));
    EXPECT_EQ(b.apps["orvdesk"].count, 1);
    EXPECT_EQ(b.apps["orvdesk"].modified, b.added);
    // The command is stored within single quotes with %u inside them, the same form as the entries
    // in kForeignList.
    EXPECT_TRUE(b.apps["orvdesk"].exec.startsWith('\''));
    EXPECT_TRUE(b.apps["orvdesk"].exec.endsWith(" %u'"));

    // Only the user may read which documents the user opened.
    EXPECT_EQ(QFileInfo(listFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // Without a mime type one is worked out; without a time, now is used.
    const QString other = m_home.path("notes.txt");
    writeFile(other, "text");
    // One second of slack keeps rounding of the stored time from making the entry look older than
    // the call.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    ASSERT_TRUE(ov::addRecentDocument(other));
    // The new entry is expected at the end of the list, behind the one added first.
    const Bookmark added = readList(listFile()).last();
    EXPECT_EQ(added.mime, "text/plain");
    EXPECT_GE(QDateTime::fromString(added.added, Qt::ISODateWithMs), before);
}

TEST_F(RecentDocuments, AddingAgainUpdatesTheOneEntry)
{
    ASSERT_TRUE(ov::addRecentDocument(m_doc, "application/x-orvane-database", m_t1));
    // The same file by another spelling of its path.
    const QString sameFile = m_home.path("My Files/./sub/../Home & Office #1.ovd");
    // The second path differs only by "./" and "sub/../", so it must be reduced to the first
    // before entries are compared; otherwise the list would hold two.
    ASSERT_TRUE(ov::addRecentDocument(sameFile, "application/x-orvane-database", m_t2));

    const QList<Bookmark> list = readList(listFile());
    ASSERT_EQ(list.size(), 1);
    // The time of adding stays at the first call, while modified and visited move to the second.
    // The count goes from 1 to 2.
    EXPECT_EQ(list[0].added, "2026-03-04T05:06:07.089Z");
    EXPECT_EQ(list[0].modified, "2026-05-06T07:08:09.000Z");
    EXPECT_EQ(list[0].visited, "2026-05-06T07:08:09.000Z");
    EXPECT_EQ(list[0].apps["orvdesk"].count, 2);
    EXPECT_EQ(list[0].apps["orvdesk"].modified, "2026-05-06T07:08:09.000Z");
}

TEST_F(RecentDocuments, KeepsOtherProgramsEntriesAsTheyStand)
{
    writeFile(listFile(), kForeignList);
    // The baseline goes through the same reader as the result, so the comparison is about content
    // and not about layout.
    const QList<Bookmark> before = readList(listFile());
    ASSERT_EQ(before.size(), 2);

    ASSERT_TRUE(ov::addRecentDocument(m_doc, "application/x-orvane-database", m_t1));

    bool wellFormed = false;
    const QList<Bookmark> after = readList(listFile(), &wellFormed);
    EXPECT_TRUE(wellFormed);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[0].title, "Cat & dog");
    EXPECT_EQ(after[0].groups, QStringList{"Graphics"});
    EXPECT_TRUE(after[0].isPrivate);
    EXPECT_EQ(after[2].href, href());
    // readList skips XML comments, so only the raw bytes can show that this one survived.
    EXPECT_TRUE(ov::test::readAll(listFile()).contains("<!-- kept by the desktop -->"));

    // Nothing but the list itself is left in the folder.
    EXPECT_EQ(QDir(QFileInfo(listFile()).absolutePath()).entryList(QDir::Files), QStringList{"recently-used.xbel"});
}

TEST_F(RecentDocuments, JoinsAnEntryAnotherProgramMadeAndDropsDuplicates)
{
    // The href is pasted into XML text here, so its & must be written as an entity for the list to
    // be well formed.
    const QByteArray mine = href().toUtf8().replace("&", "&amp;");
    QByteArray list = kForeignList;
    const QByteArray entry =
        "  <bookmark href=\"" + mine
        + "\" added=\"2025-01-01T00:00:00Z\" modified=\"2025-01-01T00:00:00Z\" "
          "visited=\"2025-01-01T00:00:00Z\"><info><metadata owner=\"http://freedesktop.org\">"
          "<mime:mime-type type=\"application/octet-stream\"/><bookmark:applications>"
          "<bookmark:application name=\"Files\" exec=\"&apos;files %u&apos;\" modified=\"2025-01-01T00:00:00Z\" count=\"4\"/>"
          "</bookmark:applications></metadata></info></bookmark>\n";
    // The duplicate has the same href but a later added time and no applications, so the checks
    // below can tell which of the two was kept.
    const QByteArray duplicate = "  <bookmark href=\"" + mine + "\" added=\"2025-06-01T00:00:00Z\"/>\n";
    list.replace("</xbel>", entry + duplicate + "</xbel>");
    writeFile(listFile(), list);

    ASSERT_TRUE(ov::addRecentDocument(m_doc, "application/x-orvane-database", m_t2));

    const QList<Bookmark> after = readList(listFile());
    // Two foreign entries, the joined one and its duplicate make four before the call; three
    // remain after it.
    ASSERT_EQ(after.size(), 3);
    const Bookmark& b = after[2];
    EXPECT_EQ(b.href, href());
    // The earliest entry is the one kept, with its own added time; only modified moves to the time
    // of the call.
    EXPECT_EQ(b.added, "2025-01-01T00:00:00Z");
    EXPECT_EQ(b.modified, "2026-05-06T07:08:09.000Z");
    EXPECT_EQ(b.mime, "application/octet-stream"); // the entry's own type stays
    EXPECT_EQ(b.apps["Files"].count, 4);
    // The program gets its own application element with a count of 1, next to the untouched count
    // of 4 for the other program.
    EXPECT_EQ(b.apps["orvdesk"].count, 1);
}

TEST_F(RecentDocuments, LeavesAListItCannotReadAlone)
{
    const QByteArray cases[] = {
        "<xbel version=\"1.0\"><bookmark href=\"file:///x\">", // cut short
        "<html><body>not a list</body></html>",
        "just text",
    };
    // One case is cut short, one is well formed with the wrong root element, and one is not XML at
    // all. In each the call must fail and leave the file byte for byte as it was, since rewriting
    // it would lose what another program may still need.
    for (const QByteArray& bytes : cases) {
        writeFile(listFile(), bytes);
        EXPECT_FALSE(ov::addRecentDocument(m_doc)) << bytes.constData();
        EXPECT_EQ(ov::test::readAll(listFile()), bytes);
    }
    EXPECT_FALSE(ov::addRecentDocument(QString()));
}

} // namespace
