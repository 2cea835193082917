/*
 * Turns a report template in XML into a ReportTemplate, and fills named values into its texts. The
 * reader walks the file once from the root down, one method per element, and appends what it finds
 * to the caller's template. Unknown elements and attributes are errors, so a misspelt name is
 * reported instead of being ignored. The first error stops the parser, and the outermost call
 * turns it into a message with file and line. Field names are not checked against any data here.
 */
#include "reports/engine/ReportTemplate.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace ov {
namespace {

// Good for one read: the failure state is never reset, and the template is written through a
// reference that must outlive the reader.
class TemplateReader {
public:
    TemplateReader(const QString& path, ReportTemplate& out) : m_path(path), m_out(out) { }

    bool read(QString& error)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("The report file '%1' cannot be read: %2").arg(m_path, file.errorString());
            return false;
        }
        m_xml.setDevice(&file);
        if (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("report"))
                readReport();
            else
                fail(QStringLiteral("the file is not a report template (<report> expected)"));
        }
        // Errors the parser found itself, such as a tag that is not closed or an empty file, have
        // not passed through fail() yet. This takes them over so that they get a line number like
        // the others.
        if (!m_failed && m_xml.hasError())
            fail(m_xml.errorString());
        if (!m_failed && m_out.columns.isEmpty())
            fail(QStringLiteral("the template has no columns"));
        if (m_failed) {
            error = QStringLiteral("The report file '%1' cannot be used: line %2: %3")
                        .arg(m_path)
                        .arg(m_line)
                        .arg(m_reason);
            return false;
        }
        return true;
    }

private:
    void fail(const QString& reason)
    {
        // Only the first failure is kept, as later ones tend to follow from it. Raising the error
        // in the parser as well makes readNextStartElement() return false, so the loops of the
        // callers end without checks of their own.
        if (m_failed)
            return;
        m_failed = true;
        m_reason = reason;
        m_line = m_xml.lineNumber();
        m_xml.raiseError(reason);
    }

    void onlyAttributes(std::initializer_list<const char*> names)
    {
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            bool known = false;
            for (const char* n : names)
                known = known || a.name() == QLatin1String(n);
            if (!known)
                fail(QStringLiteral("unknown attribute '%1' of <%2>").arg(a.name(), m_xml.name()));
        }
    }

    QString required(const char* name)
    {
        const QString v = m_xml.attributes().value(QLatin1String(name)).toString();
        // A value of blanks alone counts as missing, but a good value is returned untrimmed.
        if (v.trimmed().isEmpty())
            fail(QStringLiteral("<%1> needs the attribute '%2'").arg(m_xml.name(), QLatin1String(name)));
        return v;
    }

    bool flag(const char* name)
    {
        const QString v = m_xml.attributes().value(QLatin1String(name)).toString();
        if (v.isEmpty() || v == QLatin1String("false"))
            return false;
        if (v == QLatin1String("true"))
            return true;
        fail(QStringLiteral("'%1' must be true or false").arg(QLatin1String(name)));
        return false;
    }

    void readReport()
    {
        onlyAttributes({"title", "empty", "labels"});
        m_out.labelStock = m_xml.attributes().value(QLatin1String("labels")).toString();
        m_out.title = m_xml.attributes().value(QLatin1String("title")).toString();
        // The default text stays when the attribute is absent; empty="" replaces it with no text.
        if (m_xml.attributes().hasAttribute(QLatin1String("empty")))
            m_out.emptyText = m_xml.attributes().value(QLatin1String("empty")).toString();
        while (!m_failed && m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("header"))
                readHeader();
            else if (m_xml.name() == QLatin1String("group"))
                readGroup();
            else if (m_xml.name() == QLatin1String("columns"))
                readColumns();
            else
                fail(QStringLiteral("unknown element <%1>").arg(m_xml.name()));
        }
    }

    void readHeader()
    {
        onlyAttributes({});
        while (!m_failed && m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("line")) {
                fail(QStringLiteral("unknown element <%1> in <header>").arg(m_xml.name()));
                return;
            }
            onlyAttributes({});
            // This reads up to and including </line>. A nested element makes the parser raise an
            // error, which ends the loop and is reported by read().
            m_out.headerLines << m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        }
    }

    void readGroup()
    {
        onlyAttributes({"field", "header", "footer", "newpage"});
        ReportGroup g;
        g.line = int(m_xml.lineNumber());
        g.field = required("field");
        g.header = m_xml.attributes().value(QLatin1String("header")).toString();
        g.footer = m_xml.attributes().value(QLatin1String("footer")).toString();
        g.newPage = flag("newpage");
        m_out.groups << g;
        if (!m_failed)
            m_xml.skipCurrentElement();
    }

    void readColumns()
    {
        onlyAttributes({});
        while (!m_failed && m_xml.readNextStartElement()) {
            if (m_xml.name() != QLatin1String("column")) {
                fail(QStringLiteral("unknown element <%1> in <columns>").arg(m_xml.name()));
                return;
            }
            readColumn();
        }
    }

    void readColumn()
    {
        onlyAttributes({"field", "heading", "width", "align", "format", "wrap", "lines"});
        ReportColumn c;
        c.line = int(m_xml.lineNumber());
        c.field = required("field");
        const QXmlStreamAttributes a = m_xml.attributes();
        c.heading = a.value(QLatin1String("heading")).toString();
        if (a.hasAttribute(QLatin1String("width"))) {
            bool ok = false;
            c.width = a.value(QLatin1String("width")).toDouble(&ok);
            if (!ok || c.width <= 0 || c.width > 100)
                fail(QStringLiteral("the width must be a number above 0"));
        }
        const QString align = a.value(QLatin1String("align")).toString();
        if (align == QLatin1String("right"))
            c.align = Qt::AlignRight;
        else if (align == QLatin1String("center"))
            c.align = Qt::AlignHCenter;
        else if (!align.isEmpty() && align != QLatin1String("left"))
            fail(QStringLiteral("the alignment must be left, right or center"));
        c.format = a.value(QLatin1String("format")).toString();
        static const char* const kinds[] = {"date", "number", "yesno", "squeeze", "map", "line"};
        if (!c.format.isEmpty()) {
            // Only the kind before the first colon is checked: "date:yyyy" is tested as "date".
            // What follows the colon goes into the column unchecked.
            const QString kind = c.format.section(QLatin1Char(':'), 0, 0);
            bool known = false;
            for (const char* k : kinds)
                known = known || kind == QLatin1String(k);
            if (!known)
                fail(QStringLiteral("unknown format '%1'").arg(c.format));
        }
        if (flag("wrap"))
            c.maxLines = 3;
        // Read after wrap so that it wins: wrap="true" lines="5" gives five lines, not three.
        if (a.hasAttribute(QLatin1String("lines"))) {
            bool ok = false;
            c.maxLines = a.value(QLatin1String("lines")).toInt(&ok);
            if (!ok || c.maxLines < 1 || c.maxLines > 20)
                fail(QStringLiteral("lines must be a whole number from 1 to 20"));
        }
        m_out.columns << c;
        if (!m_failed)
            m_xml.skipCurrentElement();
    }

    QString m_path;
    ReportTemplate& m_out;
    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_reason;
    qint64 m_line = 0;
};

} // namespace

bool ReadReportTemplate(const QString& path, ReportTemplate& out, QString& error)
{
    // Clears whatever the caller passed in, as the reader only appends columns and groups. After a
    // failure out may hold the part read so far.
    out = ReportTemplate();
    out.path = path;
    return TemplateReader(path, out).read(error);
}

QString FillReportText(const QString& text, const QHash<QString, QString>& values)
{
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open);
        // A brace that is never closed is no placeholder: the rest is copied as it stands.
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        result += text.mid(i, open - i);
        // In "Database: {DATABASE}" open is 10 and close is 19, so the name is the 8 characters
        // from 11. An inserted value is not searched for braces again, as the scan goes on behind
        // the closing brace in text.
        result += values.value(text.mid(open + 1, close - open - 1));
        i = close + 1;
    }
    return result;
}

} // namespace ov
