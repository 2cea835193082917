// The category list and the category dialog: the checks of OK, what a save
// stores, Delete in one go, Browse, and the browser kept in step.

#include "ListsFixture.h"

#include "browser/BrowserGrid.h"
#include "lists/EditCategory.h"
#include "lists/ListRules.h"
#include "lists/dlgEditCategory.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "common/Messages.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "ui/grid/DataGrid.h"
#include "wizards/WizardTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace liststest {
namespace {

// Column positions in the grid of the category list window, used with columnTexts, clickCell and
// doubleClickCell. The browser's grid has its own ov::ColCategory, so a test that reads that grid
// has to write the ov:: prefix.
enum Col { ColCategory, ColViewable, ColDescription };

// Every test starts from two categories and three items on one shelf, and drives the real windows.
// Commands that open the dialog do not return until it closes, so a test first makes a ModalDriver
// whose callback works the dialog, and only then gives the command. Message boxes go the same way:
// expectMessage comes before the click or key that raises the box, and prompts->last() is read
// afterwards.
class CatListTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        shelf = makeLocation(QStringLiteral("Shelf"), 4);
        // Taxes is made before Bills, so a list that reads Bills, Taxes is sorted by name and not
        // by the order of creation.
        taxes = makeCategory(QStringLiteral("Taxes"));
        bills = makeCategory(QStringLiteral("Bills"));
        fileItem(shelf, 1, QStringLiteral("Return 2025"), QString(), taxes);
        fileItem(shelf, 2, QStringLiteral("Return 2024"), QString(), taxes);
        fileItem(shelf, 3, QStringLiteral("Power"), QString(), bills);
    }

    // The checks here are EXPECT, because ASSERT cannot be used in a function that returns a
    // value. The result can therefore be null, and each caller has to assert it before use.
    ov::frmCatList* openList()
    {
        ov::ShowCategoryList();
        ov::frmCatList* w = ov::categoryListWindow();
        EXPECT_TRUE(w);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        return w;
    }
    // Makes the list's MDI subwindow the active one and lets the activation events run. If the
    // frame were not a QMdiSubWindow the cast would give null, and the area would then have no
    // active window at all.
    void activate(ov::ListWindow* w)
    {
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->frame()));
        QApplication::processEvents();
    }
    // Looks the row up by its exact text, case included, and gives -1 when the name is not in the
    // list. Call it again after each change, since the rows are sorted by name and move.
    int rowOf(ov::frmCatList* w, const QString& name)
    {
        return int(columnTexts(w->listGrid(), ColCategory).indexOf(name));
    }
    // Fills the dialog as a user would and presses OK with Enter.
    static void typeAndOK(ov::dlgEditCategory& d, const QString& name, const QString& description = QString())
    {
        // The old text goes first, so one dialog can be used for several names in a row. An empty
        // name sends no keys and simply leaves the box empty.
        d.txtName->selectAll();
        QTest::keyClick(d.txtName, Qt::Key_Delete);
        QTest::keyClicks(d.txtName, name);
        // Null and empty mean different things here. The default QString() is null and leaves the
        // description untouched, while QStringLiteral("") is not null, so the box is emptied and
        // nothing is typed into it.
        if (!description.isNull()) {
            d.txtNotes->selectAll();
            QTest::keyClick(d.txtNotes, Qt::Key_Delete);
            QTest::keyClicks(d.txtNotes, description);
        }
        // Return is sent to the name box, because in the description box it would be text input
        // and not the OK button.
        QTest::keyClick(d.txtName, Qt::Key_Return);
        QApplication::processEvents();
    }
    // Reads one field of the first category with this name. The name goes into the SQL between
    // apostrophes, so it must not contain one. A missing row gives the text <missing>, which is
    // not null and becomes 0 as a number, so a check for a Null note or for -1 fails instead of
    // passing by accident.
    QVariant catField(const QString& name, const QString& field)
    {
        auto rs = ov::currentDatabase()->OpenRecordset(
            QStringLiteral("SELECT %1 FROM Categories WHERE CatName='%2'").arg(field, name), dao::dbOpenSnapshot);
        if (!rs || rs->EOF_())
            return QStringLiteral("<missing>");
        return rs->Fields(0).Value();
    }

    // Keys of the rows made by SetUp. They stay valid when a test renames a category, which a
    // lookup by name does not.
    int shelf = 0;
    int taxes = 0;
    int bills = 0;
};

TEST_F(CatListTest, OkRefusesBadNamesAndKeepsTheDialogOpen)
{
    const QString quotes = QStringLiteral("Apostrophes (') and Quotes (\") cannot be used in Category names.");
    // The last case differs from the stored Taxes only in its capital letter, so the check for an
    // existing name has to ignore case.
    struct Case {
        QString name;
        QString message;
    } cases[] = {
        {QString(), QStringLiteral("Please enter a name for the Category.")},
        {QStringLiteral("Tom's"), quotes},
        {QStringLiteral("The \"big\" one"), quotes},
        {QStringLiteral("taxes"), QStringLiteral("The Category already exists.")},
    };
    // Set on the last line of the callback, so it shows that the callback went through all the
    // cases and the Esc, not merely that the dialog appeared.
    bool finished = false;
    ModalDriver<ov::dlgEditCategory> driver([&](ov::dlgEditCategory& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.txtName);
        // All cases run in the same open dialog. After each refusal the focus has to be back in
        // the name box, and the refused text is replaced by the next round of typeAndOK.
        for (const Case& c : cases) {
            prompts->expectMessage();
            typeAndOK(d, c.name);
            EXPECT_EQ(prompts->last().text, c.message) << qPrintable(c.name);
            EXPECT_TRUE(d.isVisible()) << qPrintable(c.name);
            EXPECT_EQ(QApplication::focusWidget(), d.txtName) << qPrintable(c.name);
        }
        // Esc leaves without saving.
        QTest::keyClick(d.txtName, Qt::Key_Escape);
        finished = true;
    });
    EXPECT_FALSE(ov::EditCategory());
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(finished);
    // Still the two categories from SetUp: neither the refused names nor Esc added a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Categories")), 2);
}

TEST_F(CatListTest, WhatASaveStores)
{
    // A new category: a description only when one was typed; the name box
    // takes no more than 49 characters of a long paste.
    {
        ModalDriver<ov::dlgEditCategory> driver([](ov::dlgEditCategory& d) {
            EXPECT_TRUE(d.chkViewable->isChecked());
            typeAndOK(d, QStringLiteral("Receipts [2026] ") + QString(300, QLatin1Char('x')));
        });
        ASSERT_TRUE(ov::EditCategory());
    }
    // The prefix "Receipts [2026] " is 16 characters long, so 33 of the 300 typed x's fit into the
    // 49 and the other 267 are dropped.
    const QString longName = QStringLiteral("Receipts [2026] ") + QString(49 - 16, QLatin1Char('x'));
    EXPECT_EQ(catField(longName, QStringLiteral("CatName")).toString(), longName);
    // typeAndOK got no description, so the note is stored as Null. The edit further down empties
    // the box instead and stores one blank.
    EXPECT_TRUE(catField(longName, QStringLiteral("CatNote")).isNull());
    // A ticked box is stored as -1, an unticked one as 0.
    EXPECT_EQ(catField(longName, QStringLiteral("Viewable")).toInt(), -1);
    // Brackets are plain text in a name: the category opens in the browser.
    ASSERT_TRUE(ov::BrowseCategory(longName, true));
    ASSERT_TRUE(ov::browserWindow());
    EXPECT_EQ(ov::browserWindow()->tabShown(), longName);
    EXPECT_EQ(ov::browserWindow()->Grid1->rowCount(), 0);

    // Editing with the description emptied stores a single blank; renaming
    // to the name of another category is accepted.
    ModalDriver<ov::dlgEditCategory> driver([](ov::dlgEditCategory& d) {
        EXPECT_EQ(d.mode(), QStringLiteral("EDIT"));
        EXPECT_EQ(d.txtName->text(), QStringLiteral("Bills"));
        wiztest::toggle(d.chkViewable);
        typeAndOK(d, QStringLiteral("Taxes"), QStringLiteral(""));
    });
    ASSERT_TRUE(ov::EditCategory(bills));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Categories WHERE CatName='Taxes'")), 2);
    // Looked up by CatID, because two rows are now called Taxes and catField would read whichever
    // comes first.
    auto rs = ov::currentDatabase()->OpenRecordset(QStringLiteral("SELECT * FROM Categories WHERE CatID=%1").arg(bills),
                                                   dao::dbOpenSnapshot);
    ASSERT_TRUE(rs && !rs->EOF_());
    EXPECT_EQ(rs->value(QStringLiteral("CatNote")).toString(), QStringLiteral(" "));
    EXPECT_EQ(rs->value(QStringLiteral("Viewable")).toInt(), 0);
}

TEST_F(CatListTest, DeleteTakesTheCategoryOffItsItems)
{
    // The browser is open before the deletion and is never reopened, so the rows read at the end
    // show whether the deletion itself refreshed it.
    ov::frmBrowser* b = openBrowser(QStringLiteral("LOCATIONS"), QStringLiteral("Shelf"));
    ASSERT_TRUE(b);
    ov::frmCatList* w = openList();
    ASSERT_TRUE(w);
    ASSERT_EQ(columnTexts(w->listGrid(), ColCategory), (QStringList{QStringLiteral("Bills"), QStringLiteral("Taxes")}));

    clickCell(w->listGrid(), rowOf(w, QStringLiteral("Taxes")), ColCategory);
    prompts->expectMessage(ov::PromptAnswer::Yes);
    click(w->btnButton(ov::frmCatList::Delete));
    EXPECT_EQ(prompts->last().text, QStringLiteral("Deleting the category will cause it to be removed from all items "
                                                   "classified with this category.  Do you want to continue?"));
    EXPECT_EQ(columnTexts(w->listGrid(), ColCategory), QStringList{QStringLiteral("Bills")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Categories WHERE CatID=%1").arg(taxes)), 0);
    // Status=1 limits the count to containers with a paper in them. The two are the Return items;
    // Power keeps its category.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE CatID IS NULL AND LocID=%1 AND Status=1").arg(shelf)),
        2);
    // The asterisk is the wildcard of Access SQL, in the place of the percent sign.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM Items WHERE ItemName LIKE 'Return*'")), 2)
        << "the items stay where they are";
    // The browser shows the two items without a category, the other with its own.
    QStringList shown;
    // Each row becomes "name=category", so nothing after the equals sign means that the item has
    // no category.
    for (int r = 0; r < b->Grid1->rowCount(); ++r)
        shown << b->Grid1->fieldValue(r, QStringLiteral("ItemName")).toString() + QLatin1Char('=')
                     + b->Grid1->cellText(r, ov::ColCategory);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Return 2025="), QStringLiteral("Return 2024="),
                                  QStringLiteral("Power=Bills")}));
}

TEST_F(CatListTest, BrowseNeedsAViewableCategory)
{
    // The box is toggled first, because typeAndOK closes the dialog. Typing Bills again also shows
    // that a category may be saved under its own name.
    ModalDriver<ov::dlgEditCategory> hide([](ov::dlgEditCategory& d) {
        wiztest::toggle(d.chkViewable);
        typeAndOK(d, QStringLiteral("Bills"));
    });
    ASSERT_TRUE(ov::EditCategory(bills));
    ov::frmCatList* w = openList();
    ASSERT_TRUE(w);
    // In row order: Bills, just hidden, then Taxes.
    EXPECT_EQ(columnTexts(w->listGrid(), ColViewable), (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));

    prompts->expectMessage();
    // A double-click is one way to browse and Return on the selected row, further down, is
    // another. For a hidden category it ends in the message, and no browser window is made.
    doubleClickCell(w->listGrid(), rowOf(w, QStringLiteral("Bills")), ColCategory);
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The selected category, Bills, has been set to not be visible in the "
                             "browser.  You will need to edit the category settings before "
                             "browsing this category."));
    EXPECT_EQ(ov::browserWindow(), nullptr);

    clickCell(w->listGrid(), rowOf(w, QStringLiteral("Taxes")), ColCategory);
    QTest::keyClick(w->listGrid()->view(), Qt::Key_Return);
    ov::frmBrowser* b = ov::browserWindow();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->viewTypeShown(), QStringLiteral("CATEGORIES"));
    EXPECT_EQ(b->tabShown(), QStringLiteral("Taxes"));
    EXPECT_EQ(b->Grid1->rowCount(), 2);
}

TEST_F(CatListTest, NewAndEditRebuildTheBrowserTabs)
{
    // Opened on the categories first, so there are tabs that New and Edit have to bring up to
    // date.
    ov::frmBrowser* b = openBrowser(QStringLiteral("CATEGORIES"), QStringLiteral("Taxes"));
    ASSERT_TRUE(b);
    ov::frmCatList* w = openList();
    ASSERT_TRUE(w);
    {
        ModalDriver<ov::dlgEditCategory> driver([](ov::dlgEditCategory& d) {
            EXPECT_EQ(d.mode(), QStringLiteral("NEW"));
            typeAndOK(d, QStringLiteral("Insurance"), QStringLiteral("Policies"));
        });
        click(w->btnButton(ov::frmCatList::New));
        ASSERT_TRUE(driver.done());
    }
    EXPECT_EQ(columnTexts(w->listGrid(), ColCategory),
              (QStringList{QStringLiteral("Bills"), QStringLiteral("Insurance"), QStringLiteral("Taxes")}));
    EXPECT_EQ(columnTexts(w->listGrid(), ColDescription).at(1), QStringLiteral("Policies"));
    // The tabs are compared with the names the list marks as viewable, so the two windows are
    // checked against each other and not against a fixed list.
    EXPECT_EQ(browserTabs(), viewableNames(w->listGrid(), ColCategory, ColViewable));

    // Brings the list back in front, so Edit is given from it whichever window was active after
    // New.
    activate(w);
    {
        ModalDriver<ov::dlgEditCategory> driver(
            [](ov::dlgEditCategory& d) { typeAndOK(d, QStringLiteral("Utilities")); });
        clickCell(w->listGrid(), rowOf(w, QStringLiteral("Bills")), ColCategory);
        click(w->btnButton(ov::frmCatList::Edit));
        ASSERT_TRUE(driver.done());
    }
    EXPECT_EQ(columnTexts(w->listGrid(), ColCategory),
              (QStringList{QStringLiteral("Insurance"), QStringLiteral("Taxes"), QStringLiteral("Utilities")}));
    // Bills was in the first row and, as Utilities, is now in the third. The selection has to
    // follow the CatID and not the row number.
    EXPECT_EQ(w->selectedValue(QStringLiteral("CatID")).toInt(), bills);
    EXPECT_EQ(browserTabs(), viewableNames(w->listGrid(), ColCategory, ColViewable));
}

TEST_F(CatListTest, CommandsOnAnEmptyListAskForASelection)
{
    // Deleted directly and not through the list's button, so no confirmation is queued. The list
    // is opened afterwards and starts out empty.
    ASSERT_TRUE(ov::DeleteCategory(taxes));
    ASSERT_TRUE(ov::DeleteCategory(bills));
    ov::frmCatList* w = openList();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->listGrid()->rowCount(), 0);
    // Edit and Delete share one text; only Browse has its own.
    const std::pair<int, const char*> cases[] = {
        {ov::frmCatList::Edit, "Please select a category to edit first."},
        {ov::frmCatList::Delete, "Please select a category to edit first."},
        {ov::frmCatList::Browse, "Please select a category to browse first."},
    };
    for (const auto& [command, text] : cases) {
        prompts->expectMessage();
        click(w->btnButton(command));
        EXPECT_EQ(prompts->last().text, QString::fromLatin1(text));
    }
}

} // namespace
} // namespace liststest
