#include "common/ProfileFile.h"

#include "platform/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace ov {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Files from elsewhere may be in a single-byte code page; a line that is not
// valid UTF-8 is read as Latin-1 rather than with replacement characters.
QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return text;
}

QString flattenLineBreaks(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

ProfileDocument::Line ProfileDocument::parseLine(QByteArray text, QByteArray eol, bool first)
{
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    QByteArray body = line.text;
    if (first && body.startsWith(kBom))
        body.remove(0, kBom.size());
    const QString s = decode(body).trimmed();
    if (s.isEmpty() || s.startsWith(QLatin1Char(';')) || s.startsWith(QLatin1Char('#')))
        return line;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        line.kind = Kind::Section;
        line.name = s.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.kind = Kind::Key;
    line.name = s.left(eq).trimmed();
    line.value = s.mid(eq + 1).trimmed();
    return line;
}

ProfileDocument ProfileDocument::fromBytes(const QByteArray& bytes)
{
    ProfileDocument doc;
    qsizetype pos = 0;
    bool first = true;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        QByteArray text;
        QByteArray eol;
        if (nl < 0) {
            text = bytes.mid(pos);
            pos = bytes.size();
        } else {
            text = bytes.mid(pos, nl - pos);
            eol = "\n";
            pos = nl + 1;
            if (text.endsWith('\r')) {
                text.chop(1);
                eol = "\r\n";
            }
            if (first)
                doc.m_eol = eol;
        }
        doc.m_lines.push_back(parseLine(std::move(text), std::move(eol), first));
        first = false;
    }
    return doc;
}

ProfileDocument ProfileDocument::fromFile(const QString& path, bool* readable)
{
    if (readable)
        *readable = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (readable)
            *readable = !file.exists();
        return ProfileDocument();
    }
    const QByteArray bytes = file.readAll();
    if (readable && file.error() != QFileDevice::NoError)
        *readable = false;
    return fromBytes(bytes);
}

int ProfileDocument::findSection(const QString& section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return int(i);
    }
    return -1;
}

int ProfileDocument::sectionEnd(int sectionLine) const
{
    size_t i = size_t(sectionLine) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return int(i);
}

int ProfileDocument::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const Line& l = m_lines[size_t(i)];
        if (l.kind == Kind::Key && sameName(l.name, key))
            return i;
    }
    return -1;
}

QString ProfileDocument::value(const QString& sectionName, const QString& keyName, bool* found) const
{
    if (found)
        *found = false;
    // Blanks around names are not part of them, in the file or here.
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    if (section.isEmpty() || key.isEmpty())
        return QString();
    const int s = findSection(section);
    if (s < 0)
        return QString();
    const int k = findKey(s, key);
    if (k < 0)
        return QString();
    if (found)
        *found = true;
    return m_lines[size_t(k)].value;
}

bool ProfileDocument::isUsableSectionName(const QString& section)
{
    // A lone surrogate is written as "?": the name would read back as another.
    const QString t = section.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char(']')) && !t.contains(QLatin1Char('\n'))
           && !t.contains(QLatin1Char('\r')) && QStringView(t).isValidUtf16();
}

bool ProfileDocument::isUsableKeyName(const QString& key)
{
    // A name that would read back as another key, a section or a comment.
    // A key begins its line, and a byte-order mark at the start of a line is
    // dropped when the line is read; a lone surrogate is written as "?".
    const QString t = key.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('=')) && !t.contains(QLatin1Char('\n'))
           && !t.contains(QLatin1Char('\r')) && !t.startsWith(QLatin1Char('[')) && !t.startsWith(QLatin1Char(';'))
           && !t.startsWith(QLatin1Char('#')) && !t.startsWith(QChar(0xFEFF)) && QStringView(t).isValidUtf16();
}

void ProfileDocument::insertLine(int at, const QByteArray& text)
{
    // The line before gets a line ending when it was the unterminated last one.
    if (at > 0 && m_lines[size_t(at - 1)].eol.isEmpty())
        m_lines[size_t(at - 1)].eol = m_eol;
    Line line = parseLine(text, m_eol, false);
    m_lines.insert(m_lines.begin() + at, std::move(line));
}

bool ProfileDocument::setValue(const QString& sectionName, const QString& keyName, const QString& value)
{
    if (!isUsableSectionName(sectionName) || !isUsableKeyName(keyName))
        return false;
    const QString section = sectionName.trimmed();
    const QString key = keyName.trimmed();
    const QString flat = flattenLineBreaks(value);
    int s = findSection(section);
    if (s < 0) {
        insertLine(int(m_lines.size()), QByteArray("[") + section.toUtf8() + "]");
        s = int(m_lines.size()) - 1;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        Line& l = m_lines[size_t(k)];
        // Keep the key as the file spells it.
        l.text = l.name.toUtf8() + "=" + flat.toUtf8();
        l.value = flat.trimmed();
        return true;
    }
    // New keys go right after the section's last key: blank lines and
    // comments that follow it belong to the next section.
    int at = s + 1;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        if (m_lines[size_t(i)].kind == Kind::Key)
            at = i + 1;
    }
    insertLine(at, key.toUtf8() + "=" + flat.toUtf8());
    return true;
}

QByteArray ProfileDocument::toBytes() const
{
    QByteArray out;
    for (const Line& l : m_lines) {
        out += l.text;
        out += l.eol;
    }
    return out;
}

bool ProfileDocument::saveAs(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
        return false;
    // The settings hold the fast-find history and the last database: the
    // user's alone, and a file that an earlier release left wider is
    // narrowed with the next save.
    // A settings file that the user keeps elsewhere through a link stays a
    // link: the file it leads to is replaced.
    const QString real = info.isSymLink() ? info.symLinkTarget() : path;
    return ReplaceFileContents(real, toBytes(), FileAccess::Private);
}

} // namespace ov
