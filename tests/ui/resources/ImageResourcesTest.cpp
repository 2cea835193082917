// The program's own pictures: every name the windows use loads as the right
// kind, without regard to case, and bad requests give their messages.

#include "ui/resources/ImageResources.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <QTextDocument>

namespace {

using ov::Picture;

const QStringList& bitmapNames()
{
    // The list is built on the first call and handed out by reference, so callers may loop over it
    // freely. The names are in lower case, but not in the order QStringList::sort gives: '_' (95)
    // comes before 'a' (97), so loc_tabs.bmp sorts ahead of locatn.bmp.
    static const QStringList names = {
        "about.bmp",          "add.bmp",          "back.bmp",     "blankchk.bmp",    "browse.bmp",
        "browssm.bmp",        "cancel.bmp",       "catsm.bmp",    "close.bmp",       "confirm.bmp",
        "datelup.bmp",        "delete.bmp",       "edit.bmp",     "exit.bmp",        "export.bmp",
        "fastfind.bmp",       "find.bmp",         "findall.bmp",  "findsm.bmp",      "finish.bmp",
        "help.bmp",           "helpsm.bmp",       "import.bmp",   "locatn.bmp",      "locsm.bmp",
        "loc_actiondate.bmp", "loc_capacity.bmp", "loc_name.bmp", "loc_summary.bmp", "loc_tabs.bmp",
        "loc_type.bmp",       "loc_view.bmp",     "new.bmp",      "next.bmp",        "ok.bmp",
        "preview.bmp",        "print.bmp",        "redchk.bmp",   "splash.bmp",      "toss.bmp",
        "transfer.bmp",       "transsm.bmp",      "tutorial.bmp"};
    return names;
}

const QStringList& iconNames()
{
    static const QStringList names = {"browssm.ico",  "calendr.ico",  "catego16.ico", "categor.ico",  "findsm.ico",
                                      "import.ico",   "lighton.ico",  "locatn.ico",   "locatn16.ico", "ovicon.ico",
                                      "remind16.ico", "srchre16.ico", "transfer.ico"};
    return names;
}

// A picture that is not one flat colour: something was drawn.
bool hasDrawing(const QPixmap& pm)
{
    // The pixmap must hold at least one pixel, because the corner at (0, 0) is read without a
    // check.
    const QImage img = pm.toImage();
    const QRgb first = img.pixel(0, 0);
    // The scan stops at the first pixel that differs from the corner. A QRgb includes alpha, so an
    // opaque shape on a transparent ground counts as a drawing too.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first)
                return true;
    return false;
}

TEST(ImageResources, HoldExactlyTheNamedPictures)
{
    // The counts catch a name dropped from a list here and from the program at the same time,
    // which the comparison below would let through. With the one cursor they make 57 names.
    EXPECT_EQ(bitmapNames().size(), 43);
    EXPECT_EQ(iconNames().size(), 13);
    QStringList expected = bitmapNames() + iconNames() + QStringList{"sortcol.cur"};
    // List equality depends on order, so both sides must be sorted alike. It also makes a
    // duplicate, missing or extra name in the program fail the test.
    expected.sort();
    EXPECT_EQ(ov::imageResourceNames(), expected);
}

TEST(ImageResources, EveryNamedPictureLoadsAsItsKind)
{
    ovtest::ScopedPrompter prompter; // any message would fail the test
    for (const QString& name : bitmapNames()) {
        SCOPED_TRACE(name.toStdString());
        const Picture p = ov::LoadImageResource(name);
        // The kind is asserted before the pixmap is used, so a failed load ends the test here
        // instead of reading pixels from an empty picture.
        ASSERT_EQ(p.kind(), Picture::Kind::Bitmap);
        EXPECT_GE(p.pixmap().width(), 16);
        EXPECT_TRUE(hasDrawing(p.pixmap()));
    }
    for (const QString& name : iconNames()) {
        SCOPED_TRACE(name.toStdString());
        const Picture p = ov::LoadImageResource(name);
        ASSERT_EQ(p.kind(), Picture::Kind::Icon);
        // This comparison depends on order as well: the icon has to report 16, 32 and 48 in
        // ascending order, with no further size.
        EXPECT_EQ(p.icon().availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        // A Picture of kind Icon must also give a pixmap, not just a QIcon.
        EXPECT_TRUE(hasDrawing(p.pixmap()));
    }
    const Picture cursor = ov::LoadImageResource("sortcol.cur");
    ASSERT_EQ(cursor.kind(), Picture::Kind::Cursor);
    EXPECT_EQ(cursor.cursor().pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.cursor().hotSpot(), QPoint(1, 1));
    // Checked last, so it covers the loads of all three kinds above.
    EXPECT_EQ(prompter->count(), 0);
}

TEST(ImageResources, NamesMatchWithoutRegardToCase)
{
    ovtest::ScopedPrompter prompter;
    struct Case {
        const char* name;
        Picture::Kind kind;
    };
    for (const Case& c : {Case{"ABOUT.BMP", Picture::Kind::Bitmap}, Case{"Loc_ActionDate.Bmp", Picture::Kind::Bitmap},
                          Case{"OvIcon.ICO", Picture::Kind::Icon}, Case{"SORTCOL.cur", Picture::Kind::Cursor}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ov::LoadImageResource(c.name).kind(), c.kind);
    }
    EXPECT_EQ(ov::imageResourcePath("NEXT.bmp"), ov::imageResourcePath("next.bmp"));
    // Two empty paths would be equal too, so the comparison above proves something only together
    // with this check.
    EXPECT_FALSE(ov::imageResourcePath("next.bmp").isEmpty());
}

TEST(ImageResources, PicturesHaveTheirSizesAndGlyphsAreTransparent)
{
    const QPixmap about = ov::LoadImageResource("about.bmp").pixmap();
    EXPECT_EQ(about.size(), QSize(400, 260));
    EXPECT_EQ(ov::LoadImageResource("splash.bmp").pixmap().size(), QSize(400, 260));
    EXPECT_EQ(ov::LoadImageResource("browssm.bmp").pixmap().size(), QSize(32, 32));

    // Button glyphs keep their alpha so they sit on any button colour.
    const QImage next = ov::LoadImageResource("next.bmp").pixmap().toImage();
    // The size is asserted because the reads at (0, 0) and (8, 8) below must lie inside the image.
    ASSERT_EQ(next.size(), QSize(16, 16));
    // The corner must be fully clear and the middle fully painted. A loader that flattened the
    // glyph onto a background would give 255 in the corner.
    EXPECT_EQ(qAlpha(next.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(next.pixel(8, 8)), 255);
    // Pictures are opaque.
    EXPECT_EQ(qAlpha(about.toImage().pixel(0, 0)), 255);
}

// The colours a glyph is drawn in, by share of its painted pixels.
struct Colours {
    // Each share runs from 0 to 1. The thresholds in coloursOf exclude one another, so a pixel
    // counts for at most one colour; greys count for none, and the shares may add up to less than
    // 1.
    double green = 0, red = 0, blue = 0;
};

Colours coloursOf(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    int painted = 0, green = 0, red = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            // Pixels less than half opaque are left out of the total too, so a large clear
            // background does not dilute the shares.
            if (qAlpha(c) < 128)
                continue;
            ++painted;
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            // Each comparison adds 0 or 1. For (30, 160, 60), green passes since 160 > 70 and 160
            // > 80; (200, 40, 40) is red since 200 > 100 on both counts; (30, 90, 200) is blue
            // since 200 > 70 and 200 > 100. Plain grey (128, 128, 128) passes none.
            green += g > r + 40 && g > b + 20;
            red += r > g + 60 && r > b + 60;
            blue += b > r + 40 && b > g + 10;
        }
    // Avoids a division by zero. The zero shares still fail the table below, where each row asks
    // for some minimum above 0.
    if (painted == 0)
        return {};
    // The cast comes before the division; whole-number division would turn any share below 1 into
    // 0.
    return {double(green) / painted, double(red) / painted, double(blue) / painted};
}

// A button picture says what its name says: OK the green tick, Cancel the
// red cross, Help the blue question; a swap shows the user the opposite.
TEST(ImageResources, ButtonPicturesMeanTheirNames)
{
    // The limit of 0.02 leaves room for a few stray edge pixels: 4 of 200 painted ones. Blue has
    // no upper limit. The close picture mixes colours, so its red has a floor and a ceiling, and
    // some blue is required beside it.
    const struct {
        const char* name;
        double minGreen, maxGreen, minRed, maxRed, minBlue;
    } table[] = {
        {"ok.bmp", 0.5, 1, 0, 0.02, 0},      {"cancel.bmp", 0, 0.02, 0.5, 1, 0},
        {"help.bmp", 0, 0.02, 0, 0.02, 0.4}, {"helpsm.bmp", 0, 0.02, 0, 0.02, 0.4},
        {"next.bmp", 0, 0.02, 0, 0.02, 0.4}, {"back.bmp", 0, 0.02, 0, 0.02, 0.4},
        {"add.bmp", 0.5, 1, 0, 0.02, 0},     {"close.bmp", 0, 0.02, 0.05, 0.6, 0.1},
    };
    for (const auto& row : table) {
        const Colours c = coloursOf(ov::LoadImageResource(QString::fromLatin1(row.name)).pixmap().toImage());
        EXPECT_GE(c.green, row.minGreen) << row.name;
        EXPECT_LE(c.green, row.maxGreen) << row.name;
        EXPECT_GE(c.red, row.minRed) << row.name;
        EXPECT_LE(c.red, row.maxRed) << row.name;
        EXPECT_GE(c.blue, row.minBlue) << row.name;
    }
}

TEST(ImageResources, BadEndingGivesDebugMessageThenTriesABitmap)
{
    // The settings must be in place before the load, since the debug box appears when DebugFlag is
    // on.
    ovtest::TestProgramDir dir("[AppOptions]\r\nDebugFlag=-1\r\n");
    ovtest::ScopedPrompter prompter;
    prompter->answerAllMessages(ov::PromptAnswer::Ok);
    const Picture p = ov::LoadImageResource("about.bmx");
    EXPECT_TRUE(p.isNull());
    // Guards first() and last() below. An unknown ending gives the debug message first, and the
    // failed bitmap load then gives its own message last.
    ASSERT_GE(prompter->count(), 2);
    const ovtest::PromptRecord first = prompter->prompts().first();
    EXPECT_EQ(first.title, "Orvane Debug Message");
    EXPECT_EQ(first.text, "Invalid bitmap resource requested: about.bmx");
    EXPECT_TRUE(prompter->last().text.contains("Could not load the bitmap: about.bmx"));
    EXPECT_TRUE(dir.read("audit.txt").contains("Internal Error: Could not load the bitmap: about.bmx"));
}

TEST(ImageResources, MissingPictureGivesInternalErrorAndEmptyPicture)
{
    ovtest::TestProgramDir dir; // DebugFlag off: no debug box
    // Besides absent names, "about" shows that a missing ending is not filled in although
    // about.bmp exists, and the last name shows that a relative path does not reach a text
    // resource.
    for (const char* name : {"nosuch.bmp", "nosuch.ico", "nosuch.cur", "about", "../text/GETTING_STARTED_RTF"}) {
        SCOPED_TRACE(name);
        // A new prompter for each name starts the count at zero, so exactly one message per
        // request can be checked.
        ovtest::ScopedPrompter prompter;
        prompter->expectMessage();
        const Picture p = ov::LoadImageResource(name);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(p.pixmap().isNull());
        ASSERT_EQ(prompter->count(), 1);
        EXPECT_TRUE(prompter->last().title.startsWith("Internal Error"));
        EXPECT_TRUE(prompter->last().text.contains(QStringLiteral("Could not load the bitmap: ") + name));
    }
}

TEST(ImageResources, GettingStartedPageIsPlainAsciiRtf)
{
    const QByteArray raw = ov::LoadTextResource("getting_started_rtf");
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_EQ(raw, ov::LoadTextResource("GETTING_STARTED_RTF"));
    // The cast to uchar matters: where char is signed, bytes from 0x80 up are negative and would
    // pass a plain comparison with 0x80.
    for (char c : raw)
        ASSERT_TRUE(uchar(c) < 0x80) << "one character per byte needs plain ASCII";
    const QString text = ov::GetGettingStartedText();
    // Equal sizes mean that each byte became one character, with nothing dropped or added in the
    // conversion.
    EXPECT_EQ(text.size(), raw.size());
    EXPECT_TRUE(text.startsWith("{\\rtf1"));
    for (const char* word : {"Welcome to Orvane", "Location", "Folder", "Item", "Action date"})
        EXPECT_TRUE(text.contains(word)) << word;
    EXPECT_TRUE(ov::LoadTextResource("NO_SUCH_TEXT").isEmpty());
}

} // namespace
