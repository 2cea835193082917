// The resource library ovres: loaded with QLibrary from the program folder,
// it yields every wizard step picture; DrawLibraryBitmap stretches them by
// twips.

#include "platform/ProgramDir.h"
#include "ui/resources/LibraryBitmap.h"
#include "ui/resources/OvresAbi.h"
#include "ui/resources/ResourceLibrary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLibrary>
#include <QTemporaryDir>

namespace {

// The library is found in the program folder; point that at the build's.
class ProgramFolder : public ::testing::Environment {
public:
    // Runs before the first test, so load() without a path finds the library. TearDown sets the
    // folder back to an empty string after the last test.
    void SetUp() override { ov::setProgramDir(QStringLiteral(OV_OVRES_DIR)); }
    void TearDown() override { ov::setProgramDir(QString()); }
};

// The initializer registers the environment before main runs. GoogleTest takes ownership of the
// object, so it must not be deleted here; the variable exists just to make the call happen.
[[maybe_unused]] ::testing::Environment* const programFolder = ::testing::AddGlobalTestEnvironment(new ProgramFolder);

// The step pictures the item, location, transfer and report wizards ask for.
const QStringList& wizardNames()
{
    // The spelling matters, capitals included: the test below looks these names up in names() with
    // QStringList::contains, which regards case, while bitmap() must accept any case.
    static const QStringList names = {"ni_name.bmp",     "ni_keyword.bmp",     "ni_category.bmp",  "ni_actiondate.bmp",
                                      "loc_name.bmp",    "loc_actiondate.bmp", "loc_capacity.bmp", "loc_tabs.bmp",
                                      "tr_type.bmp",     "tr_location.bmp",    "tr_confirm.bmp",   "FI_location.bmp",
                                      "FI_category.bmp", "IL_actiondate.bmp",  "FI_irange.bmp",    "FI_sort.bmp",
                                      "FI_empty.bmp",    "IL_location.bmp",    "IL_category.bmp",  "IL_irange.bmp",
                                      "IL_sort.bmp",     "IL_empty.bmp",       "RW_location.bmp",  "RW_actiondate.bmp",
                                      "RW_irange.bmp",   "RW_sort.bmp",        "RW_empty.bmp",     "LA_location.bmp",
                                      "LA_size.bmp",     "LA_field.bmp",       "LA_hmany.bmp"};
    return names;
}

TEST(ResourceLibrary, LoadsFromTheProgramFolderAndYieldsEveryWizardPicture)
{
    ov::ResourceLibrary lib;
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString() << " at "
                            << ov::ResourceLibrary::defaultPath().toStdString();
    EXPECT_TRUE(lib.isLoaded());
    for (const QString& name : wizardNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(lib.names().contains(name));
        const QPixmap upper = lib.bitmap(name.toUpper());
        const QPixmap lower = lib.bitmap(name.toLower());
        // Asserted before the comparison below, because two null pictures would compare as equal.
        ASSERT_FALSE(upper.isNull());
        EXPECT_EQ(upper.size(), QSize(160, 240));
        EXPECT_EQ(upper.toImage(), lower.toImage());
    }
    EXPECT_TRUE(lib.bitmap("nosuch.bmp").isNull());
    EXPECT_TRUE(lib.data("").isEmpty());
}

TEST(ResourceLibrary, PicturesAreFoundByNumberToo)
{
    ov::ResourceLibrary lib;
    ASSERT_TRUE(lib.load());
    // The first picture has number 101; numbers follow the library's order.
    const QStringList names = lib.names();
    ASSERT_FALSE(names.isEmpty());
    // With three pictures the valid numbers would be 101, 102 and 103, so 100 and 104 must give
    // nothing. The two checks after the loop test those neighbours at both ends.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(lib.data(101 + i), lib.data(names[i])) << names[i].toStdString();
    EXPECT_TRUE(lib.data(100).isEmpty());
    EXPECT_TRUE(lib.data(101 + int(names.size())).isEmpty());
}

TEST(ResourceLibrary, UnloadForgetsThePictures)
{
    ov::ResourceLibrary lib;
    ASSERT_TRUE(lib.load());
    // Fetched before the unload and used twice afterwards: to show that the bytes outlive the
    // library, and to compare with what a second load gives.
    const QByteArray before = lib.data("ni_name.bmp");
    lib.unload();
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_TRUE(lib.bitmap("ni_name.bmp").isNull());
    QImage target(10, 10, QImage::Format_RGB32);
    // Drawing from an unloaded library must report failure through its return value, just as an
    // unknown name does.
    EXPECT_FALSE(ov::DrawLibraryBitmap(lib, "ni_name.bmp", &target, 150, 150));
    // Data handed out before stays valid: it is a copy.
    EXPECT_FALSE(QPixmap::fromImage(QImage::fromData(before)).isNull());
    ASSERT_TRUE(lib.load()); // a wizard opened again
    EXPECT_EQ(lib.data("ni_name.bmp"), before);
}

TEST(ResourceLibrary, RefusesMissingAndForeignFiles)
{
    QTemporaryDir dir;
    // One object goes through all the loads below, so each failure must also leave it fit for the
    // next attempt.
    ov::ResourceLibrary lib;
    EXPECT_FALSE(lib.load(dir.filePath("ovres")));
    EXPECT_FALSE(lib.errorString().isEmpty());
    QFile junk(dir.filePath("ovres.so"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a library");
    // Closing flushes the text to disk, so the loader meets a file with content rather than an
    // empty one.
    junk.close();
    EXPECT_FALSE(lib.load(dir.filePath("ovres.so")));
    EXPECT_FALSE(lib.isLoaded());
    EXPECT_TRUE(lib.bitmap("ni_name.bmp").isNull());
    // A library of another interface version.
    EXPECT_FALSE(lib.load(QStringLiteral(OV_WRONG_ABI_LIBRARY)));
    // The message is checked as well as the result, to show that the version check refused the
    // library and not some other failure to open it.
    EXPECT_TRUE(lib.errorString().contains("interface version")) << lib.errorString().toStdString();
    EXPECT_FALSE(lib.isLoaded());
    // A failed load leaves no library behind, even when one was loaded before.
    ASSERT_TRUE(lib.load());
    // The load just before succeeded, so isLoaded() would stay true here if a failed load kept the
    // earlier library.
    EXPECT_FALSE(lib.load(dir.filePath("ovres")));
    EXPECT_FALSE(lib.isLoaded());
}

TEST(ResourceLibrary, CInterfaceRejectsNullArguments)
{
    // QLibrary is used directly, so the calls reach the exported C functions without
    // ResourceLibrary in between.
    QLibrary raw(ov::ResourceLibrary::defaultPath());
    ASSERT_TRUE(raw.load()) << raw.errorString().toStdString();
    using Find = int (*)(const char*, const unsigned char**, int*);
    using FindId = int (*)(int, const unsigned char**, int*);
    using Name = const char* (*)(int);
    // A resolved C symbol carries no type, so the compiler cannot check these casts. The aliases
    // above must be changed together with the functions' declarations.
    auto find = reinterpret_cast<Find>(raw.resolve(OVRES_SYM_FIND));
    auto findId = reinterpret_cast<FindId>(raw.resolve(OVRES_SYM_FIND_ID));
    auto name = reinterpret_cast<Name>(raw.resolve(OVRES_SYM_NAME));
    // resolve() gives null for a symbol it cannot find, and calling through that would crash the
    // test program.
    ASSERT_TRUE(find && findId && name);
    const unsigned char* data = nullptr;
    // The value -1 is a marker: the failed calls below must leave it untouched. It has to be
    // checked before the successful call, which overwrites it.
    int size = -1;
    EXPECT_EQ(find(nullptr, &data, &size), 0);
    EXPECT_EQ(find("ni_name.bmp", nullptr, &size), 0);
    EXPECT_EQ(findId(101, &data, nullptr), 0);
    // One character short here and one too many in the next call: a name must match as a whole,
    // not as a prefix.
    EXPECT_EQ(find("ni_name.bm", &data, &size), 0);
    EXPECT_EQ(find("ni_name.bmpx", &data, &size), 0);
    EXPECT_EQ(size, -1);
    EXPECT_EQ(find("NI_NAME.BMP", &data, &size), 1);
    EXPECT_GT(size, 0);
    EXPECT_EQ(name(-1), nullptr);
    raw.unload();
}

// The target is filled with a colour the pictures never use, so what was
// painted shows.
QImage blankTarget(int dpi)
{
    // Larger than the largest expected result, 160 or 144 by 288 pixels, so no stretched picture
    // is cut off at the edge.
    QImage img(600, 600, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 3));
    // QImage keeps its resolution in dots per metre. For 96 dpi, 96 / 0.0254 = 3779.5 is rounded
    // to 3780, which converts back to 96.01 and reads as 96 dpi.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

QSize paintedSize(const QImage& img)
{
    // Must be the same colour as the fill in blankTarget, or the whole image would count as
    // painted.
    const QRgb blank = qRgb(1, 2, 3);
    int w = 0, h = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != blank) {
                // Adding 1 turns the last painted column into a width: column 95 gives 96. The
                // extent is measured from the top left corner, so a picture drawn away from (0, 0)
                // would give too large a size.
                w = std::max(w, x + 1);
                h = std::max(h, y + 1);
            }
    return {w, h};
}

TEST(DrawLibraryBitmap, StretchesToTwipsAtTheTargetsDpi)
{
    ov::ResourceLibrary lib;
    ASSERT_TRUE(lib.load());
    struct Case {
        int dpi, widthTwips, heightTwips;
        QSize pixels;
    };
    // There are 1440 twips to an inch, so pixels = twips * dpi / 1440: 2400 * 96 / 1440 = 160, and
    // 1000 * 120 / 1440 = 83.3. In the last row the zero width alone brings back the picture's own
    // size; the height of 1000 is ignored.
    const Case cases[] = {
        {96, 1440, 720, {96, 48}}, // an inch by half an inch
        {96, 2400, 3600, {160, 240}}, // the picture's own size
        {144, 1440, 2880, {144, 288}}, {120, 1000, 1000, {83, 83}}, // 83.3 pixels, rounded
        {96, 0, 1000, {160, 240}}, // no size: drawn as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, " << c.widthTwips << " x " << c.heightTwips);
        // A new target for each case, since paint left from a larger picture would hide a smaller
        // one.
        QImage target = blankTarget(c.dpi);
        // Confirms that the rounded dots per metre give back the intended dpi, on which the
        // expected pixels rest.
        ASSERT_EQ(target.logicalDpiX(), c.dpi);
        ASSERT_TRUE(ov::DrawLibraryBitmap(lib, "ni_name.bmp", &target, c.widthTwips, c.heightTwips));
        EXPECT_EQ(paintedSize(target), c.pixels);
    }
    QImage byNumber = blankTarget(96);
    ASSERT_TRUE(ov::DrawLibraryBitmap(lib, 101, &byNumber, 1440, 1440));
    // The picture is 160 by 240, so a square result shows that both sides are stretched
    // independently and the proportions are not kept.
    EXPECT_EQ(paintedSize(byNumber), QSize(96, 96));
    EXPECT_FALSE(ov::DrawLibraryBitmap(lib, "nosuch.bmp", &byNumber, 1440, 1440));
    EXPECT_FALSE(ov::DrawLibraryBitmap(lib, "ni_name.bmp", nullptr, 1440, 1440));
}

TEST(DrawLibraryBitmap, TwipsToPixels)
{
    EXPECT_EQ(ov::twipsToPixels(1440, 96), 96);
    EXPECT_EQ(ov::twipsToPixels(15, 96), 1);
    // At 96 dpi a pixel is 15 twips. 7 / 15 = 0.47 rounds down to 0 and 8 / 15 = 0.53 rounds up to
    // 1, so the conversion rounds to nearest rather than cutting off.
    EXPECT_EQ(ov::twipsToPixels(7, 96), 0);
    EXPECT_EQ(ov::twipsToPixels(8, 96), 1);
    EXPECT_EQ(ov::twipsToPixels(-1440, 96), -96);
    EXPECT_EQ(ov::twipsToPixels(1440, 192), 192);
}

} // namespace
