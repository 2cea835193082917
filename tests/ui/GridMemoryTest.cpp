#include "common/SettingsTestSupport.h"

#include "ui/GridMemory.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QStandardItemModel>
#include <QTableView>

using namespace ov;
using ovtest::writeBytes;

namespace {

class GridMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setIniFilePath(d.ini());
        // The labels double as parts of the settings keys: column 1 is stored under "Width_Item
        // Name".
        model.setHorizontalHeaderLabels({"Status", "Item Name", "Keywords", "Category"});
        model.setRowCount(3);
    }
    void TearDown() override { setIniFilePath(QString()); }
    QString ini(const char* section, const char* key) { return ReadIni(section, key); }

    // A fresh grid as designed: every column 100 pixels wide.
    std::unique_ptr<QTableView> grid()
    {
        auto view = std::make_unique<QTableView>();
        // setModel does not take ownership; the fixture's model outlives the views, which are
        // locals of the tests.
        view->setModel(&model);
        for (int c = 0; c < model.columnCount(); ++c)
            view->setColumnWidth(c, 100);
        return view;
    }

    ovtest::IniDir d;
    QStandardItemModel model;
};

} // namespace

TEST_F(GridMemoryTest, ColumnNarrowedToZeroIsHiddenNextTimeAndLastColumnNeverStored)
{
    {
        auto view = grid();
        view->setColumnWidth(1, 180);
        view->setColumnWidth(2, 0); // the user drags Keywords shut
        view->setColumnWidth(3, 250);
        for (int c = 0; c < model.columnCount(); ++c)
            SaveGridColumn(view.get(), c, "BrowserColumns");
    }
    EXPECT_EQ(ini("BrowserColumns", "Width_Status"), formatSingle(pixelsToTwipsX(100)));
    EXPECT_EQ(ini("BrowserColumns", "Visible_Status"), "1");
    EXPECT_EQ(ini("BrowserColumns", "Width_Item Name"), formatSingle(pixelsToTwipsX(180)));
    EXPECT_EQ(ini("BrowserColumns", "Width_Keywords"), "0");
    EXPECT_EQ(ini("BrowserColumns", "Visible_Keywords"), "0");
    EXPECT_EQ(ini("BrowserColumns", "Width_Category"), "");
    EXPECT_EQ(ini("BrowserColumns", "Visible_Category"), "");

    auto view = grid();
    RestoreGridColumns(view.get(), "BrowserColumns");
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_EQ(view->columnWidth(1), 180);
    EXPECT_TRUE(view->isColumnHidden(2));
    EXPECT_EQ(view->columnWidth(3), 100);
}

TEST_F(GridMemoryTest, OnlyNumericWidthsAreApplied)
{
    auto view = grid();
    view->setColumnHidden(1, true);
    writeBytes(d.ini(), "[LocListColumns]\nwidth_status=abc\nWIDTH_ITEM NAME=3000\nWidth_Keywords=\n"
                        "Visible_Category=0\n");
    RestoreGridColumns(view.get(), "LocListColumns");
    EXPECT_EQ(view->columnWidth(0), 100);
    EXPECT_FALSE(view->isColumnHidden(1)); // a width shows a hidden column
    EXPECT_EQ(view->columnWidth(1), twipsToPixelsX(3000));
    EXPECT_EQ(view->columnWidth(2), 100);
    EXPECT_FALSE(view->isColumnHidden(3)); // Visible_ keys are not read
}

TEST_F(GridMemoryTest, BrowserAndTransfersLayoutsTakeTheirRowHeights)
{
    writeBytes(d.ini(), "[Rows]\nBrowserHeight=" + formatSingle(pixelsToTwipsY(33)).toLatin1()
                            + "\n"
                              "[Browser]\nRowHeight="
                            + formatSingle(pixelsToTwipsY(50)).toLatin1()
                            + "\n"
                              "[BrowserColumns]\nWidth_Keywords=0\n"
                              "[Transfers]\nRowHeight="
                            + formatSingle(pixelsToTwipsY(27)).toLatin1()
                            + "\n"
                              "[TransfersColumns]\nWidth_Status="
                            + formatSingle(pixelsToTwipsX(60)).toLatin1() + "\n");
    auto browser = grid();
    RestoreBrowserGridLayout(browser.get());
    EXPECT_EQ(browser->verticalHeader()->defaultSectionSize(), 33);
    EXPECT_EQ(browser->rowHeight(0), 33);
    EXPECT_TRUE(browser->isColumnHidden(2));
    EXPECT_EQ(browser->columnWidth(0), 100);

    auto transfers = grid();
    RestoreTransfersGridLayout(transfers.get());
    EXPECT_EQ(transfers->rowHeight(2), 27);
    EXPECT_EQ(transfers->columnWidth(0), 60);
    EXPECT_FALSE(transfers->isColumnHidden(2));

    WriteIni("Rows", "BrowserHeight", "tall");
    auto plain = grid();
    const int designed = plain->rowHeight(0);
    RestoreBrowserGridLayout(plain.get());
    EXPECT_EQ(plain->rowHeight(0), designed);
}

TEST_F(GridMemoryTest, TabBackColorIsDarkOnlyForDark)
{
    const QPalette pal = QGuiApplication::palette();
    // Blanks around the word are dropped but case counts: "dark " gives the dark colour, while
    // "Dark" gives the button colour, as do "light" and an empty value.
    for (const char* v : {"", "light", "Dark", "dark "}) {
        WriteIni("TabColor", "BackTabs", v);
        const bool dark = QString(v).trimmed() == "dark";
        EXPECT_EQ(TabBackColor(), pal.color(dark ? QPalette::Dark : QPalette::Button)) << v;
    }
    WriteIni("TabColor", "BackTabs", "dark");
    EXPECT_EQ(TabBackColor(), pal.color(QPalette::Dark));
}
