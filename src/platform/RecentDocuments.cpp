/*
 * Records a document in the desktop's shared XBEL list of recently used files. addRecentDocument()
 * gathers the values in an Entry, reads the present list and has freshList() build a new one or
 * updatedList() rewrite the old; the result replaces the file in one step. An old list that cannot
 * be parsed yields an empty result, and the file then stays as it was. The write helpers nest from
 * bookmark down to application, so updatedList() can add just the level an entry lacks.
 */
#include "platform/RecentDocuments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace ov {

namespace {

const QString kBookmarkNs = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNs = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kMetadataOwner = QStringLiteral("http://freedesktop.org");
const QString kAppName = QStringLiteral("orvdesk");

// A command line in the form the bookmark readers unquote: single quotes,
// an embedded quote closed, escaped and reopened.
QString shellQuote(const QString& text)
{
    // Example: it's becomes 'it'\''s'.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString shellQuoteIfNeeded(const QString& text)
{
    // /usr/bin/orvdesk stays bare, while a path with a space is quoted. Empty text does not match
    // either and becomes a pair of quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:=@%-]+$"));
    return plain.match(text).hasMatch() ? text : shellQuote(text);
}

struct Entry {
    QString localPath; // absolute, cleaned
    QString href;
    QString mimeType;
    QString stamp;
    QString exec;
};

bool isAttr(const QXmlStreamAttribute& a, QLatin1String name)
{
    // An attribute without a prefix has no namespace, so another program's prefixed attribute of
    // the same name is not taken for it.
    return a.namespaceUri().isEmpty() && a.name() == name;
}

bool names(const QXmlStreamReader& r, const QString& ns, QLatin1String name)
{
    // Compares the namespace itself, since another writer may have bound it to a different prefix.
    return r.namespaceUri() == ns && r.name() == name;
}

bool sameDocument(QStringView href, const Entry& e)
{
    const QUrl url(href.toString());
    return url.isLocalFile() && QDir::cleanPath(url.toLocalFile()) == e.localPath;
}

void writeApplication(QXmlStreamWriter& w, const Entry& e)
{
    w.writeEmptyElement(kBookmarkNs, QStringLiteral("application"));
    w.writeAttribute(QStringLiteral("name"), kAppName);
    w.writeAttribute(QStringLiteral("exec"), e.exec);
    w.writeAttribute(QStringLiteral("modified"), e.stamp);
    w.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
}

void writeApplications(QXmlStreamWriter& w, const Entry& e)
{
    w.writeStartElement(kBookmarkNs, QStringLiteral("applications"));
    writeApplication(w, e);
    w.writeEndElement();
}

void writeInfo(QXmlStreamWriter& w, const Entry& e)
{
    w.writeStartElement(QStringLiteral("info"));
    w.writeStartElement(QStringLiteral("metadata"));
    w.writeAttribute(QStringLiteral("owner"), kMetadataOwner);
    // Where the surrounding list has not declared this namespace, the stream writer declares it
    // here with a prefix of its own, so the fragment fits into any list.
    w.writeEmptyElement(kMimeNs, QStringLiteral("mime-type"));
    w.writeAttribute(QStringLiteral("type"), e.mimeType);
    writeApplications(w, e);
    w.writeEndElement();
    w.writeEndElement();
}

void writeBookmark(QXmlStreamWriter& w, const Entry& e)
{
    w.writeStartElement(QStringLiteral("bookmark"));
    w.writeAttribute(QStringLiteral("href"), e.href);
    w.writeAttribute(QStringLiteral("added"), e.stamp);
    w.writeAttribute(QStringLiteral("modified"), e.stamp);
    w.writeAttribute(QStringLiteral("visited"), e.stamp);
    writeInfo(w, e);
    w.writeEndElement();
}

void writeNamespaces(QXmlStreamWriter& w, const QXmlStreamReader& r)
{
    // Needed where a start tag is written by hand instead of copied: the writer would otherwise
    // invent prefixes for the namespaces declared on it.
    for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
        w.writeNamespace(ns.namespaceUri().toString(), ns.prefix().toString());
}

QByteArray freshList(const Entry& e)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("xbel"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    // Declared on the root, so the elements below share these two prefixes.
    w.writeNamespace(kBookmarkNs, QStringLiteral("bookmark"));
    w.writeNamespace(kMimeNs, QStringLiteral("mime"));
    writeBookmark(w, e);
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Copies the list token by token, touching only this document's entry (or
// adding it at the end). Empty result: the old list is not XBEL.
QByteArray updatedList(const QByteArray& old, const Entry& e)
{
    QXmlStreamReader r(old);
    QByteArray out;
    QXmlStreamWriter w(&out);

    // 1 inside the root element, 2 inside its direct children, where the entries are looked for.
    int depth = 0;
    bool found = false; // this document's entry has been written
    bool inTarget = false; // inside that entry
    bool appDone = false; // our application element is written
    bool inOwnMetadata = false;

    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError())
            return {};

        if (r.isStartElement()) {
            ++depth;
            if (depth == 1 && !(r.namespaceUri().isEmpty() && r.name() == QLatin1String("xbel")))
                return {};

            if (depth == 2 && r.namespaceUri().isEmpty() && r.name() == QLatin1String("bookmark")
                && sameDocument(r.attributes().value(QLatin1String("href")), e)) {
                if (found) {
                    // A second entry for the same document: entries are unique.
                    r.skipCurrentElement();
                    // skipCurrentElement() has consumed the end tag as well, so the branch for end
                    // tags will not lower the depth for this entry.
                    --depth;
                    continue;
                }
                found = inTarget = true;
                appDone = false;
                w.writeStartElement(QStringLiteral("bookmark"));
                writeNamespaces(w, r);
                bool hasAdded = false;
                // The old modified and visited are left out because they are written anew below,
                // and a repeated attribute would make the XML malformed. The rest is kept,
                // including the date the entry was first added.
                for (const QXmlStreamAttribute& a : r.attributes()) {
                    if (isAttr(a, QLatin1String("modified")) || isAttr(a, QLatin1String("visited")))
                        continue;
                    hasAdded = hasAdded || isAttr(a, QLatin1String("added"));
                    w.writeAttribute(a);
                }
                if (!hasAdded)
                    w.writeAttribute(QStringLiteral("added"), e.stamp);
                w.writeAttribute(QStringLiteral("modified"), e.stamp);
                w.writeAttribute(QStringLiteral("visited"), e.stamp);
                continue;
            }

            // Metadata can belong to other owners; a missing applications element is added only to
            // the block with this owner.
            if (inTarget && r.name() == QLatin1String("metadata")
                && r.attributes().value(QLatin1String("owner")) == kMetadataOwner)
                inOwnMetadata = true;

            if (inTarget && names(r, kBookmarkNs, QLatin1String("application"))
                && r.attributes().value(QLatin1String("name")) == kAppName && !appDone) {
                // A count of 4 becomes 5. A missing or unreadable count reads as 0 and a negative
                // one is raised to 0, so both become 1.
                const int count = r.attributes().value(QLatin1String("count")).toInt();
                // Not an empty element: its end tag is still to come from the reader and is copied
                // below.
                w.writeStartElement(kBookmarkNs, QStringLiteral("application"));
                writeNamespaces(w, r);
                for (const QXmlStreamAttribute& a : r.attributes()) {
                    if (isAttr(a, QLatin1String("exec")) || isAttr(a, QLatin1String("modified"))
                        || isAttr(a, QLatin1String("count")))
                        continue;
                    w.writeAttribute(a);
                }
                w.writeAttribute(QStringLiteral("exec"), e.exec);
                w.writeAttribute(QStringLiteral("modified"), e.stamp);
                w.writeAttribute(QStringLiteral("count"), QString::number(qMax(count, 0) + 1));
                appDone = true;
                continue;
            }

            w.writeCurrentToken(r);
            continue;
        }

        if (r.isEndElement()) {
            // End tags arrive from the inside out, so the innermost level present receives what is
            // missing: an applications element gets one application, our metadata gets a whole
            // applications element, and otherwise the bookmark gets a complete info. An entry with
            // just a title takes the last way.
            if (inTarget && !appDone) {
                if (names(r, kBookmarkNs, QLatin1String("applications"))) {
                    writeApplication(w, e);
                    appDone = true;
                } else if (inOwnMetadata && r.name() == QLatin1String("metadata")) {
                    writeApplications(w, e);
                    appDone = true;
                } else if (depth == 2) {
                    writeInfo(w, e);
                    appDone = true;
                }
            }
            if (inTarget && r.name() == QLatin1String("metadata"))
                inOwnMetadata = false;
            if (depth == 2)
                inTarget = false;
            // The root is about to close and no entry matched, so the new one becomes its last
            // child. The spaces and the line break imitate the indentation, as this writer copies
            // white space and does not format.
            if (depth == 1 && !found) {
                w.writeCharacters(QStringLiteral("  "));
                writeBookmark(w, e);
                w.writeCharacters(QStringLiteral("\n"));
                found = true;
            }
            // Lowered after the tests above, so that an end tag is judged at the same depth as its
            // start tag.
            --depth;
            w.writeCurrentToken(r);
            continue;
        }

        // Text, comments and the document type pass through unchanged, which preserves what other
        // programs wrote.
        w.writeCurrentToken(r);
    }
    if (r.hasError() || !found)
        return {};
    return out;
}

} // namespace

QString recentDocumentsFile()
{
    // The XDG base directory rules call for a relative path here to be ignored.
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = !dataHome.isEmpty() && QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/recently-used.xbel"));
}

QString recentDocumentsApplicationName()
{
    return kAppName;
}

bool addRecentDocument(const QString& filePath, const QString& mimeType, const QDateTime& when)
{
    if (filePath.trimmed().isEmpty())
        return false;

    Entry e;
    // A relative path is resolved against the current folder, and the cleaned form is what
    // sameDocument() compares with.
    e.localPath = QDir::cleanPath(QFileInfo(filePath).absoluteFilePath());
    // The encoded URL is pure ASCII, so the Latin-1 conversion loses nothing.
    e.href = QString::fromLatin1(QUrl::fromLocalFile(e.localPath).toEncoded());
    e.mimeType = !mimeType.isEmpty() ? mimeType : QMimeDatabase().mimeTypeForFile(e.localPath).name();
    // One stamp, in UTC, serves every date of this entry; an invalid time means now.
    e.stamp = (when.isValid() ? when : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs);
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Quoted twice: first the program path if it needs it, then the whole command.
    // /usr/bin/orvdesk gives '/usr/bin/orvdesk %u', and the quotes around a path with a space are
    // escaped inside the outer pair. The reader of the list replaces %u with the document's URL.
    e.exec = shellQuote(shellQuoteIfNeeded(program.isEmpty() ? kAppName : program) + QStringLiteral(" %u"));

    const QString listPath = recentDocumentsFile();
    QFile existing(listPath);
    // Noted before the write, because afterwards the file exists in either case.
    const bool isNew = !existing.exists();
    QByteArray old;
    if (!isNew) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        old = existing.readAll();
        existing.close();
    }

    // A file that is empty or holds just white space is started afresh instead of failing as
    // malformed XML.
    const QByteArray text = old.trimmed().isEmpty() ? freshList(e) : updatedList(old, e);
    if (text.isEmpty())
        return false;

    if (!QDir().mkpath(QFileInfo(listPath).absolutePath()))
        return false;
    // The text goes to a temporary file that takes the list's place on commit, so readers see the
    // old list or the new one, never half of it. A failed write is remembered and makes commit()
    // fail, which is why the result of write() need not be tested.
    QSaveFile file(listPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    if (!file.commit())
        return false;
    // A new list names the user's documents: keep it to the user.
    if (isNew)
        QFile::setPermissions(listPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace ov
