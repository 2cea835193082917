// The four report wizards through their openers, with key and mouse events:
// their steps and texts, the location and range lists, the previews they
// open (and stay open after), the label wizard's refusals and its sheets.

#include "reports/LabelsFixture.h"
#include "wizards/ReportWizardSupport.h"
#include "wizards/WizardTestSupport.h"

#include "base/DateText.h"
#include "common/Settings.h"
#include "reports/ReportControl.h"
#include "reports/ReportPrinter.h"
#include "reports/engine/Labels.h"
#include "reports/frmReportPreview.h"
#include "support/ModalDriver.h"
#include "wizards/WizardPicture.h"
#include "wizards/dlgFileIndexWiz.h"
#include "wizards/dlgItemListWiz.h"
#include "wizards/dlgLabelWiz.h"
#include "wizards/dlgRetentionWiz.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <functional>

using ov::frmReportPreview;
using ov::PromptAnswer;

namespace {

// Picks the entry with the text from the box's popup with the mouse.
void pick(QComboBox* box, const QString& text)
{
    // findText wants the exact text, case included, and gives -1 when there is none. The assertion
    // then leaves only this helper; the calling test goes on.
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << qPrintable(text);
    box->showPopup();
    QApplication::processEvents();
    QAbstractItemView* view = box->view();
    const QModelIndex index = box->model()->index(i, box->modelColumn());
    // The entry must be scrolled into view, and the scroll processed, before visualRect is asked
    // for. The click goes to a point in the viewport, and the rectangle of an entry further down a
    // long list would lie outside it.
    view->scrollTo(index);
    QApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
    QApplication::processEvents();
    EXPECT_EQ(box->currentText(), text);
}

// Moves through the box with the arrow keys until it shows the text.
void arrowTo(QComboBox* box, const QString& text)
{
    box->setFocus();
    QApplication::processEvents();
    const int target = box->findText(text);
    ASSERT_GE(target, 0) << qPrintable(text);
    // Each key press should move one entry: from "1" to "5" in a range list takes four presses of
    // Down. The guard ends the loop after 100 presses if the keys have no effect, and the check
    // below then reports the text that was reached.
    for (int guard = 0; box->currentIndex() != target && guard < 100; ++guard)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(box->currentText(), text);
}

// Repeated values collapse, so the size of the set tells how many different values a report column
// holds.
QSet<QString> distinct(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

// The order of the entries is kept, so comparing the result with a list checks the sorting as well
// as the contents.
QStringList itemTexts(const QComboBox* box)
{
    QStringList t;
    for (int i = 0; i < box->count(); ++i)
        t << box->itemText(i);
    return t;
}

// The Alt letters of the visible controls of the window, with the control
// texts that carry them; each letter should appear once.
QMap<QChar, QStringList> altLetters(QWidget* window)
{
    QMap<QChar, QStringList> letters;
    auto add = [&](const QString& text) {
        // "&Next" is filed under N. A doubled ampersand is a literal one and gives no letter, nor
        // does an ampersand at the end of the text. Letters are put in upper case, so "&n" and
        // "&N" would count as the same key.
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < text.size() && text.at(amp + 1) != QLatin1Char('&'))
            letters[text.at(amp + 1).toUpper()] << text;
    };
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Controls on tab pages and steps that are not showing are hidden relative to the window,
        // so they drop out. Two pages may therefore use the same letter.
        if (!c->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            add(b->text());
        else if (auto* l = qobject_cast<QLabel*>(c))
            add(l->text());
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            add(g->title());
    }
    return letters;
}

// Each test sets up a driver with a callback, then calls a wizard's opener; the callback works the
// wizard while the opener is still running. Previews are reached through
// reportControl().LastPreview, and their contents through the report table. Previews can outlive
// the wizard that opened them, so the fixture removes them itself.
class ReportWizardTest : public ovtest::LabelTest {
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        // A failed assertion in the base SetUp returns from that function only. Without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(reportwiz::copyResources(dir));
        ov::setReportPrinterAvailableForTests(false);
        shelf = makeLocation(QStringLiteral("Shelf"), 40);
        // Only 3, 6, 9 and 12 of the 40 containers are filled, with names padded to two digits:
        // "Folder 03" to "Folder 12". The padding makes the order by name agree with the order by
        // number until a test renames one.
        for (int n : {3, 6, 9, 12})
            fileItem(shelf, n, QStringLiteral("Folder %1").arg(n, 2, 10, QLatin1Char('0')));
    }
    void TearDown() override
    {
        // The previews go first, so that no report window is left open when the base class takes
        // down what the test ran on.
        closePreviews();
        ov::setReportPrinterAvailableForTests(std::nullopt);
        LabelTest::TearDown();
    }
    static void closePreviews()
    {
        // The windows are collected before any is deleted. Should deleting one take another with
        // it, its pointer turns null and the delete does nothing.
        QList<QPointer<frmReportPreview>> previews;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmReportPreview*>(w))
                previews << p;
        for (const QPointer<frmReportPreview>& p : previews)
            delete p.data();
    }
    // Hidden top-level windows are counted as well, so a result of 0 means the previews are
    // destroyed and not merely closed.
    static int previewCount()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<frmReportPreview*>(w) != nullptr;
        return n;
    }
    // The steps of a wizard as it shows them: headline, text, picture.
    static QStringList stepTexts(ov::WizardWindow& w)
    {
        // The texts are read from the wizard's data with step numbers from 1, so the wizard stays
        // on the step it was showing.
        QStringList steps;
        for (int s = 1; s <= w.WizData.WIZ_NUMSTEPS; ++s)
            steps << w.WizData.BigMsg(s) + QStringLiteral(" | ") + w.WizData.LittleMsg(s) + QStringLiteral(" | ")
                         + w.WizData.BITMAP(s);
        return steps;
    }
    // Next on every step to the summary.
    static void nextToSummary(ov::WizardWindow& w)
    {
        // Tab 0 holds the steps and tab 1 the summary. Six steps are the most these wizards have,
        // so eight clicks are enough, and a Next that is stuck ends in the failed assertion and
        // not in an endless loop.
        for (int guard = 0; w.SSTab1->currentIndex() == 0 && guard < 8; ++guard)
            wiztest::click(w.btnForward);
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
    }
    // Cancel without the question.
    static void close(ov::WizardWindow& w)
    {
        w.WizData.bIsDirty = false;
        wiztest::click(w.btnCancel);
    }
    // Every page of the wizard: its Alt letters are each used once.
    static void expectUniqueLetters(ov::WizardWindow& w, const char* name)
    {
        // The extra round is the summary: with six steps, rounds 1 to 6 look at the steps and
        // round 7 at the summary tab. The wizard is left on the summary, so a caller that wants
        // the steps again has to go back to them.
        for (int step = 1; step <= w.WizData.WIZ_NUMSTEPS + 1; ++step) {
            if (step <= w.WizData.WIZ_NUMSTEPS) {
                if (w.SSTab1->currentIndex() != 0)
                    wiztest::clickTab(w.SSTab1, 0);
                ov::WizardWindow* ww = &w;
                // The wizard may be on any step when it gets here, so it is moved in either
                // direction. Next is clicked only while the step number is too low, so it can't
                // run on into the summary.
                while (w.WizData.miCurrentStep > step)
                    wiztest::click(ww->btnBack);
                while (w.WizData.miCurrentStep < step)
                    wiztest::click(ww->btnForward);
            } else {
                wiztest::clickTab(w.SSTab1, 1);
            }
            const QMap<QChar, QStringList> letters = altLetters(&w);
            for (auto it = letters.cbegin(); it != letters.cend(); ++it)
                EXPECT_EQ(it.value().size(), 1)
                    << name << " page " << step << ": Alt+" << QString(it.key()).toStdString() << " on "
                    << qPrintable(it.value().join(QStringLiteral(", ")));
        }
    }

    // Location number of the 40-container "Shelf", for the LocID conditions of the tests' own SQL.
    int shelf = 0;
};

TEST_F(ReportWizardTest, FileIndexStepsListsAndAllLocationsPreview)
{
    // The driver has to exist before the opener at the end is called, because the opener does not
    // return until the wizard closes. The check of done() afterwards catches a callback that never
    // ran to its end.
    ovtest::ModalDriver<ov::dlgFileIndexWiz> driver([&](ov::dlgFileIndexWiz& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("File Index Wizard"));
        EXPECT_EQ(w.helpContext(), 52);
        EXPECT_EQ(w.WizData.mszWizardName, QStringLiteral("FileIndexWizard"));
        EXPECT_TRUE(w.WizData.mbKeepOpen);
        EXPECT_EQ(w.btnForward->text(), QStringLiteral("&Next"));
        EXPECT_EQ(
            stepTexts(w),
            (QStringList{
                "Location | Choose the location for which you want a report. | FI_location.bmp",
                "Category | Choose the category for which you want a report. | FI_category.bmp",
                "Action Date | Optionally specify a range of Action Dates to include in the report. | IL_actiondate.bmp",
                "Item Range | Optionally select a range of item numbers to include in the report. | FI_irange.bmp",
                "Sort Order | Choose whether you want the report sorted by Item Name or Item ID number. | FI_sort.bmp",
                "Show Empty Containers | Check the box if you want empty containers to be included in the report. | FI_empty.bmp"}));
        // The wizard has its controls in pairs: element 0 is on the summary and element 1 on the
        // step page. Both must offer the same entries, and neither starts with a choice made.
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(itemTexts(w.cboLocation[e]),
                      (QStringList{"All Locations", "Box", "Cabinet", "Drawer", "Shelf", "Trash"}));
            // "All Locations" carries -1 as its data, where the other entries carry their location
            // number.
            EXPECT_EQ(w.cboLocation[e]->itemData(0).toInt(), -1);
            EXPECT_EQ(itemTexts(w.cboCategory[e]), (QStringList{"Bills", "Taxes"}));
            EXPECT_EQ(w.cboLocation[e]->currentIndex(), -1);
        }
        // Only the summary's list takes typed text, so only there can the text differ from every
        // entry.
        EXPECT_FALSE(w.cboLocation[1]->isEditable());
        EXPECT_TRUE(w.cboLocation[0]->isEditable());
        EXPECT_EQ(QApplication::focusWidget(), w.cboLocation[1]);
        expectUniqueLetters(w, "file index");

        // A location fills the range; "All Locations" puts back the whole location.
        wiztest::clickTab(w.SSTab1, 0);
        // expectUniqueLetters ended on the summary with the last step still current, so returning
        // to the steps tab shows step 6 and five clicks on Back are needed.
        while (w.WizData.miCurrentStep > 1)
            wiztest::click(w.btnBack);
        pick(w.cboLocation[1], QStringLiteral("Shelf"));
        EXPECT_EQ(w.cboStart[1]->count(), 40);
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        // Three clicks on Next led from Location, step 1, to Item Range, step 4. Choosing a number
        // there is enough to switch the option to the range.
        pick(w.cboEnd[1], QStringLiteral("12"));
        EXPECT_TRUE(w.optPrintRange[1]->isChecked());
        wiztest::click(w.btnBack);
        wiztest::click(w.btnBack);
        wiztest::click(w.btnBack);
        // A range has a meaning only within one location, so this choice must undo the range
        // option set above.
        pick(w.cboLocation[1], QStringLiteral("All Locations"));
        EXPECT_TRUE(w.optPrintAll[1]->isChecked());
        EXPECT_TRUE(w.WizData.bIsDirty);

        nextToSummary(w);
        EXPECT_EQ(w.btnForward->text(), QStringLiteral("&Preview"));
        EXPECT_TRUE(w.optPrintAll[0]->isChecked());
        wiztest::click(w.btnForward);
        // The preview of every location, and the wizard still open.
        EXPECT_TRUE(w.isVisible());
        // All locations use the template bigindex.rpt; a single location uses index.rpt, as the
        // next test shows.
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/bigindex.rpt")));
        frmReportPreview* p = ov::reportControl().LastPreview;
        ASSERT_TRUE(p) << qPrintable(prompts->texts().join('\n'));
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Orvane Report - File Index"));
        EXPECT_EQ(distinct(reportColumn(QStringLiteral("LocName"))).size(), 3); // the filed containers' locations

        // Cancel after a change asks first.
        prompts->expectMessage(PromptAnswer::Yes);
        wiztest::click(w.btnCancel);
    });
    ov::ShowFileIndexWizard();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(previewCount(), 1);
}

TEST_F(ReportWizardTest, FileIndexRangeDatesAndASecondPreviewInANewOrder)
{
    // The dates and the range each remove something different. The upper bound 12/31/2026 cuts out
    // 6 and 12, dated 2027; the range 5 to 12 cuts out 3, although its date fits. Only 9 passes
    // both. Renaming 6 to "Zebra" makes it second by number but last by name, so the two sort
    // orders can be told apart.
    exec(QStringLiteral("UPDATE Items SET ActionDate=#3/1/2025# WHERE LocID=%1 AND NumItemID IN (3, 9)").arg(shelf));
    exec(QStringLiteral("UPDATE Items SET ActionDate=#3/1/2027# WHERE LocID=%1 AND NumItemID IN (6, 12)").arg(shelf));
    exec(QStringLiteral("UPDATE Items SET ItemName='Zebra' WHERE LocID=%1 AND NumItemID=6").arg(shelf));
    // A guarded pointer, so the check after the wizard has closed can tell whether the first
    // preview is still there.
    QPointer<frmReportPreview> first;
    ovtest::ModalDriver<ov::dlgFileIndexWiz> driver([&](ov::dlgFileIndexWiz& w) {
        // Print-range chosen before the location stays chosen.
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        // Only the step page's option is changed. The summary's stays on "all", which is what the
        // checks after the choice of location rely on.
        wiztest::toggle(w.optPrintRange[1]);
        wiztest::click(w.btnBack);
        wiztest::click(w.btnBack);
        wiztest::click(w.btnBack);
        pick(w.cboLocation[1], QStringLiteral("Shelf"));
        // Choosing the location on the step page fills the lists of both elements, from the first
        // container to the last.
        for (int e = 0; e < 2; ++e) {
            EXPECT_EQ(w.cboStart[e]->count(), 40);
            EXPECT_EQ(w.cboStart[e]->currentText(), QStringLiteral("1"));
            EXPECT_EQ(w.cboEnd[e]->currentText(), QStringLiteral("40"));
        }
        // Each element keeps the option it had.
        EXPECT_TRUE(w.optPrintRange[1]->isChecked());
        EXPECT_TRUE(w.optPrintAll[0]->isChecked());
        // Dates typed on the step page; keys other than date keys are dropped.
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        // The "x" at the end must not arrive in the box.
        wiztest::type(w.txtDateAfter[1], QStringLiteral("1/1/2020x"));
        EXPECT_EQ(w.txtDateAfter[1]->text(), QStringLiteral("1/1/2020"));
        wiztest::type(w.txtDateBefore[1], QStringLiteral("12/31/2026"));
        wiztest::click(w.btnForward);
        arrowTo(w.cboStart[1], QStringLiteral("5"));
        // The end stands at 40, so this goes up 28 entries to reach 12, well below the limit in
        // arrowTo.
        arrowTo(w.cboEnd[1], QStringLiteral("12"));
        EXPECT_TRUE(w.optPrintRange[1]->isChecked());
        wiztest::click(w.btnForward);
        wiztest::click(w.btnForward);
        // Empty containers are now wanted, yet they stay out of the first report while the date
        // bounds are set. They come in with the second, once the bounds are cleared.
        wiztest::toggle(w.chkShowEmpty[1]);
        nextToSummary(w);
        // What was entered on the step pages must have reached the summary's own controls.
        EXPECT_EQ(w.txtDateAfter[0]->text(), QStringLiteral("1/1/2020"));
        EXPECT_EQ(w.txtDateBefore[0]->text(), QStringLiteral("12/31/2026"));
        EXPECT_EQ(w.cboStart[0]->currentText(), QStringLiteral("5"));
        wiztest::click(w.btnForward);
        first = ov::reportControl().LastPreview;
        ASSERT_TRUE(first);
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/index.rpt")));
        // Containers 5 to 12 with an action date in the bounds: 9 only.
        EXPECT_EQ(reportColumn(QStringLiteral("TextItemID")), QStringList{QStringLiteral("9")});

        // Without the dates, by number, then by name: each a new window.
        w.txtDateAfter[0]->clear();
        w.txtDateBefore[0]->clear();
        wiztest::toggle(w.optSortByNumber[0]);
        wiztest::click(w.btnForward);
        frmReportPreview* second = ov::reportControl().LastPreview;
        ASSERT_TRUE(second);
        EXPECT_NE(second, first.data());
        auto order = [this] {
            QStringList numbers;
            // The query has no ORDER BY, so the numbers come in the order in which the table
            // returns its rows, and that order is what is being checked.
            for (const QVariantList& r : reportRows(QStringLiteral("SELECT TextItemID FROM ReportTable")))
                numbers << r.value(0).toString();
            return numbers;
        };
        EXPECT_EQ(order(), (QStringList{"5", "6", "7", "8", "9", "10", "11", "12"}));
        wiztest::toggle(w.optSortByItemName[0]);
        wiztest::click(w.btnForward);
        // The five empty containers 5, 7, 8, 10 and 11 have no name and sort first. mid(5) skips
        // them and leaves the three filled ones.
        EXPECT_EQ(order().mid(5), (QStringList{"9", "12", "6"})); // (open) ... Folder 09, Folder 12, Zebra
        EXPECT_TRUE(w.isVisible());
        close(w);
    });
    ov::ShowFileIndexWizard();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(first);
    // One window each for the report with dates, the one by number and the one by name; a new
    // preview does not replace an earlier one.
    EXPECT_EQ(previewCount(), 3);
}

TEST_F(ReportWizardTest, ItemListAndRetentionWizardsDifferWhereTheyShould)
{
    ovtest::ModalDriver<ov::dlgItemListWiz> items([&](ov::dlgItemListWiz& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Item List Wizard"));
        EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(w.WizData.mszWizardName, QStringLiteral("ItemListWizard"));
        EXPECT_EQ(w.WizData.WIZ_NUMSTEPS, 6);
        EXPECT_EQ(w.WizData.BITMAP(1), QStringLiteral("IL_location.bmp"));
        EXPECT_EQ(w.WizData.BITMAP(6), QStringLiteral("IL_empty.bmp"));
        EXPECT_EQ(w.cboLocation[1]->itemText(0), QStringLiteral("All Locations"));
        expectUniqueLetters(w, "item list");
        // The calendar button puts the picked date into its box, short form.
        prompts->expectDate(QDate(1997, 1, 1));
        // The wizard is on the summary after the letter check, so the buttons and boxes used from
        // here on are those of element 0.
        wiztest::click(w.btnShowCalendarAfter[0]);
        EXPECT_EQ(prompts->last().kind, ovtest::PromptKind::Date);
        EXPECT_EQ(w.txtDateAfter[0]->text(), ov::formatShortDate(QDate(1997, 1, 1)));
        // An empty QVariant is a calendar closed without a date; the box must then stay empty.
        prompts->expectDate(QVariant());
        wiztest::click(w.btnShowCalendarBefore[0]);
        EXPECT_TRUE(w.txtDateBefore[0]->text().isEmpty());
        pick(w.cboLocation[0], QStringLiteral("Drawer"));
        pick(w.cboCategory[0], QStringLiteral("Bills"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/itemlist.rpt")));
        ASSERT_TRUE(ov::reportControl().LastPreview);
        EXPECT_EQ(ov::reportControl().LastPreview->windowTitle(), QStringLiteral("Orvane Report - Item List"));
        EXPECT_EQ(reportColumn(QStringLiteral("ItemName")), QStringList{QStringLiteral("Electricity")});
        // Text typed into the summary's list is no choice: every category.
        w.cboCategory[0]->setFocus();
        // Selecting everything first makes the typed letters replace "Bills". The location is
        // still Drawer, so with the category no longer applied the other two items there join
        // "Electricity".
        w.cboCategory[0]->lineEdit()->selectAll();
        QTest::keyClicks(w.cboCategory[0], QStringLiteral("Bil"));
        wiztest::click(w.btnForward);
        EXPECT_EQ(reportColumn(QStringLiteral("ItemName"), QStringLiteral("ItemName")),
                  (QStringList{"Apartment lease", "Electricity", "Tax 2024"}));
        close(w);
    });
    ov::ShowItemListWizard();
    EXPECT_TRUE(items.done());

    ovtest::ModalDriver<ov::dlgRetentionWiz> retention([&](ov::dlgRetentionWiz& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Retention Worksheet Wizard"));
        EXPECT_EQ(w.WizData.mszWizardName, QStringLiteral("RetentionWorksheetWizard"));
        EXPECT_EQ(
            stepTexts(w),
            (QStringList{
                "Location | Choose the location for which you want a report. | RW_location.bmp",
                "Action Date | Optionally specify a range of Action Dates to include in the report. | RW_actiondate.bmp",
                "Item Range | Optionally select a range of item numbers to include in the report. | RW_irange.bmp",
                "Sort Order | Choose whether you want the report sorted by Item Name or Item ID number. | RW_sort.bmp",
                "Show Empty Containers | Check the box if you want empty containers to be included in the report. | RW_empty.bmp"}));
        // The retention wizard has no category step, and its category pointers can be null. Code
        // shared by the wizards has to allow for that.
        EXPECT_EQ(w.cboCategory[0], nullptr);
        // There is no "All Locations" entry here; leaving the list without a choice has that
        // meaning instead.
        EXPECT_EQ(itemTexts(w.cboLocation[1]), (QStringList{"Box", "Cabinet", "Drawer", "Shelf", "Trash"}));
        expectUniqueLetters(w, "retention");
        // Nothing chosen: every location.
        wiztest::click(w.btnForward);
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/retent.rpt")));
        EXPECT_EQ(distinct(reportColumn(QStringLiteral("LocName"))).size(), 3);
        pick(w.cboLocation[0], QStringLiteral("Cabinet"));
        // The range lists must follow the newly chosen location, which has three containers.
        EXPECT_EQ(itemTexts(w.cboEnd[0]), (QStringList{"1", "2", "3"}));
        wiztest::click(w.btnForward);
        EXPECT_EQ(distinct(reportColumn(QStringLiteral("LocName"))), QSet<QString>{QStringLiteral("Cabinet")});
        close(w);
    });
    ov::ShowRetentionWizard();
    EXPECT_TRUE(retention.done());
}

TEST_F(ReportWizardTest, LabelWizardRefusesWithoutLocationSizeOrFields)
{
    ovtest::ModalDriver<ov::dlgLabelWiz> driver([&](ov::dlgLabelWiz& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Label Wizard"));
        EXPECT_EQ(w.helpContext(), 54);
        EXPECT_EQ(stepTexts(w),
                  (QStringList{"Location | Choose the location for which you want to print labels. | LA_location.bmp",
                               "Label Size | Select the type of label you would like to print. | LA_size.bmp",
                               "Fields to Include | Select the fields you want to include on the label. | LA_field.bmp",
                               "How Many? | How many items do you want to print labels for? | LA_hmany.bmp"}));
        EXPECT_EQ(itemTexts(w.cboLocation[1]), (QStringList{"Box", "Cabinet", "Drawer", "Shelf", "Trash"}));
        // The sizes in alphabetical order.
        QStringList sizes;
        // The list is sorted here before it is compared, so the check does not depend on the order
        // in which FillLabelSizeList returns the sizes.
        ov::FillLabelSizeList(sizes);
        std::sort(sizes.begin(), sizes.end());
        EXPECT_EQ(itemTexts(w.cboLabelSize[0]), sizes);
        // Location and item number are ticked from the start, so both have to be cleared further
        // down before the wizard can complain that no field is chosen.
        EXPECT_TRUE(w.chkLocation[1]->isChecked());
        EXPECT_TRUE(w.chkItemID[1]->isChecked());
        EXPECT_FALSE(w.chkItemName[1]->isChecked());
        expectUniqueLetters(w, "label");

        wiztest::clickTab(w.SSTab1, 1);
        // The wizard checks the location first, then the size, then the fields. Each refusal is
        // put right before the next click, as otherwise the same message would come again and the
        // later checks would not be reached.
        prompts->expectMessage();
        wiztest::click(w.btnForward);
        EXPECT_EQ(prompts->last().text, QStringLiteral("Please select a Location to print labels for."));
        EXPECT_EQ(QApplication::focusWidget(), w.cboLocation[0]);
        pick(w.cboLocation[0], QStringLiteral("Drawer"));
        prompts->expectMessage();
        wiztest::click(w.btnForward);
        EXPECT_EQ(prompts->last().text, QStringLiteral("Please select the type of labels you want to print."));
        EXPECT_EQ(QApplication::focusWidget(), w.cboLabelSize[0]);
        // Still null after two refusals: the checks come before any report is opened.
        EXPECT_FALSE(ov::reportControl().LastPreview);
        pick(w.cboLabelSize[0], QStringLiteral("Avery  8167  (1/2 x 1  3/4)"));
        for (QCheckBox* c : {w.chkLocation[0], w.chkItemID[0]})
            wiztest::toggle(c);
        prompts->expectMessage();
        wiztest::click(w.btnForward);
        EXPECT_EQ(prompts->last().text, QStringLiteral("No fields were selected to be printed on the label!"));
        EXPECT_FALSE(ov::reportControl().LastPreview);
        EXPECT_TRUE(w.isVisible());
        close(w);
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(previewCount(), 0);
}

TEST_F(ReportWizardTest, LabelWizardPrintsARangeFromAStartPositionWithCutNames)
{
    // A limit of 4 characters cuts "Folder 06" to "Fold", which the second row of the report table
    // shows below.
    ASSERT_TRUE(ov::WriteIni(QStringLiteral("Reports"), QStringLiteral("MaxItemNameLength67"), QStringLiteral("4")));
    ovtest::ModalDriver<ov::dlgLabelWiz> driver([&](ov::dlgLabelWiz& w) {
        pick(w.cboLocation[1], QStringLiteral("Shelf"));
        EXPECT_EQ(w.cboStart[1]->count(), 40);
        EXPECT_TRUE(w.optPrintAll[1]->isChecked());
        wiztest::click(w.btnForward);
        pick(w.cboLabelSize[1], QStringLiteral("Avery  5267  (1/2 x 1  3/4)"));
        // This sheet is four labels wide, and the highest start column has to follow the chosen
        // size.
        EXPECT_EQ(w.spnStartColumn[1]->maximum(), 4);
        wiztest::click(w.btnForward);
        wiztest::toggle(w.chkItemName[1]);
        wiztest::click(w.btnForward);
        // Typed characters do not choose in the range lists; arrows do.
        w.cboStart[1]->setFocus();
        // A list that is not editable would normally jump to the first entry starting with the
        // typed character. Here the "9" must leave the choice at "1".
        QTest::keyClicks(w.cboStart[1], QStringLiteral("9"));
        EXPECT_EQ(w.cboStart[1]->currentText(), QStringLiteral("1"));
        arrowTo(w.cboStart[1], QStringLiteral("5"));
        arrowTo(w.cboEnd[1], QStringLiteral("12"));
        EXPECT_TRUE(w.optPrintRange[1]->isChecked());
        w.spnStartRow[1]->setFocus();
        // Row and column both start at 1: two presses make the row 3, and one press makes the
        // column 2.
        QTest::keyClick(w.spnStartRow[1], Qt::Key_Up);
        QTest::keyClick(w.spnStartRow[1], Qt::Key_Up);
        w.spnStartColumn[1]->setFocus();
        QTest::keyClick(w.spnStartColumn[1], Qt::Key_Up);
        nextToSummary(w);
        EXPECT_EQ(w.spnStartRow[0]->value(), 3);
        EXPECT_EQ(w.spnStartColumn[0]->value(), 2);
        wiztest::click(w.btnForward);

        frmReportPreview* p = ov::reportControl().LastPreview;
        ASSERT_TRUE(p) << qPrintable(prompts->texts().join('\n'));
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Orvane Report - Labels"));
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/a5267.rpt")));
        const QList<QVariantList> rows = reportRows(QStringLiteral("SELECT TextItemID, ItemName FROM ReportTable"));
        // Containers 5 to 12 make eight rows, the empty ones included, so the row at index 1 is
        // container 6.
        ASSERT_EQ(rows.size(), 8);
        EXPECT_EQ(rows.at(1), (QVariantList{QStringLiteral("6"), QStringLiteral("Fold")}));
        // The first label is row 3, column 2 of the sheet.
        const ov::LabelStock& stock = *ov::FindLabelStock(QStringLiteral("5267"));
        // Labels are counted from 0 along the rows. Row 3, column 2 on a sheet of four columns is
        // (3 - 1) * 4 + (2 - 1) = 9.
        const QRectF label = stock.labelRect(9);
        const ov::ReportText& top = p->pages().pages.at(0).texts.at(0);
        EXPECT_EQ(top.text, QStringLiteral("Shelf"));
        // The factor 1200 brings the label's rectangle into the units in which the page's text
        // positions are given. The first text of the page must start inside that label, which
        // shows that the labels before it were skipped.
        EXPECT_TRUE(QRectF(label.topLeft() * 1200, label.size() * 1200).contains(top.baseline));
        EXPECT_TRUE(w.isVisible());
        close(w);
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(driver.done());
}

TEST_F(ReportWizardTest, LabelOffsetsAreKeptPerTemplateAndTheAlignmentPageOutlinesTheSheet)
{
    ovtest::ModalDriver<ov::dlgLabelWiz> driver([&](ov::dlgLabelWiz& w) {
        // The label wizard can be filled in on the summary alone, without going through its steps.
        wiztest::clickTab(w.SSTab1, 1);
        pick(w.cboLocation[0], QStringLiteral("Box"));
        pick(w.cboLabelSize[0], QStringLiteral("Avery 11137 (1/3 cut, 3 1/2\" Worksavers)"));
        w.spnOffsetAcross[0]->setValue(1.5);
        wiztest::click(w.btnAlignment[0]);
        frmReportPreview* p = ov::reportControl().LastPreview;
        ASSERT_TRUE(p);
        // The alignment page carries no text, only lines: four edges for each of the sheet's 40
        // labels.
        EXPECT_TRUE(p->pages().pages.at(0).texts.isEmpty());
        EXPECT_EQ(p->pages().pages.at(0).rules.size(), 4 * 40);
        // The key ends in the template's name, so each template has its own entry. The value holds
        // the offset across first, then the other one, which was left at 0. It is already stored
        // when the alignment page opens, before any labels are previewed.
        EXPECT_EQ(iniValue(QStringLiteral("Reports"), QStringLiteral("LabelOffset_a11137-1")), QStringLiteral("1.5,0"));
        wiztest::click(w.btnForward);
        EXPECT_TRUE(ov::reportControl().ReportFileName.endsWith(QStringLiteral("/a11137-1.rpt")));
        close(w);
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(driver.done());
    // The next time the offsets come back with the size.
    ovtest::ModalDriver<ov::dlgLabelWiz> again([&](ov::dlgLabelWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        pick(w.cboLabelSize[0], QStringLiteral("Avery 11137 (1/3 cut, 3 1/2\" Worksavers)"));
        EXPECT_DOUBLE_EQ(w.spnOffsetAcross[0]->value(), 1.5);
        // A size with nothing stored must go back to 0 and not keep the 1.5 of the size chosen
        // before it.
        pick(w.cboLabelSize[0], QStringLiteral("Avery  5066  (2/3 x 3  7/16)"));
        EXPECT_DOUBLE_EQ(w.spnOffsetAcross[0]->value(), 0);
        close(w);
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(again.done());
}

TEST_F(ReportWizardTest, APreviewOpenedFromAWizardTakesInputWhileTheWizardRuns)
{
    bool closedByKey = false;
    ovtest::ModalDriver<ov::dlgLabelWiz> driver([&](ov::dlgLabelWiz& w) {
        wiztest::clickTab(w.SSTab1, 1);
        pick(w.cboLocation[0], QStringLiteral("Box"));
        pick(w.cboLabelSize[0], QStringLiteral("Avery  5066  (2/3 x 3  7/16)"));
        wiztest::click(w.btnForward);
        // Escape may destroy the preview as well as hide it, so a guarded pointer is needed for
        // the check after the key.
        QPointer<frmReportPreview> p = ov::reportControl().LastPreview.data();
        ASSERT_TRUE(p);
        ASSERT_TRUE(p->windowHandle());
        // A modal window blocks the application's other windows except those that belong to it.
        // With the wizard as its transient parent the preview stays usable; without that the
        // Escape below would not reach it.
        EXPECT_EQ(p->windowHandle()->transientParent(), w.windowHandle());
        // A key through the window system, as a user's: Escape closes it.
        QTest::keyClick(p->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        // The null test has to come first, because a destroyed preview can't be asked whether it
        // is visible.
        closedByKey = !p || !p->isVisible();
        close(w);
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(closedByKey);
}

TEST_F(ReportWizardTest, ALabelSheetByTheKeyboardAlone)
{
    prompts->expectMessage(PromptAnswer::Yes); // Cancel after the changes
    int labels = 0;
    ovtest::ModalDriver<ov::dlgLabelWiz> driver([&](ov::dlgLabelWiz& w) {
        // Keys are sent to the window and not to a control, so they reach whatever has the focus.
        // A step that puts the focus in the wrong place therefore makes the test fail.
        QWindow* window = w.windowHandle();
        auto key = [window](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(window, Qt::Key(k), m);
            // A button's letter clicks it a moment later, as it shows the press.
            if (m & Qt::AltModifier)
                QTest::qWait(200);
            QApplication::processEvents();
        };
        ASSERT_EQ(QApplication::focusWidget(), w.cboLocation[1]);
        // The list starts without a choice, at index -1, so the first Down selects Box and the
        // fourth reaches Shelf at index 3.
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down); // Box, Cabinet, Drawer, Shelf
        EXPECT_EQ(w.cboLocation[1]->currentText(), QStringLiteral("Shelf"));
        // Choosing with the keys has to fill the range lists just as choosing with the mouse does.
        EXPECT_EQ(w.cboEnd[1]->currentText(), QStringLiteral("40"));
        key(Qt::Key_N, Qt::AltModifier);
        key(Qt::Key_Z, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.cboLabelSize[1]);
        // Again from no choice, so one Down selects the first size in alphabetical order.
        key(Qt::Key_Down);
        EXPECT_EQ(w.cboLabelSize[1]->currentText(), QStringLiteral("Avery  5066  (2/3 x 3  7/16)"));
        key(Qt::Key_N, Qt::AltModifier);
        key(Qt::Key_M, Qt::AltModifier);
        EXPECT_TRUE(w.chkItemName[1]->isChecked());
        key(Qt::Key_N, Qt::AltModifier);
        key(Qt::Key_S, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.spnStartRow[1]);
        // The start row goes from 1 to 2, which leaves the first two places of the sheet free.
        key(Qt::Key_Up);
        key(Qt::Key_N, Qt::AltModifier);
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        // On the summary the button reads "&Preview", so its letter is now P and no longer N.
        key(Qt::Key_P, Qt::AltModifier);
        frmReportPreview* p = ov::reportControl().LastPreview;
        ASSERT_TRUE(p) << qPrintable(prompts->texts().join('\n'));
        // 40 labels from row 2 of a 2 x 15 sheet: 28 on the first, 12 on the second.
        ASSERT_EQ(p->pageCount(), 2);
        for (const ov::ReportPage& page : p->pages().pages)
            for (const ov::ReportText& t : page.texts)
                labels += t.text.startsWith(QStringLiteral("Shelf"));
        QTest::keyClick(p->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        // Escape acts as Cancel in the wizard, and the choices made have left it with changes, so
        // this key uses up the Yes queued at the start.
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::processEvents();
    });
    ov::ShowLabelWizard();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(labels, 40);
    EXPECT_EQ(previewCount(), 0);
}

} // namespace
