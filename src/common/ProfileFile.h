#pragma once
// A reader and writer of profile (INI) files. Section and key names match
// without regard to case; the first matching section and key win. Lines the
// writer does not touch are kept byte for byte (comments, blank lines, order,
// unknown sections, line endings, text in other encodings).

#include <QByteArray>
#include <QString>
#include <vector>

namespace ov {

class ProfileDocument {
public:
    // Parses the bytes of a file; CRLF and LF lines read the same.
    static ProfileDocument fromBytes(const QByteArray& bytes);
    // Reads the file; a missing or unreadable file gives an empty document.
    // *readable is false only for a file that exists but could not be read.
    static ProfileDocument fromFile(const QString& path, bool* readable = nullptr);

    // The trimmed value; empty and *found false when missing.
    QString value(const QString& section, const QString& key, bool* found = nullptr) const;
    // Names are trimmed. Sets the value, adding the key (at the end of its section) and the
    // section (at the end of the file) when they are missing. Line breaks in
    // the value become blanks, so a value can never add lines of its own.
    // False, and nothing changed, for a name that cannot be written.
    bool setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;
    // Replaces the file atomically: the old file stays whole until the new
    // one is complete on disk.
    bool saveAs(const QString& path) const;

    static bool isUsableSectionName(const QString& section);
    static bool isUsableKeyName(const QString& key);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray text; // without its line ending
        QByteArray eol; // "\r\n", "\n" or empty for an unterminated last line
        Kind kind = Kind::Other;
        QString name; // section name or key name
        QString value; // key lines: the trimmed value
    };
    static Line parseLine(QByteArray text, QByteArray eol, bool first);
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;
    void insertLine(int at, const QByteArray& text);

    std::vector<Line> m_lines;
    QByteArray m_eol = "\n"; // the style of new lines: that of the file's first line
};

} // namespace ov
