// One pass over the bytes with an explicit stack of group states: no
// recursion, every step moves on by at least one byte.

#include "guidance/RtfReader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ov {
namespace {

// Deeper nesting than this is not a page of ours; it also bounds memory.
constexpr int kMaxDepth = 200;
constexpr int kMaxColours = 1024;
constexpr int kMaxFonts = 1024;
// Indents beyond 22 inches are clamped; they would only push text off the page.
constexpr int kMaxIndentTwips = 31680;

// Windows-1252 for the bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char16_t fromCp1252(unsigned char c)
{
    if (c >= 0x80 && c < 0xA0)
        return kCp1252High[c - 0x80];
    return char16_t(c);
}

enum class Destination { Text, Skip, FontTable, ColourTable };

struct Paragraph {
    int leftIndent = 0; // twips
    int firstIndent = 0; // twips, relative to the left indent
    int spaceBefore = 0;
    int spaceAfter = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

struct State {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;
    int font = -1;
    int colour = 0;
    int unicodeSkip = 1;
    Paragraph paragraph;
};

class Reader {
public:
    Reader(const QByteArray& rtf, QTextDocument* document) : m_in(rtf), m_doc(document), m_cursor(document) { }

    bool run(QString* error);

private:
    void controlWord(const QByteArray& word, bool hasParameter, int parameter);
    void text(char16_t c);
    void flush();
    void endParagraph();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    State& state() { return m_stack.back(); }

    const QByteArray& m_in;
    QTextDocument* m_doc;
    QTextCursor m_cursor;
    std::vector<State> m_stack;
    QString m_run;
    QTextCharFormat m_runFormat;
    bool m_runFormatSet = false;
    // Font and colour tables.
    QHash<int, QString> m_fonts;
    int m_tableFont = -1;
    QString m_fontName;
    QList<QColor> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourHasValue = false;
    // Characters still to drop after a \u escape.
    int m_skipAfterUnicode = 0;
    char16_t m_highSurrogate = 0;
    bool m_nextIsIgnorable = false;
    bool m_blockFormatSet = false;
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Reader::run(QString* error)
{
    const qsizetype n = m_in.size();
    qsizetype i = 0;
    // Leading blanks are tolerated; then the document group with \rtf.
    while (i < n && (m_in[i] == ' ' || m_in[i] == '\r' || m_in[i] == '\n' || m_in[i] == '\t'))
        ++i;
    if (!m_in.mid(i, 5).startsWith("{\\rtf")) {
        if (error)
            *error = QStringLiteral("The file is not in Rich Text Format.");
        return false;
    }
    m_doc->clear();
    m_cursor = QTextCursor(m_doc);
    bool started = false;

    while (i < n) {
        const char c = m_in[i];
        if (c == '{') {
            ++i;
            if (int(m_stack.size()) >= kMaxDepth) {
                flush();
                if (error)
                    *error = QStringLiteral("The file nests its groups too deeply to be read.");
                return false;
            }
            if (m_stack.empty()) {
                if (started)
                    break; // text after the document's own group is not part of it
                started = true;
                m_stack.push_back(State{});
            } else {
                m_stack.push_back(m_stack.back());
            }
            m_nextIsIgnorable = false;
            continue;
        }
        if (c == '}') {
            ++i;
            if (m_stack.empty())
                break;
            if (state().destination == Destination::FontTable && m_tableFont >= 0) {
                // A font entry without its closing semicolon.
                if (!m_fontName.trimmed().isEmpty() && m_fonts.size() < kMaxFonts)
                    m_fonts.insert(m_tableFont, m_fontName.trimmed());
                m_fontName.clear();
            }
            flush();
            m_stack.pop_back();
            m_skipAfterUnicode = 0;
            if (m_stack.empty())
                break;
            continue;
        }
        if (m_stack.empty()) {
            ++i;
            continue;
        }
        if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = m_in[i];
            if (isLetter(d)) {
                const qsizetype start = i;
                while (i < n && isLetter(m_in[i]) && i - start < 32)
                    ++i;
                const QByteArray word = m_in.mid(start, i - start);
                while (i < n && isLetter(m_in[i])) // over-long words: the rest is dropped
                    ++i;
                bool negative = false;
                bool hasParameter = false;
                std::int64_t value = 0;
                if (i < n && m_in[i] == '-' && i + 1 < n && m_in[i + 1] >= '0' && m_in[i + 1] <= '9') {
                    negative = true;
                    ++i;
                }
                int digits = 0;
                while (i < n && m_in[i] >= '0' && m_in[i] <= '9') {
                    if (digits < 10)
                        value = value * 10 + (m_in[i] - '0');
                    ++digits;
                    ++i;
                    hasParameter = true;
                }
                value = std::clamp<std::int64_t>(negative ? -value : value, -2147483647, 2147483647);
                if (i < n && m_in[i] == ' ')
                    ++i;
                controlWord(word, hasParameter, int(value));
                continue;
            }
            ++i;
            switch (d) {
            case '\\':
            case '{':
            case '}': text(char16_t(d)); break;
            case '~': text(0x00A0); break;
            case '_': text(0x2011); break;
            case '-': break; // an optional hyphen
            case '*': m_nextIsIgnorable = true; break;
            case '\r':
            case '\n': controlWord("par", false, 0); break;
            case '\'': {
                int hi = i < n ? hexValue(m_in[i]) : -1;
                int lo = i + 1 < n ? hexValue(m_in[i + 1]) : -1;
                if (hi >= 0 && lo >= 0) {
                    i += 2;
                    text(fromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
                } else if (hi >= 0) {
                    ++i;
                }
                break;
            }
            default: break;
            }
            continue;
        }
        ++i;
        if (c == '\r' || c == '\n' || c == '\0')
            continue;
        text(fromCp1252(static_cast<unsigned char>(c)));
    }
    flush();
    if (!m_blockFormatSet)
        m_cursor.setBlockFormat(blockFormat());
    return true;
}

QTextCharFormat Reader::charFormat() const
{
    const State& s = m_stack.back();
    QTextCharFormat f;
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontPointSize(std::clamp(s.halfPoints, 2, 800) / 2.0);
    const auto font = m_fonts.constFind(s.font);
    if (font != m_fonts.constEnd())
        f.setFontFamilies({*font});
    if (s.colour > 0 && s.colour < m_colours.size() && m_colours[s.colour].isValid())
        f.setForeground(m_colours[s.colour]);
    return f;
}

QTextBlockFormat Reader::blockFormat() const
{
    // Twips to the document's units (pixels at 96 dots per inch).
    const Paragraph& p = m_stack.empty() ? Paragraph{} : m_stack.back().paragraph;
    QTextBlockFormat f;
    f.setLeftMargin(std::max(0, p.leftIndent) / 15.0);
    f.setTextIndent(p.firstIndent / 15.0);
    f.setTopMargin(std::max(0, p.spaceBefore) / 15.0);
    f.setBottomMargin(std::max(0, p.spaceAfter) / 15.0);
    f.setAlignment(p.alignment);
    return f;
}

void Reader::flush()
{
    if (m_run.isEmpty())
        return;
    if (!m_blockFormatSet) {
        m_cursor.setBlockFormat(blockFormat());
        m_blockFormatSet = true;
    }
    m_cursor.insertText(m_run, m_runFormat);
    m_run.clear();
}

void Reader::text(char16_t c)
{
    if (m_skipAfterUnicode > 0) {
        --m_skipAfterUnicode;
        return;
    }
    State& s = state();
    switch (s.destination) {
    case Destination::Skip: return;
    case Destination::FontTable:
        if (c == ';') {
            if (m_tableFont >= 0 && m_fonts.size() < kMaxFonts)
                m_fonts.insert(m_tableFont, m_fontName.trimmed());
            m_fontName.clear();
            m_tableFont = -1;
        } else if (m_fontName.size() < 256) {
            m_fontName.append(QChar(c));
        }
        return;
    case Destination::ColourTable:
        if (c == ';') {
            if (m_colours.size() < kMaxColours)
                m_colours.append(m_colourHasValue ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colourHasValue = false;
        }
        return;
    case Destination::Text: break;
    }
    // A lone half of a surrogate pair becomes the replacement character.
    if (QChar::isHighSurrogate(c)) {
        if (m_highSurrogate)
            c = 0xFFFD;
        else {
            m_highSurrogate = c;
            return;
        }
    }
    const QTextCharFormat f = charFormat();
    if (!m_runFormatSet || f != m_runFormat) {
        flush();
        m_runFormat = f;
        m_runFormatSet = true;
    }
    if (m_highSurrogate) {
        if (QChar::isLowSurrogate(c)) {
            m_run.append(QChar(m_highSurrogate));
            m_run.append(QChar(c));
            m_highSurrogate = 0;
            return;
        }
        m_run.append(QChar(0xFFFD));
        m_highSurrogate = 0;
    }
    if (QChar::isLowSurrogate(c))
        c = 0xFFFD;
    m_run.append(QChar(c));
}

void Reader::endParagraph()
{
    if (m_highSurrogate) {
        m_highSurrogate = 0;
        m_run.append(QChar(0xFFFD));
    }
    flush();
    m_cursor.setBlockFormat(blockFormat());
    m_cursor.insertBlock(blockFormat());
    // The new paragraph takes the format in force when its first text comes.
    m_blockFormatSet = false;
}

void Reader::controlWord(const QByteArray& word, bool hasParameter, int parameter)
{
    State& s = state();
    const bool ignorable = m_nextIsIgnorable;
    m_nextIsIgnorable = false;
    auto on = [&] { return !hasParameter || parameter != 0; };

    // Destinations: the tables we read, the ones we know to skip, and any
    // marked ignorable that we do not know.
    static const QList<QByteArray> skipped = {"stylesheet",
                                              "info",
                                              "pict",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "object",
                                              "themedata",
                                              "filetbl",
                                              "revtbl",
                                              "listtable",
                                              "listoverridetable",
                                              "pntext",
                                              "pntxta",
                                              "pntxtb",
                                              "fldinst",
                                              "bkmkstart",
                                              "bkmkend",
                                              "xe",
                                              "tc",
                                              "txe",
                                              "rxe",
                                              "colorschememapping",
                                              "latentstyles",
                                              "datastore",
                                              "generator",
                                              "author",
                                              "operator",
                                              "title",
                                              "subject",
                                              "keywords",
                                              "comment",
                                              "doccomm"};
    if (word == "fonttbl") {
        flush();
        s.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        flush();
        s.destination = Destination::ColourTable;
        return;
    }
    if (skipped.contains(word)) {
        flush();
        s.destination = Destination::Skip;
        return;
    }
    if (s.destination == Destination::Skip)
        return;
    if (ignorable) {
        flush();
        s.destination = Destination::Skip;
        return;
    }
    if (s.destination == Destination::FontTable) {
        if (word == "f" && hasParameter)
            m_tableFont = parameter;
        return;
    }
    if (s.destination == Destination::ColourTable) {
        const int v = std::clamp(parameter, 0, 255);
        if (word == "red")
            m_red = v;
        else if (word == "green")
            m_green = v;
        else if (word == "blue")
            m_blue = v;
        else
            return;
        m_colourHasValue = true;
        return;
    }

    if (word == "par") {
        endParagraph();
    } else if (word == "pard") {
        s.paragraph = Paragraph{};
    } else if (word == "plain") {
        s.bold = s.italic = s.underline = false;
        s.halfPoints = 24;
        s.font = -1;
        s.colour = 0;
    } else if (word == "b") {
        s.bold = on();
    } else if (word == "i") {
        s.italic = on();
    } else if (word == "ul") {
        s.underline = on();
    } else if (word == "ulnone") {
        s.underline = false;
    } else if (word == "fs") {
        if (hasParameter)
            s.halfPoints = std::clamp(parameter, 2, 800);
    } else if (word == "f") {
        s.font = parameter;
    } else if (word == "cf") {
        s.colour = parameter;
    } else if (word == "li") {
        s.paragraph.leftIndent = std::clamp(parameter, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "fi") {
        s.paragraph.firstIndent = std::clamp(parameter, -kMaxIndentTwips, kMaxIndentTwips);
    } else if (word == "sb") {
        s.paragraph.spaceBefore = std::clamp(parameter, 0, kMaxIndentTwips);
    } else if (word == "sa") {
        s.paragraph.spaceAfter = std::clamp(parameter, 0, kMaxIndentTwips);
    } else if (word == "ql") {
        s.paragraph.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        s.paragraph.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        s.paragraph.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        s.paragraph.alignment = Qt::AlignJustify;
    } else if (word == "uc") {
        s.unicodeSkip = std::clamp(parameter, 0, 10);
    } else if (word == "u") {
        const int unit = parameter < 0 ? parameter + 65536 : parameter;
        text(char16_t(std::clamp(unit, 0, 0xFFFF)));
        m_skipAfterUnicode = s.unicodeSkip;
    } else if (word == "tab") {
        text(u'\t');
    } else if (word == "line") {
        text(0x2028);
    } else if (word == "bullet") {
        text(0x2022);
    } else if (word == "emdash") {
        text(0x2014);
    } else if (word == "endash") {
        text(0x2013);
    } else if (word == "lquote") {
        text(0x2018);
    } else if (word == "rquote") {
        text(0x2019);
    } else if (word == "ldblquote") {
        text(0x201C);
    } else if (word == "rdblquote") {
        text(0x201D);
    }
}

} // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument* document, QString* error)
{
    if (!document)
        return false;
    Reader reader(rtf, document);
    return reader.run(error);
}

QString RtfPlainText(const QByteArray& rtf)
{
    QTextDocument doc;
    if (!ReadRtf(rtf, &doc))
        return {};
    return doc.toPlainText();
}

} // namespace ov
