// The rich-text reader: the text it gives for each construct our pages use,
// the formats it sets, and inputs it must refuse or survive.

#include "guidance/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

using ov::ReadRtf;
using ov::RtfPlainText;

// One row of the table below. The expected text is UTF-16, so it can hold signs outside Latin-1
// whatever the source encoding. The input is a zero-ended string, so a row cannot contain a zero
// byte.
struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* text;
};

TEST(RtfReader, GivesTheTextOfEachConstruct)
{
    const TextCase cases[] = {
        {"paragraphs", R"({\rtf1\ansi One\par Two\par})", u"One\nTwo\n"},
        {"control word ends at a blank", R"({\rtf1 a\b b\b0 c})", u"abc"},
        {"escaped braces and backslash", R"({\rtf1 \{x\} \\y})", u"{x} \\y"},
        {"hex escape is Windows-1252", R"({\rtf1 caf\'e9 \'80 \'93q\'94})", u"caf\u00e9 \u20ac \u201cq\u201d"},
        {"unicode escape drops its fallback", R"({\rtf1 a\u8364?b})", u"a\u20acb"},
        {"negative unicode", R"({\rtf1 \u-3913?})", u"\uf0b7"},
        {"uc changes the fallback length", R"({\rtf1\uc2 \u233XYz})", u"\u00e9z"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600"},
        {"lone surrogate", R"({\rtf1 \u-10179?x})", u"\ufffdx"},
        {"font and colour tables are not text",
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier;}}{\colortbl;\red255\green0\blue0;}Hi})", u"Hi"},
        {"known destinations skipped",
         R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\header H}Body})", u"Body"},
        {"ignorable destination skipped", R"({\rtf1{\*\generator Writer;}{\*\unknownthing {nested} x}ok})", u"ok"},
        {"field result kept, instruction skipped", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})",
         u"link"},
        {"tab, bullet and dashes", R"({\rtf1 \bullet\tab a\emdash b\endash c})", u"\u2022\ta\u2014b\u2013c"},
        {"line feeds in the source are not text", "{\\rtf1 a\r\nb\nc}", u"abc"},
        {"backslash before a line feed is a paragraph", "{\\rtf1 a\\\nb}", u"a\nb"},
        {"non-breaking space is a blank in plain text", R"({\rtf1 a\~b})", u"a b"},
        {"unclosed groups are read to the end", R"({\rtf1 a{\b b)", u"ab"},
        {"text after the document group is ignored", R"({\rtf1 a}b{c})", u"a"},
        {"over-long control word", "{\\rtf1 \\aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1 x}", u"x"},
        {"huge parameter", R"({\rtf1\fs99999999999999999999 x\li-99999999999 y})", u"xy"},
        {"bytes above 0x7f as text", "{\\rtf1 \xe9\x85}", u"\u00e9\u2026"},
    };
    for (const TextCase& c : cases) {
        // Names the row in a failure message, as all rows share the one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RtfPlainText(QByteArray(c.rtf)), QString::fromUtf16(c.text));
    }
}

TEST(RtfReader, RefusesWhatIsNotRichText)
{
    // In turn: nothing at all, no group, a signature cut short, a wrong signature, and a right one
    // without its opening brace.
    for (const char* bad : {"", "plain text", "{\\rt", "{\\rtg1 x}", "\\rtf1 {x}"}) {
        SCOPED_TRACE(bad);
        // A fresh document and error text for each input, so a message left from the one before
        // cannot pass for this one's.
        QTextDocument doc;
        QString error;
        EXPECT_FALSE(ReadRtf(QByteArray(bad), &doc, &error));
        EXPECT_EQ(error, "The file is not in Rich Text Format.");
    }
    QTextDocument doc;
    QString error;
    // 100000 open braces: the reader has to stop at a limit of its own with an error, not go on
    // until memory or stack runs out.
    EXPECT_FALSE(ReadRtf(QByteArray("{\\rtf1 ") + QByteArray(100000, '{'), &doc, &error));
    EXPECT_EQ(error, "The file nests its groups too deeply to be read.");
    // Leading blanks before the group are tolerated.
    EXPECT_TRUE(ReadRtf(" \r\n{\\rtf1 x}", &doc, &error));
}

// Finds the first place where word occurs and gives the format of its last letter: find() leaves
// the cursor at the end of the match, and charFormat() looks at the character before the cursor.
// Since find() also matches inside longer words, "bold" must stand before "bolditalic" in the test
// text.
QTextCharFormat formatAt(const QTextDocument& doc, const QString& word)
{
    QTextCursor c = doc.find(word);
    EXPECT_FALSE(c.isNull()) << word.toStdString();
    return c.charFormat();
}

TEST(RtfReader, SetsCharacterFormatsFromGroupsAndTables)
{
    QTextDocument doc;
    // Font sizes in RTF are half points, so \fs20 is 10 pt and \fs40 is 20 pt. The colour table
    // opens with an empty entry, number 0 for the default colour, which makes \cf1 red and \cf2
    // blue.
    ASSERT_TRUE(ReadRtf(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}})"
                        R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
                        R"(\fs20 plain {\b bold {\i bolditalic}} {\ul under\ulnone} after )"
                        R"({\f1\fs40\cf2 big} \cf1 red\plain  reset})",
                        &doc));
    EXPECT_EQ(formatAt(doc, "plain").fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(doc, "plain").fontPointSize(), 10.0);
    EXPECT_EQ(formatAt(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_FALSE(formatAt(doc, "bold").fontItalic());
    EXPECT_TRUE(formatAt(doc, "bolditalic").fontItalic());
    // The inner group sets only italic; bold comes from the group around it.
    EXPECT_EQ(formatAt(doc, "bolditalic").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
    // The group's end restored the outer state.
    EXPECT_EQ(formatAt(doc, "after").fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatAt(doc, "after").fontUnderline());
    const QTextCharFormat big = formatAt(doc, "big");
    EXPECT_EQ(big.fontPointSize(), 20.0);
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(big.foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(formatAt(doc, "red").foreground().color(), QColor(255, 0, 0));
    // \plain goes back to RTF's own default of 12 pt, not to the \fs20 set at the start, and drops
    // the red as well.
    EXPECT_EQ(formatAt(doc, "reset").fontPointSize(), 12.0);
    EXPECT_NE(formatAt(doc, "reset").foreground().color(), QColor(255, 0, 0));
}

TEST(RtfReader, ParagraphsTakeIndentsAndPardResetsThem)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(R"({\rtf1 Intro\par\pard\li720\fi-360 \bullet\tab First\par Second\par)"
                        R"(\pard\qc Centred\par\pard Last})",
                        &doc));
    // Last has no \par after it and still counts as a paragraph. The ASSERT stops here if a block
    // is lacking, since the lookups below would then give invalid blocks.
    ASSERT_EQ(doc.blockCount(), 5);
    const QTextBlock intro = doc.findBlockByNumber(0);
    const QTextBlock first = doc.findBlockByNumber(1);
    const QTextBlock second = doc.findBlockByNumber(2);
    const QTextBlock centred = doc.findBlockByNumber(3);
    const QTextBlock last = doc.findBlockByNumber(4);
    EXPECT_EQ(intro.blockFormat().leftMargin(), 0);
    EXPECT_EQ(first.text(), QString::fromUtf16(u"\u2022\tFirst"));
    EXPECT_EQ(first.blockFormat().leftMargin(), 48); // 720 twips at 96 dpi
    // -360 twips are -360 / 1440 * 96 = -24 pixels, counted from the left margin: the bullet hangs
    // at 24 while the text stands at 48.
    EXPECT_EQ(first.blockFormat().textIndent(), -24);
    EXPECT_EQ(second.blockFormat().leftMargin(), 48); // kept until \pard
    EXPECT_EQ(centred.blockFormat().leftMargin(), 0);
    EXPECT_EQ(centred.blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(last.blockFormat().alignment(), Qt::AlignLeft);
}

TEST(RtfReader, SurvivesMangledInput)
{
    // Cut-offs and noise of every kind end quickly with some answer.
    const QByteArray good = R"({\rtf1{\fonttbl{\f0 A;}}{\colortbl;\red1;}\b x\'e9\u233?{\*\x y}\par})";
    // Runs from the empty input up to and including the whole one. The result is not checked,
    // because a short cut is refused and a longer one is read; what matters is that each call
    // returns.
    for (qsizetype cut = 0; cut <= good.size(); ++cut) {
        QTextDocument doc;
        ReadRtf(good.left(cut), &doc);
    }
    QByteArray noise = "{\\rtf1 ";
    quint32 seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same noise on each
        // run, so a failure can be repeated.
        seed = seed * 1103515245u + 12345u;
        static const char alphabet[] = "{}\\'*uc0123456789-abfsilpar ?\xff\x00";
        // The shift takes higher bits, because the low bits of such a generator repeat quickly.
        // The -1 leaves out the literal's closing zero but keeps the \x00 written in the alphabet,
        // so zero bytes do occur in the noise.
        noise += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    QTextDocument doc;
    ReadRtf(noise, &doc);
    SUCCEED();
}

} // namespace
