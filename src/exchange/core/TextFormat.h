#pragma once
// The text file of one location's containers: the one reader and the one
// writer of the format, shared by the text import, the export and the tests.
//
// A record is three values: the container number, the item name and the
// keywords. Values are separated by commas or line ends (CR LF, LF or CR);
// a value in double quotes may hold commas, line ends and doubled quotes
// (each "" stands for one "); blanks around an unquoted value are dropped.
// The export writes one record a line: the number, then the name and the
// keywords in double quotes, ended by CR LF.

#include <QByteArray>
#include <QString>

namespace ov {

// File contents as text: UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark dropped), else Windows-1252, as earlier releases wrote.
QString DecodeExchangeText(const QByteArray& bytes);

// The longest line a file of containers may hold, in characters. A longer
// one is no list of containers (a name is 255 characters at most, keywords a
// few hundred) and would only take memory.
inline constexpr int kMaxExchangeLineLength = 1000000;

// Why decoded text is not a file of containers: "" when it may be one;
// otherwise a short reason for the user. Binary data (NUL or control
// characters other than tab, line ends, form feed and the old end-of-file
// mark) and lines longer than kMaxExchangeLineLength are refused.
QString ExchangeTextFault(const QString& text);

struct TextRecord {
    QString number; // as read: blanks dropped, not checked
    QString name;
    QString keywords;
};

class TextRecordReader {
public:
    // An end-of-file mark (Ctrl+Z) at the very end, as old DOS tools left
    // one, is not part of the text.
    explicit TextRecordReader(const QString& text);

    enum class Result { Record, End, ReadError };
    // The next record. End when nothing but blank lines is left; ReadError
    // when the file ends inside a record (its values are lost). Blank lines
    // between records are passed over.
    Result next(TextRecord& record);

    // Characters consumed so far and in all, for a progress display.
    qsizetype position() const { return m_pos; }
    qsizetype size() const { return m_text.size(); }

    // The error of a ReadError, in the numbers of the old file routines.
    static constexpr int kPastEndError = 62;
    static QString pastEndDescription() { return QStringLiteral("Input past end of file"); }

private:
    // Reads one value and its separator; false at the end of the text.
    bool readValue(QString& value);
    void skipBlankLines();

    QString m_text;
    qsizetype m_pos = 0;
    bool m_afterComma = false; // the last separator read was a comma
};

// One record as the export writes it, with its CR LF: number bare, name and
// keywords in double quotes with every " doubled.
QString FormatTextRecord(const QString& number, const QString& name, const QString& keywords);

// Text as the export writes it: UTF-8 without a byte-order mark.
QByteArray EncodeExchangeText(const QString& text);

} // namespace ov
