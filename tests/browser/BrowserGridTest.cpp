// The browser grid: filing by typing, the refusals of in-place editing, new
// categories, sorting by heading and Shift ranges.

#include "BrowserFixture.h"
#include "support/HeadingDrag.h"

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "ui/grid/GridView.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "common/Messages.h"
#include "common/Settings.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <functional>

namespace browsertest {
namespace {

// Starts with location Drawer, whose containers 1 to 4 are rows 0 to 3: 1 and 4 are open, 2 holds
// Insurance and 3 holds Moving, which has status 2. The row numbers in the tests rest on this
// layout.
class BrowserGridTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        // Set before the browser opens, so that its first population already lists the open
        // containers.
        setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
        loc = makeLocation(QStringLiteral("Drawer"), 4, QStringLiteral("1 month"));
        filedID = fileItem(loc, 2, QStringLiteral("Insurance"), QStringLiteral("car"));
        fileItem(loc, 3, QStringLiteral("Moving"), QString(), 0, QVariant(), 2); // leaving in a transfer
        b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Drawer"));
        ASSERT_TRUE(b);
        b->Grid1->view()->setFocus();
    }
    // Gives the widget that takes the typing: the line edit inside a drop-down's combo box, or
    // else the cell's editor itself. It is null while no cell is being edited.
    QWidget* editor() const
    {
        QWidget* e = static_cast<ov::GridView*>(b->Grid1->view())->activeEditor();
        if (auto* combo = qobject_cast<QComboBox*>(e))
            return combo->lineEdit();
        return e;
    }
    // Types into the current cell and ends with Enter.
    void type(const QString& text)
    {
        // F2 opens the editor with the cell's present text, which is cleared so that the new text
        // replaces it. The editor is looked up again for each step. If the grid refuses the text
        // the editor stays open, and the caller has to press Escape before going on.
        QTest::keyClick(b->Grid1->view(), Qt::Key_F2);
        ASSERT_TRUE(editor());
        static_cast<QLineEdit*>(editor())->clear();
        QTest::keyClicks(editor(), text);
        QTest::keyClick(editor(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    void clickHeading(int column)
    {
        QHeaderView* heads = b->Grid1->view()->horizontalHeader();
        // Five pixels inside the section's left edge, so the click lands on this heading and not
        // on the border it shares with its neighbour.
        QTest::mouseClick(heads->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(heads->sectionViewportPosition(column) + 5, heads->height() / 2));
    }

    int loc = 0;
    int filedID = 0;
    ov::frmBrowser* b = nullptr;
};

TEST_F(BrowserGridTest, TypingANameIntoAnOpenContainerFilesAnItemThere)
{
    // Two filed and two open containers make four rows; with open containers hidden there would be
    // two.
    ASSERT_EQ(b->Grid1->rowCount(), 4);
    ASSERT_TRUE(b->Grid1->setCurrentCell(0, ov::ColItemName));
    EXPECT_EQ(ov::StatusText(), ov::LoadText(9003));
    type(QStringLiteral("Lease"));
    // Read without leaving the row first: naming an item in an open container stores it at once,
    // while the later keyword edit is checked after a move to another row.
    EXPECT_EQ(field(loc, 1, QStringLiteral("ItemName")).toString(), QStringLiteral("Lease"));
    EXPECT_EQ(field(loc, 1, QStringLiteral("Status")).toInt(), 1);
    // The fixed clock stands at 12/21/2026 and Drawer was made with "1 month", which gives
    // 1/21/2027.
    EXPECT_EQ(field(loc, 1, QStringLiteral("ActionDate")).toDateTime().date(), QDate(2027, 1, 21));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("UseOpenContainer")});
    EXPECT_EQ(b->Grid1->cellText(0, ov::ColStatus), QStringLiteral("In Use"));
    EXPECT_EQ(b->Grid1->col(), ov::ColKeywords); // Enter moved on like Tab

    // Editing a filed item plays the other sound and is written with the row.
    sounds.clear();
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColKeywords));
    type(QStringLiteral("car, house"));
    // Moving to another row is what writes the changed keywords to the database.
    b->Grid1->setRow(0);
    EXPECT_EQ(field(loc, 2, QStringLiteral("Keywords")).toString(), QStringLiteral("car, house"));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("UpdateField")});
}

TEST_F(BrowserGridTest, EditsThatAreRefused)
{
    // A pending transfer cannot be edited.
    ASSERT_TRUE(b->Grid1->setCurrentCell(2, ov::ColItemName));
    // The answer has to be scripted before the key is sent, because the message comes up while the
    // key is being handled.
    prompts->expectMessage();
    QTest::keyClick(b->Grid1->view(), Qt::Key_F2);
    EXPECT_EQ(prompts->last().text, ov::LoadText(10021));
    EXPECT_FALSE(b->Grid1->isEditing());
    // In an open container the item name comes first.
    ASSERT_TRUE(b->Grid1->setCurrentCell(0, ov::ColKeywords));
    prompts->expectMessage();
    // Typing a character is the other way to begin an edit besides F2, and it has to meet the same
    // refusal.
    QTest::keyClicks(b->Grid1->view(), QStringLiteral("k"));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("You must enter an item name before editing the other fields for an item."));
    EXPECT_FALSE(b->Grid1->isEditing());
    // Locked columns and a blank name.
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColStatus));
    // No message is scripted here: a locked column ignores the key silently.
    QTest::keyClicks(b->Grid1->view(), QStringLiteral("x"));
    EXPECT_FALSE(b->Grid1->isEditing());
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColItemName));
    prompts->expectMessage();
    // Spaces alone count as blank. The editor stays open after the message, so Escape is needed to
    // bring the old name back.
    type(QStringLiteral("   "));
    EXPECT_EQ(prompts->last().text, QStringLiteral("The Item Name field cannot be left blank.  Please enter an Item "
                                                   "Name for the current item."));
    EXPECT_TRUE(b->Grid1->isEditing());
    QTest::keyClick(editor(), Qt::Key_Escape);
    // A date that is none, then a past date kept after No.
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColActionDate));
    prompts->expectMessage();
    type(QStringLiteral("13/45/26"));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The Action Date field must contain a valid date field, or be blank."));
    QTest::keyClick(editor(), Qt::Key_Escape);
    // The message asks whether to enter a different date, so No means that the typed one is kept.
    prompts->expectMessage(ov::PromptAnswer::No);
    type(QStringLiteral("12/1/26"));
    EXPECT_EQ(prompts->last().text, QStringLiteral("You tried to enter an action date, 12/1/26, that is before "
                                                   "today's date (12/21/26).  Do you want to enter a different date?"));
    // Writes the row without leaving it, so the fields can be read back from the database.
    b->Grid1->updateRow();
    EXPECT_EQ(field(loc, 2, QStringLiteral("ActionDate")).toDateTime().date(), QDate(2026, 12, 1));
    // The blank name given up with Escape was not stored, and the transfer in container 3 kept its
    // status.
    EXPECT_EQ(field(loc, 2, QStringLiteral("ItemName")).toString(), QStringLiteral("Insurance"));
    EXPECT_EQ(field(loc, 3, QStringLiteral("Status")).toInt(), 2);
}

TEST_F(BrowserGridTest, TheActionDateButtonOpensTheDatePicker)
{
    // In an open container the name comes first.
    ASSERT_TRUE(b->Grid1->setCurrentCell(0, ov::ColActionDate));
    prompts->expectMessage();
    b->Grid1->clickCellButton(ov::ColActionDate);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("You must enter an item name before editing the other fields for an item."));
    // A filed item takes the picked date; a cancelled pick changes nothing.
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColActionDate));
    prompts->expectDate(QVariant(QDate(2027, 3, 5)));
    b->Grid1->clickCellButton(ov::ColActionDate);
    // Insurance was filed without an action date, so the picker is given none to start from.
    EXPECT_TRUE(prompts->last().initialDate.isNull());
    b->Grid1->updateRow();
    EXPECT_EQ(field(loc, 2, QStringLiteral("ActionDate")).toDateTime().date(), QDate(2027, 3, 5));
    // An empty QVariant plays the cancelled pick. The picker is now offered the date chosen
    // before, as the text the grid shows.
    prompts->expectDate(QVariant());
    b->Grid1->clickCellButton(ov::ColActionDate);
    EXPECT_EQ(prompts->last().initialDate.toString(), QStringLiteral("3/5/27"));
    // A cancelled pick must not even mark the row as changed, or leaving it would write it again.
    EXPECT_FALSE(b->Grid1->dataChanged());
    EXPECT_EQ(b->Grid1->cellText(1, ov::ColActionDate), QStringLiteral("3/5/27"));
}

TEST_F(BrowserGridTest, ANewCategoryTypedInTheGridIsAddedAfterYes)
{
    ASSERT_TRUE(b->Grid1->setCurrentCell(1, ov::ColCategory));
    // The apostrophe is refused before any question about adding the category, so the table is
    // still empty afterwards.
    prompts->expectMessage();
    type(QStringLiteral("Bob's"));
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("Apostrophes (') and Quotes (\") cannot be used in Category names."));
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Categories")), 0);

    prompts->expectMessage(ov::PromptAnswer::Yes);
    type(QStringLiteral("Medical"));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Do you want to add 'Medical' as a new category?"));
    // The item stores the category's CatID while the cell goes on showing its name; both are
    // checked below.
    b->Grid1->updateRow();
    const int medical = scalar(QStringLiteral("SELECT CatID FROM Categories WHERE CatName='Medical'"));
    // scalar gives -1 when the category was not added, which stops the test here.
    ASSERT_GT(medical, 0);
    EXPECT_EQ(field(loc, 2, QStringLiteral("CatID")).toInt(), medical);
    EXPECT_EQ(b->Grid1->cellText(1, ov::ColCategory), QStringLiteral("Medical"));
}

// The direction turns with each click even when the second one is on another heading: Item Name
// sorts ascending, then Keywords descending.
TEST_F(BrowserGridTest, TwoHeadingClicksSortAscendingThenDescending)
{
    clickHeading(ov::ColItemName);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField1")), QStringLiteral("[ItemName]"));
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderDir1")), QStringLiteral("ASC"));
    // The opening bracket sorts before letters, so an open container comes ahead of Insurance and
    // Moving.
    EXPECT_EQ(b->Grid1->cellText(0, ov::ColItemName), QStringLiteral("(open)"));
    clickHeading(ov::ColKeywords);
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField1")),
              QStringLiteral("Left(Keywords, 100)"));
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderDir1")), QStringLiteral("DESC"));
    // The container number is the second key and stays ascending; it settles the order of rows
    // whose keywords are equal.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("OrderField2")), QStringLiteral("NumItemID"));
    EXPECT_TRUE(ov::browserQuery().SQLStatement.trimmed().endsWith(
        QStringLiteral("ORDER BY Left(Keywords, 100) DESC, NumItemID ASC")));
    // Insurance is the one item with keywords ("car"), so descending order brings it to the top.
    EXPECT_EQ(b->Grid1->cellText(0, ov::ColItemName), QStringLiteral("Insurance"));
    const QFont marked =
        b->Grid1->view()->model()->headerData(ov::ColKeywords, Qt::Horizontal, Qt::FontRole).value<QFont>();
    EXPECT_TRUE(marked.bold() && marked.underline());
    // The order is kept for the next population.
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    EXPECT_EQ(b->Grid1->cellText(0, ov::ColItemName), QStringLiteral("Insurance"));
}

// The grid reads a location in container order from an index instead of
// sorting it by the Location column's text: the rows must be the same, in the
// same order, as the browser query's own statement gives, for both directions
// of the Location heading and with open containers shown or hidden.
TEST_F(BrowserGridTest, ALocationListsItsContainersInTheOrderOfItsOwnStatement)
{
    // Twelve containers reach two digits, where plain text order would put 10 before 2. Four are
    // filled and eight stay open, so hiding the open ones changes the list.
    const int shelf = makeLocation(QStringLiteral("Shelf"), 12);
    const int papers = makeCategory(QStringLiteral("Papers"));
    for (int n : {2, 9, 10, 12})
        fileItem(shelf, n, QStringLiteral("Paper %1").arg(n), QString(), papers);
    const auto shown = [&] {
        QList<int> numbers;
        for (int r = 0; r < b->Grid1->rowCount(); ++r)
            numbers << b->Grid1->fieldValue(r, QStringLiteral("NumItemID")).toInt();
        return numbers;
    };
    // Runs the browser query's statement afresh, apart from the grid, to get the order that the
    // rows are measured against.
    const auto byStatement = [&] {
        QList<int> numbers;
        auto rs = ov::currentDatabase()->OpenRecordset(ov::browserQuery().SQLStatement, dao::dbOpenSnapshot);
        for (; rs && !rs->EOF_(); rs->MoveNext())
            numbers << rs->value(QStringLiteral("NumItemID")).toInt();
        return numbers;
    };
    QList<int> all;
    for (int n = 1; n <= 12; ++n)
        all << n;
    QList<int> allDown(all.rbegin(), all.rend());

    // Shelf was made after the browser had opened, so the tabs are set again before it is asked
    // for.
    b->SetViewTabs(QStringLiteral("LOCATIONS"));
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    // Stops if another location is listed, since the comparisons below would then say nothing
    // about Shelf.
    ASSERT_EQ(b->Grid1->fieldValue(0, QStringLiteral("LocName")).toString(), QStringLiteral("Shelf"));
    struct Step {
        const char* what;
        std::function<void()> act;
        QList<int> expected;
    };
    // The steps build on each other and must run in this order: the first heading click sorts
    // ascending, the second descending, and hiding the open containers keeps the descending order,
    // which gives 12, 10, 9, 2.
    const Step steps[] = {
        {"default order", [] {}, all},
        {"Location heading, ascending", [&] { clickHeading(ov::ColLocation); }, all},
        {"Location heading, descending", [&] { clickHeading(ov::ColLocation); }, allDown},
        {"open containers hidden",
         [&] {
             setOption(QStringLiteral("ShowOpenItems"), QStringLiteral("0"));
             b->PopulateBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
         },
         {12, 10, 9, 2}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(shown(), step.expected) << step.what;
        EXPECT_EQ(byStatement(), step.expected) << step.what;
        // Equal rows alone would not show which way they were read; the record source proves that
        // the sort is by the container number itself.
        EXPECT_TRUE(b->Data1->recordSource().contains(QStringLiteral("ORDER BY Items.NumItemID"))) << step.what;
    }
    // Numbers an import may bring: the location keeps the sort by text.
    const int imported = makeLocation(QStringLiteral("Imported"), 0);
    int id = 9000;
    // A fraction and a negative number stand among the whole ones, and these rule out the order by
    // number. Both %2 marks take the same text, so "10" is stored as the number 10 and as the text
    // '10', under ID 9003.
    for (const char* number : {"1", "2", "10", "1.5", "-1"})
        ASSERT_TRUE(ov::currentDatabase()->Execute(
            QStringLiteral("INSERT INTO Items (ID, NumItemID, TextItemID, LocID, ItemName, Status) "
                           "VALUES (%1, %2, '%2', %3, 'Paper', 1)")
                .arg(++id)
                .arg(QLatin1String(number))
                .arg(imported)));
    b->SetViewTabs(QStringLiteral("LOCATIONS"));
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"), QStringLiteral("Imported"));
    // Read as doubles, because as an int 1.5 could not be told from a whole number.
    QList<double> texts, rows;
    for (int r = 0; r < b->Grid1->rowCount(); ++r)
        rows << b->Grid1->fieldValue(r, QStringLiteral("NumItemID")).toDouble();
    for (auto rs = ov::currentDatabase()->OpenRecordset(ov::browserQuery().SQLStatement, dao::dbOpenSnapshot);
         rs && !rs->EOF_(); rs->MoveNext())
        texts << rs->value(QStringLiteral("NumItemID")).toDouble();
    // Without the count, two empty lists would pass as equal.
    EXPECT_EQ(rows.size(), 5);
    EXPECT_EQ(rows, texts);
    EXPECT_FALSE(b->Data1->recordSource().contains(QStringLiteral("ORDER BY Items.NumItemID")));

    // Elsewhere the key is kept as it is: a category spans locations.
    b->PopulateBrowserForm(QStringLiteral("CATEGORIES"), QStringLiteral("Papers"));
    // The descending order from the Location heading still applies here, and the open containers
    // have no place in the list because they are not in Papers.
    EXPECT_EQ(shown(), (QList<int>{12, 10, 9, 2}));
    EXPECT_TRUE(
        b->Data1->recordSource().contains(QStringLiteral("ORDER BY Locations.LocName + Format(Items.NumItemID")));
}

TEST_F(BrowserGridTest, ShiftClickAboveTheFirstSelectedRowSelectsUpwards)
{
    // Row 3 is container 4 and becomes the fixed end; the Shift click on row 1 extends the
    // selection up to container 2. The values come in the order of selection, 4, 3, 2, and not in
    // the order of the rows.
    clickRowHeader(3);
    clickRowHeader(1, Qt::ShiftModifier);
    QList<int> numbers;
    for (const QVariant& v : b->Grid1->selectedValues(QStringLiteral("NumItemID")))
        numbers << v.toInt();
    EXPECT_EQ(numbers, (QList<int>{4, 3, 2}));
}

TEST_F(BrowserGridTest, ColumnWidthsAndRowHeightAreRemembered)
{
    // The design widths of a population never overwrite the remembered ones.
    const QString location = ov::ReadIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Location"));
    b->PopulateBrowserForm(QStringLiteral("REMINDERS"));
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    EXPECT_EQ(ov::ReadIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Location")), location);
    QHeaderView* heads = b->Grid1->view()->horizontalHeader();
    ovtest::dragHeadingEdge(heads, ov::ColKeywords, 123);
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Keywords")).isEmpty());
    EXPECT_EQ(ov::ReadIni(QStringLiteral("BrowserColumns"), QStringLiteral("Visible_Keywords")), QStringLiteral("1"));
    // Written straight to the settings: a stored width of 0 has to hide the column at the next
    // population.
    ov::WriteIni(QStringLiteral("BrowserColumns"), QStringLiteral("Width_Category"), QStringLiteral("0"));
    // Dragging one row's height sets it for the whole grid, so row 0 is enough to have 30
    // remembered.
    b->Grid1->view()->verticalHeader()->resizeSection(0, 30);
    EXPECT_FALSE(ov::ReadIni(QStringLiteral("Browser"), QStringLiteral("RowHeight")).isEmpty());
    // Populating again reads the stored layout back, which brings the width of 123, the hidden
    // Category column and the row height of 30 into the grid.
    b->PopulateBrowserForm(QStringLiteral("LOCATIONS"));
    EXPECT_EQ(b->Grid1->view()->columnWidth(ov::ColKeywords), 123);
    EXPECT_TRUE(b->Grid1->view()->isColumnHidden(ov::ColCategory));
    EXPECT_EQ(b->Grid1->rowHeight(), 30);
}

} // namespace
} // namespace browsertest
