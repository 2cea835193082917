// The reader and writer of the text file of containers, on their own.

#include "ExchangeFixture.h"
#include "exchange/core/TextFormat.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every record of the text as "number|name|keywords", a read error as "!".
QStringList readAll(const QString& text)
{
    ov::TextRecordReader reader(text);
    ov::TextRecord r;
    QStringList out;
    for (;;) {
        const auto result = reader.next(r);
        if (result == ov::TextRecordReader::Result::End)
            break;
        if (result == ov::TextRecordReader::Result::ReadError) {
            out << QStringLiteral("!");
            break;
        }
        out << r.number + QLatin1Char('|') + r.name + QLatin1Char('|') + r.keywords;
    }
    return out;
}

} // namespace

TEST(TextFormat, ReaderTakesTheValuesOfEveryKindOfRecord)
{
    struct Case {
        const char* text;
        QStringList records;
    } cases[] = {
        // As the export writes it, with each kind of line end; the last line
        // without one is still a record.
        {"1,\"\",\"\"\r\n2,\"Taxes 1997\",\"irs, receipts\"\r\n", {"1||", "2|Taxes 1997|irs, receipts"}},
        {"1,\"a\",\"b\"\n2,\"c\",\"d\"", {"1|a|b", "2|c|d"}},
        {"1,\"a\",\"b\"\r2,\"c\",\"d\"\r", {"1|a|b", "2|c|d"}},
        // Doubled quotes are one quote; a quoted value holds commas and line ends.
        {"3,\"The \"\"big\"\" one\",\"\"\"\"\r\n", {"3|The \"big\" one|\""}},
        {"4,\"two\r\nlines, here\",\"x\"\r\n", {"4|two\r\nlines, here|x"}},
        // Unquoted values lose the blanks around them; a single quote is a letter.
        {"  5 ,  Bob's box  ,\tkw \r\n", {"5|Bob's box|kw"}},
        // Blank lines between records are passed over; a trailing comma is an empty value.
        {"\r\n\r\n6,a,\r\n   \r\n7,b,c", {"6|a|", "7|b|c"}},
        // Values run on across line ends: a record is three values.
        {"8\r\nname\r\nkeys\r\n", {"8|name|keys"}},
        // The file ends inside a record.
        {"9,\"a\",\"b\"\r\n10,\"cut", {"9|a|b", "!"}},
        {"11", {"!"}},
        // An unclosed quote runs to the end of the file.
        {"12,\"a\",\"open,x", {"12|a|open,x"}},
        // What follows a closing quote up to the separator is dropped.
        {"13,\"a\"b,\"c\"d\r\n", {"13|a|c"}},
        {"", {}},
        {"1,a,b\r\n\x1a", {"1|a|b"}},
        {"\r\n  \n", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(QString::fromUtf8(c.text)), c.records) << c.text;
}

TEST(TextFormat, WriterDoublesQuotesAndReadsBackTheSameValues)
{
    EXPECT_EQ(ov::FormatTextRecord(QStringLiteral("1"), QString(), QString()), QStringLiteral("1,\"\",\"\"\r\n"));
    EXPECT_EQ(ov::FormatTextRecord(QStringLiteral("2"), QStringLiteral("Taxes 1997"), QStringLiteral("irs, receipts")),
              QStringLiteral("2,\"Taxes 1997\",\"irs, receipts\"\r\n"));
    EXPECT_EQ(ov::FormatTextRecord(QStringLiteral("7"), QStringLiteral("A \"quoted\" name"), QStringLiteral("\"")),
              QStringLiteral("7,\"A \"\"quoted\"\" name\",\"\"\"\"\r\n"));

    const QStringList names = {
        QStringLiteral("\""),          QStringLiteral("\"\""),           QStringLiteral("a,\"b\",c"),
        QStringLiteral("line\r\nend"), QStringLiteral("O'Neil's \"x\""), QStringLiteral("Müller – 😀"),
        QStringLiteral(" padded ")};
    QString text;
    for (int i = 0; i < names.size(); ++i)
        text += ov::FormatTextRecord(QString::number(i + 1), names[i], names[names.size() - 1 - i]);
    QStringList expected;
    for (int i = 0; i < names.size(); ++i)
        expected << QString::number(i + 1) + QLatin1Char('|') + names[i] + QLatin1Char('|')
                        + names[names.size() - 1 - i];
    EXPECT_EQ(readAll(text), expected);
}

TEST(TextFormat, DecodesUtf8WithOrWithoutAMarkElseWindows1252)
{
    const QString word = QStringLiteral("Café “Ärger” €5");
    EXPECT_EQ(ov::DecodeExchangeText(word.toUtf8()), word);
    EXPECT_EQ(ov::DecodeExchangeText("\xEF\xBB\xBF" + word.toUtf8()), word);
    // The same text as an earlier release wrote it.
    EXPECT_EQ(ov::DecodeExchangeText("Caf\xE9 \x93\xC4rger\x94 \x80"
                                     "5"),
              word);
    // One stray byte is enough to make the file Windows-1252 throughout.
    EXPECT_EQ(ov::DecodeExchangeText("\xC3\xA9 and \xE9"), QStringLiteral("Ã© and é"));
    EXPECT_EQ(ov::EncodeExchangeText(word), word.toUtf8());
    EXPECT_FALSE(ov::EncodeExchangeText(word).startsWith("\xEF\xBB\xBF"));
}

TEST(TextFormat, RefusesBinaryDataAndEndlessLines)
{
    EXPECT_EQ(ov::ExchangeTextFault(QStringLiteral("1,\"a\tb\",\"c\"\r\n\f\x1a")), QString());
    EXPECT_EQ(ov::ExchangeTextFault(QString::fromLatin1("1,\"a\0b\",\"\"", 11)),
              QStringLiteral("it holds binary data"));
    EXPECT_EQ(ov::ExchangeTextFault(QStringLiteral("1,\x01,x")), QStringLiteral("it holds binary data"));
    const QString longest(ov::kMaxExchangeLineLength, QLatin1Char('x'));
    EXPECT_EQ(ov::ExchangeTextFault(longest + QStringLiteral("\r\n") + longest), QString());
    EXPECT_TRUE(ov::ExchangeTextFault(QStringLiteral("1\r\n") + longest + QLatin1Char('x'))
                    .contains(QStringLiteral("a line of more than")));
}
