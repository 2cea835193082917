// A new user's day with the program by keyboard alone, under a real X server
// and window manager: the keys go through the X server (xdotool), so they
// take the way a person's keys take - the window manager's focus, the
// shortcut map, the focus widget - and not a single pointer event reaches
// the program (counted). The user files a paper with the item wizard, finds
// it by fast find and by the Find dialog, edits it, tosses it, and moves
// another paper to another location and confirms the move in the transfers
// window. Each step checks its result in the database or in the windows;
// a failure names the step, the keys it sent and a screenshot.
// run-gui-smoke.sh starts the X server and the window manager and runs it.

#include "support/FilingFixture.h"
#include "GuiDriver.h"
#include "GuiProgram.h"

#include "app/Startup.h"
#include "app/frmMain.h"
#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "browser/frmFind2.h"
#include "lists/frmTransfers.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "ui/grid/DataGrid.h"
#include "app/Preferences.h"
#include "app/dlgChangePassword.h"
#include "app/dlgDBProps.h"
#include "app/dlgPreferences.h"
#include "lists/dlgEditCategory.h"
#include "lists/frmLocList.h"
#include "reports/ReportControl.h"
#include "reports/frmReportPreview.h"
#include "wizards/dlgFileIndexWiz.h"
#include "wizards/dlgItemListWiz.h"
#include "wizards/dlgLabelWiz.h"
#include "wizards/dlgRetentionWiz.h"
#include "ui/HelpTopics.h"
#include "ui/HelpViewer.h"
#include "ui/calendar/frmCalendar.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>
#include <ostream>

using namespace guitest;

namespace {

// The paper the run files, and the words that find it: each occurs nowhere
// in the sample database.
const QString kName = QStringLiteral("Boiler inspection Quillfeather");
// The edit types " revised" at the end of the name, so the result has to be exactly this. It is
// defined after kName because it is built from it.
const QString kEditedName = kName + QStringLiteral(" revised");
// A word of the name that the edit leaves in place, so it fits the paper before and after.
const QString kFastFindWord = QStringLiteral("Quillfeather");
// "quillwort" stands in the keywords and not in the name. A hit for it in the Find dialog
// therefore shows that the keywords were searched.
const QString kKeywords = QStringLiteral("boiler, quillwort");
const QString kFindWord = QStringLiteral("quillwort");
// This must be a category of the sample database: the check after filing looks up its CatID by
// this name.
const QString kCategory = QStringLiteral("Insurance");
// Typed as month, day and year. 6/15/2027 is stored as 2027-06-15, and the checks use startsWith,
// so a time after the date does not matter.
const QString kDateTyped = QStringLiteral("6/15/2027");
const QString kDateStored = QStringLiteral("2027-06-15");
// The other paper, moved; and where to (typed into the wizard's list).
const QString kMovedName = QStringLiteral("Lawn mower manual");
// The wizard gets just the first four letters, "Safe", and has to find the entry from them. The
// choice of a location for filing leaves this one out, to keep its empty container free.
const QString kTarget = QStringLiteral("Safe deposit box");

// Checks of the run that fail for want of a fix elsewhere, by step and the
// beginning of what the check wants. Such a failure is reported as awaited
// and the run goes on as it does after a failure; the run fails on a listed
// check that passes, so that its line goes when its fix has landed.
struct Awaited {
    // The step has to equal the name given to step(), while the check need only be the beginning
    // of the wanted text, because that text may go on with values that change.
    const char* step;
    const char* check;
};
// Every check of the run passes with the program as it is; a check that
// fails for want of a fix elsewhere goes here as {"step", "check"}.
const std::vector<Awaited> kAwaitingFixes{};

// For failure messages. A button gives something like: QPushButton btnOK "&OK" in "Find". A
// top-level widget gets no "in" part, and null gives "nothing".
QString describeWidget(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        text += QLatin1Char(' ') + w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text += QStringLiteral(" \"%1\"").arg(b->text());
    if (const QWidget* win = w->window(); win && win != w)
        text += QStringLiteral(" in \"%1\"").arg(win->windowTitle());
    return text;
}

// One row of Items, as the database has it.
using ItemRow = ovtest::Row;

// Gives the first column of the first row. Without a database, a recordset or a row it gives an
// invalid QVariant, whose toInt() is 0, so callers read 0 as "there is none".
QVariant scalar(const QString& sql)
{
    if (!ov::currentDatabase())
        return QVariant();
    auto rs = ov::currentDatabase()->OpenRecordset(sql, dao::dbOpenSnapshot);
    if (!rs || rs->EOF_())
        return QVariant();
    return rs->Fields(0).Value();
}

// The condition is passed on as it is and may carry an ORDER BY, as the search for the first empty
// container does. Callers test found before they trust the other fields.
ItemRow item(const QString& where)
{
    return ov::currentDatabase() ? ovtest::readItemRow(*ov::currentDatabase(), where) : ItemRow();
}

// Makes an SQL text literal and doubles quotes inside it: O'Neil becomes 'O''Neil'. Without the
// doubling the literal would end at the apostrophe.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// An unknown name gives 0, which the move test relies on to tell that its target exists.
int locationID(const QString& name)
{
    return scalar(QStringLiteral("SELECT LocID FROM Locations WHERE LocName=") + quoted(name)).toInt();
}

// The Alt letters a window offers at this moment: its buttons, the labels
// of its fields, its group boxes and the tabs shown, each with what it
// names. Widgets on a page not shown take no key.
QMap<QChar, QStringList> altLetters(QWidget* window)
{
    QMap<QChar, QStringList> letters;
    const auto note = [&letters](const QString& text, const QString& what) {
        // mnemonic() turns "&Next" into Alt+N and gives an empty sequence for a text without a
        // marked letter, which is then left out.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty())
            return;
        // key() drops the Alt modifier and leaves the code of the capital letter. Lower case makes
        // "&Next" and "&next" count as the same letter.
        const QChar letter = QChar(key[0].key()).toLower();
        letters[letter] << what + QStringLiteral(" \"") + QString(text).remove(QLatin1Char('&')) + QLatin1Char('"');
    };
    // isVisibleTo() asks about the widget in relation to this window, so a widget on a hidden tab
    // page does not count. A disabled one is left out because its letter does nothing.
    const auto shown = [window](QWidget* w) { return w->isVisibleTo(window) && w->isEnabled(); };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // A dialog owned by the window is found among its children as well. It is a window of its
        // own and its letters are not this window's.
        if (!shown(w) || w->window() != window)
            continue;
        // A label counts only with a buddy, since its letter does nothing but move the focus
        // there. A tab bar adds one letter for each visible tab.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            note(b->text(), QStringLiteral("button"));
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            note(l->text(), QStringLiteral("label"));
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            note(g->title(), QStringLiteral("group"));
        else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                if (t->isTabVisible(i))
                    note(t->tabText(i), QStringLiteral("tab"));
            }
        }
    }
    return letters;
}

// "o: button "Show Open Items", button "OK"" for each letter used twice.
QStringList twiceUsed(const QMap<QChar, QStringList>& letters)
{
    // A map keyed by letter is walked in order, so the report comes out in the same order from run
    // to run.
    QStringList twice;
    for (auto it = letters.begin(); it != letters.end(); ++it) {
        if (it.value().size() > 1)
            twice << QStringLiteral("%1: %2").arg(it.key()).arg(it.value().join(QStringLiteral(", ")));
    }
    return twice;
}

// The same for the window with each page of each of its tab widgets shown.
QStringList twiceUsedOnEveryPage(QWidget* window)
{
    // The pages are shown one after the other, so the same letter on two pages of one tab widget
    // is no clash: the two are not on the screen together.
    QStringList twice = twiceUsed(altLetters(window));
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        // The page shown before is put back at the end, so the walk leaves the window on the page
        // where it found it.
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            // A clash outside the tab widget turns up again with each page, so what is already
            // listed is not added a second time.
            for (const QString& t : twiceUsed(altLetters(window)))
                if (!twice.contains(t))
                    twice << t;
        }
        tabs->setCurrentIndex(was);
    }
    return twice;
}

// The same for a menu and every menu below it.
QStringList twiceUsedInMenu(QMenu* menu, const QString& path)
{
    // Each menu has a map of its own. A letter may occur in a menu and again in its submenu,
    // because only one of them takes the key.
    QMap<QChar, QStringList> letters;
    QStringList twice;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(a->text());
        if (!key.isEmpty())
            letters[QChar(key[0].key()).toLower()] << QString(a->text()).remove(QLatin1Char('&'));
        // The path grows with the depth, for example "File > Export", so a report names the very
        // menu in which the letter occurs twice.
        if (a->menu())
            twice << twiceUsedInMenu(a->menu(),
                                     path + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&')));
    }
    for (const QString& t : twiceUsed(letters))
        twice << path + QStringLiteral(": ") + t;
    return twice;
}

// The tests are the steps of one run and depend on their order. They share one program, its open
// windows and the paper filed on the way, so a step finds the windows as the one before left them.
class KeyboardRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        program = new Program;
        modals = new ModalWatch;
        // Counting starts before the program does, so pointer events during the start are counted
        // too.
        RealInput::countPointerEvents();
    }
    static void TearDownTestSuite()
    {
        if (ov::mainWindow())
            ov::ShutDown();
        delete modals;
        delete program;
    }
    // The counter runs on through the whole run, so each test remembers where it stood and
    // compares with that value at its end.
    void SetUp() override { m_pointerEventsBefore = RealInput::pointerEvents(); }
    void TearDown() override
    {
        EXPECT_EQ(RealInput::pointerEvents(), m_pointerEventsBefore)
            << "pointer events reached the program in a run by keyboard alone (step \"" << s_step.toStdString()
            << "\")";
        EXPECT_EQ(modals->unexpected(), QStringList()) << "modal windows nobody expected";
        EXPECT_EQ(modals->unmet(), QStringList()) << "modal windows that never came";
        // The next step starts without this one's leftovers.
        for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i) {
            QApplication::activeModalWidget()->hide();
            QTest::qWait(50);
        }
        delete modals;
        modals = new ModalWatch;
    }

    // Names the step the next checks belong to; its keys are noted from here.
    static void step(const QString& name)
    {
        // The name also goes into the failure text, the screenshot's file name and the comparison
        // with kAwaitingFixes. Clearing the trail makes a failure list the keys of this step
        // alone.
        s_step = name;
        RealInput::clearTrail();
        std::fprintf(stderr, "keyboard run: %s\n", qPrintable(name));
    }

    // A failed check: the step, what was wanted, the keys sent, where the
    // focus was, and a screenshot.
    static ::testing::AssertionResult failure(const QString& what)
    {
        // The folder comes from OV_GUI_FAILURES when that is set, and otherwise is gui-failures
        // below the current directory.
        const QString folder = qEnvironmentVariableIsEmpty("OV_GUI_FAILURES")
                                   ? QDir::current().filePath(QStringLiteral("gui-failures"))
                                   : qEnvironmentVariable("OV_GUI_FAILURES");
        QString slug = s_step.toLower();
        // A run of other characters becomes one hyphen. The step "open the browser" as the first
        // failure gives keyboard-01-open-the-browser.png, and the running number keeps two
        // failures of one step apart.
        slug.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
        const QString path = QDir(folder).filePath(
            QStringLiteral("keyboard-%1-%2.png").arg(++s_shots, 2, 10, QLatin1Char('0')).arg(slug));
        // If no screenshot can be taken the failure is still reported, with a remark where the
        // path would stand.
        const bool saved = screenshotTo(path);
        QWidget* active = QApplication::activeWindow();
        return ::testing::AssertionFailure()
               << "step \"" << s_step.toStdString() << "\": " << what.toStdString()
               << "\n  keys of the step: " << RealInput::trail().join(QStringLiteral(", ")).toStdString()
               << "\n  focus: " << describeWidget(QApplication::focusWidget()).toStdString()
               << "\n  active window: " << (active ? active->windowTitle() : QStringLiteral("none")).toStdString()
               << "\n  screenshot: " << (saved ? path : QStringLiteral("(could not be taken)")).toStdString();
    }
    // The listed check of kAwaitingFixes this one is, or -1.
    static int awaited(const QString& what)
    {
        // The step must match in full and the check by its beginning. The first entry that fits
        // wins.
        for (int i = 0; i < int(kAwaitingFixes.size()); ++i) {
            if (s_step == QLatin1String(kAwaitingFixes[i].step)
                && what.startsWith(QLatin1String(kAwaitingFixes[i].check)))
                return i;
        }
        return -1;
    }
    // The common end of holds() and soon(). For a check listed in kAwaitingFixes it notes the
    // outcome and reports success, so the run goes on, and the last test judges the outcomes. An
    // unlisted check fails here with the full description.
    static ::testing::AssertionResult result(bool ok, const QString& what, const QString& failed)
    {
        const int listed = awaited(what);
        if (listed >= 0) {
            s_awaited[listed] = ok ? Outcome::Passed : Outcome::Failed;
            if (!ok)
                std::fprintf(stderr, "keyboard run: awaiting a fix: step \"%s\": %s\n", qPrintable(s_step),
                             qPrintable(failed));
            return ::testing::AssertionSuccess();
        }
        return ok ? ::testing::AssertionSuccess() : failure(failed);
    }
    // The text serves twice, as the name looked up in kAwaitingFixes and as the failure message,
    // so it is worded as what should be true.
    static ::testing::AssertionResult holds(bool condition, const QString& what)
    {
        return result(condition, what, what);
    }
    // Polls the windows until the condition holds.
    static ::testing::AssertionResult soon(const std::function<bool()>& condition, const QString& what,
                                           int timeoutMs = kWaitMs)
    {
        // qWaitFor keeps the event loop running and returns as soon as the condition holds. The
        // caller builds the text before the wait, so values in it are those from the start of the
        // wait.
        const bool ok = QTest::qWaitFor(condition, timeoutMs);
        return result(ok, what, QStringLiteral("%1 (not within %2 ms)").arg(what).arg(timeoutMs));
    }
    // The modal windows expected so far came and were handled.
    static ::testing::AssertionResult modalsDone(const QString& what, int timeoutMs = 2 * kWaitMs)
    {
        // unmet() alone is not enough: a handler may have been started and still be sending keys.
        // busy() covers that time, and the double limit leaves room for a whole wizard.
        return soon([] { return modals->unmet().isEmpty() && !modals->busy(); }, what, timeoutMs);
    }

    static void press(const QString& keys) { RealInput::keys(keys); }
    // Types the text into the focus widget and waits until it is there.
    static ::testing::AssertionResult typeInto(QWidget* field, const QString& text,
                                               const std::function<QString()>& contents)
    {
        // The focus is checked before the first key, because keys sent elsewhere would be typed
        // into another field or set off shortcuts. This does not move the focus; the caller has to
        // have done that.
        if (!field || QApplication::focusWidget() != field)
            return failure(QStringLiteral("the focus is not in %1 to type '%2'").arg(describeWidget(field), text));
        RealInput::type(text);
        // Text that stood in the field before may precede the typed one, so the end is compared. A
        // caller that means to replace the old text has to compare the whole contents afterwards.
        return soon([&] { return contents().endsWith(text); },
                    QStringLiteral("'%1' typed into %2").arg(text, describeWidget(field)));
    }
    // A null widget is no crash here: the condition stays false, and the check fails when the time
    // is up.
    static ::testing::AssertionResult focusOn(QWidget* w, const QString& what)
    {
        return soon([w] { return w && QApplication::focusWidget() == w; }, QStringLiteral("the focus on %1").arg(what));
    }
    // A widget is not its own ancestor, so the case that the container itself has the focus is
    // asked separately.
    static bool focusInside(QWidget* container)
    {
        QWidget* focus = QApplication::focusWidget();
        return container && focus && (focus == container || container->isAncestorOf(focus));
    }

    static ov::frmMain* mainWin() { return ov::mainWindow(); }
    static ov::frmBrowser* browser() { return ov::browserWindow(); }
    // Gives -1 without a browser or a current row, a value that no real container is compared
    // with.
    static int currentID()
    {
        ov::frmBrowser* b = browser();
        if (!b || b->Grid1->row() < 0)
            return -1;
        return b->Grid1->fieldValue(b->Grid1->row(), QStringLiteral("ID")).toInt();
    }
    // The search results show exactly the one container.
    static bool showsOnly(int id)
    {
        // The view type is part of the condition, since a location with a single container would
        // show one row as well.
        ov::frmBrowser* b = browser();
        return b && b->viewTypeShown() == QLatin1String("SEARCH RESULTS") && b->Grid1->rowCount() == 1
               && b->Grid1->fieldValue(0, QStringLiteral("ID")).toInt() == id;
    }

    // The item wizard's steps by keyboard: each field typed into, Alt+N
    // (&Next) to the next step and from the last one to the summary.
    static void stepThroughItemWizard(ov::dlgItemWiz* w, bool filing)
    {
        // Index 1 is the field of a step and index 0 its counterpart on the summary. The ASSERTs
        // leave only this function, so callers have to ask HasFatalFailure() before they go on.
        ASSERT_TRUE(focusOn(w->txtName[1], QStringLiteral("the name box of step 1")));
        if (filing) {
            ASSERT_TRUE(typeInto(w->txtName[1], kName, [w] { return w->txtName[1]->text(); }));
        } else {
            ASSERT_TRUE(holds(w->txtName[1]->text() == kName,
                              QStringLiteral("the wizard shows the item's name, not '%1'").arg(w->txtName[1]->text())));
            // End drops a selection the box may have made when it got the focus. Without it the
            // typing could replace the name, where the edit is meant to add to it.
            press(QStringLiteral("End"));
            ASSERT_TRUE(typeInto(w->txtName[1], QStringLiteral(" revised"), [w] { return w->txtName[1]->text(); }));
        }
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(focusOn(w->txtKeywords[1], QStringLiteral("the keywords box of step 2")));
        // An edit passes the keywords, the category and the date unchanged. The check after the
        // wizard then shows that they outlast a change of the name.
        if (filing) {
            ASSERT_TRUE(typeInto(w->txtKeywords[1], kKeywords, [w] { return w->txtKeywords[1]->toPlainText(); }));
        }
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(focusOn(w->cboCategory[1], QStringLiteral("the category box of step 3")));
        if (filing) {
            ASSERT_TRUE(typeInto(w->cboCategory[1], kCategory, [w] { return w->cboCategory[1]->currentText(); }));
        }
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(focusOn(w->txtDate[1], QStringLiteral("the date box of step 4")));
        if (filing) {
            // A day the month does not have: Next says so and stays, as
            // leaving the box does.
            ASSERT_TRUE(typeInto(w->txtDate[1], QStringLiteral("2/30/2027"), [w] { return w->txtDate[1]->text(); }));
            // The handler has to be registered before Alt+N, because the message comes up in
            // answer to that key and waits for its Return.
            modals->expect(QStringLiteral("the message that the date is not valid"),
                           messageSaying(QStringLiteral("Please enter a valid date")),
                           pressKeys(QStringLiteral("Return")));
            press(QStringLiteral("alt+n"));
            EXPECT_TRUE(soon(
                [] {
                    // The wizard is modal itself, so some modal window is normal here. Only a
                    // message box that is still open means that the question is not done.
                    QWidget* modal = QApplication::activeModalWidget();
                    return modals->unmet().isEmpty() && !(modal && modal->inherits("QMessageBox"));
                },
                QStringLiteral("Alt+N (&Next) with 2/30/2027 in the date box says it is not valid")));
            ASSERT_TRUE(focusOn(w->txtDate[1], QStringLiteral("the date box of step 4 after the message")));
            // The button would read "&Finish" if the wizard had gone on to the summary in spite of
            // the wrong date.
            EXPECT_TRUE(holds(w->btnForward->text() == QLatin1String("&Next"), QStringLiteral("the step stays")));
            // Selects the wrong date so that typing replaces it. typeInto() compares just the end
            // and would accept "2/30/20276/15/2027", so the whole text is compared afterwards.
            press(QStringLiteral("ctrl+a"));
            ASSERT_TRUE(typeInto(w->txtDate[1], kDateTyped, [w] { return w->txtDate[1]->text(); }));
            ASSERT_TRUE(
                holds(w->txtDate[1]->text() == kDateTyped,
                      QStringLiteral("the corrected date replaced the wrong one: '%1'").arg(w->txtDate[1]->text())));
        }
        press(QStringLiteral("alt+n"));
        // There is no step number to ask for, so the caption of the forward button tells that the
        // summary is reached.
        ASSERT_TRUE(soon([w] { return w->btnForward->text() == QLatin1String("&Finish"); },
                         QStringLiteral("the summary with its Finish button after step 4")));
        const QString name = filing ? kName : kEditedName;
        // The date is only checked for being there, as the summary may write it in another form
        // than it was typed. The stored value is checked later in the database.
        ASSERT_TRUE(holds(w->txtName[0]->text() == name && w->cboCategory[0]->currentText() == kCategory
                              && !w->txtDate[0]->text().isEmpty(),
                          QStringLiteral("the summary shows name '%1', category '%2', date '%3'")
                              .arg(w->txtName[0]->text(), w->cboCategory[0]->currentText(), w->txtDate[0]->text())));
        screenshot(filing ? QStringLiteral("kb-02-item-wizard-summary") : QStringLiteral("kb-05-item-wizard-edit"));
        press(QStringLiteral("alt+f"));
        ASSERT_TRUE(soon([w] { return !w->isVisible(); }, QStringLiteral("the wizard closes on Alt+F (&Finish)")));
    }

    // Shift+Space on the current row selects it, and only it; nothing is
    // edited on the way. When the key selects nothing the row is selected
    // from code (the step has failed by then), so that the later keys of the
    // run are still tried.
    static void selectCurrentRow(int id, const QString& name, int column)
    {
        // The steps are: make the wanted column current with the arrow keys, press Shift+Space,
        // and then check the selection, the grid's editor and the stored name one after the other.
        ov::frmBrowser* b = browser();
        ASSERT_TRUE(holds(currentID() == id, QStringLiteral("the current row is container %1").arg(id)));
        // The direction comes from comparing column numbers: from column 5 to column 2 takes three
        // presses of Left. Each press gets 300 ms to take effect, and eight presses are the limit.
        for (int i = 0; i < 8 && b->Grid1->col() != column; ++i) {
            press(b->Grid1->col() < column ? QStringLiteral("Right") : QStringLiteral("Left"));
            (void)QTest::qWaitFor([b, column] { return b->Grid1->col() == column; }, 300);
        }
        ASSERT_TRUE(holds(b->Grid1->col() == column && currentID() == id,
                          QStringLiteral("the arrow keys make column %1 of the row current").arg(column)));
        press(QStringLiteral("shift+space"));
        // The list must be exactly this one ID, so a second selected row fails as well. The direct
        // look comes first, and the wait follows only when it is needed.
        const bool selected = b->selectedItemIDs() == QList<int>{id}
                              || QTest::qWaitFor([b, id] { return b->selectedItemIDs() == QList<int>{id}; }, 3000);
        EXPECT_TRUE(holds(selected, QStringLiteral("Shift+Space selects the current row (selected: %1 rows)")
                                        .arg(b->selectedItemIDs().size())));
        EXPECT_TRUE(holds(!b->Grid1->isEditing(), QStringLiteral("Shift+Space opened an editor in the grid")));
        // An open editor would swallow the letters sent next, so it is closed before the run goes
        // on.
        if (b->Grid1->isEditing()) {
            press(QStringLiteral("Escape"));
            (void)QTest::qWaitFor([b] { return !b->Grid1->isEditing(); }, 3000);
        }
        // The name is read from the database, so a space that was typed into the cell and stored
        // would be seen.
        const QString stored = item(QStringLiteral("ID=%1").arg(id)).itemName;
        ASSERT_TRUE(holds(stored == name, QStringLiteral("Shift+Space changed the item's name to '%1'").arg(stored)));
        if (!selected) {
            std::fprintf(stderr, "keyboard run: the row is selected from code to go on\n");
            // The old selection goes first, then the current row is added by its bookmark, which
            // leaves that one row selected.
            b->Grid1->clearSelection();
            b->Grid1->addSelBookmark(b->Grid1->bookmark());
            ASSERT_TRUE(holds(b->selectedItemIDs() == QList<int>{id}, QStringLiteral("the row selected from code")));
        }
    }

    // A modal window closed: the main window is active again, without a
    // key or a click, also after two closed at once (a wizard and its last
    // message), when the window manager now and then activates nothing.
    static void activeAgain(const QString& after)
    {
        // The keys that follow go to the window the window manager has made active. Without this
        // wait they could get lost after a dialog has closed.
        ASSERT_TRUE(soon([] { return mainWin()->isActiveWindow(); },
                         QStringLiteral("the main window is active again after %1").arg(after)));
    }

    // In the menu that opened last: Down until the entry is marked, Enter.
    static ::testing::AssertionResult chooseInMenu(const QString& entry)
    {
        // Looked up at each use, because opening or closing a submenu changes which popup is the
        // active one.
        const auto menu = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
        // The caption is compared without its ampersand, so callers pass the text as it is seen on
        // the screen.
        const auto marked = [menu, entry] {
            return menu() && menu()->activeAction() && menu()->activeAction()->text().remove(QLatin1Char('&')) == entry;
        };
        if (!soon([menu] { return menu() && menu()->isVisible(); }, QStringLiteral("a menu opens")))
            return ::testing::AssertionFailure() << "no menu";
        const int entries = int(menu()->actions().size());
        // An entry that is already marked when the menu opens needs no key. Otherwise the limit is
        // one press more than the menu has entries, which is enough to pass each of them once.
        for (int i = 0; i <= entries && !marked(); ++i) {
            press(QStringLiteral("Down"));
            (void)QTest::qWaitFor(marked, 300);
        }
        if (!marked())
            return failure(QStringLiteral("Down marks '%1' in the menu").arg(entry));
        press(QStringLiteral("Return"));
        // The choice is taken as made when no popup is left, that is, when the parent menus have
        // closed too.
        return soon([] { return !QApplication::activePopupWidget(); }, QStringLiteral("Enter chooses '%1'").arg(entry));
    }

    // Ctrl+K or F6, the text, Enter: the search results with the focus in
    // them.
    static void fastFind(const QString& key, const QString& text, int id)
    {
        // For a text that finds exactly one container, whose ID is passed in. On return the
        // results show that container and the rows have the focus, so letters and arrow keys can
        // follow at once.
        QComboBox* box = mainWin()->cboFastFind();
        press(key);
        ASSERT_TRUE(focusOn(box, QStringLiteral("the fast-find box after %1").arg(key)));
        ASSERT_TRUE(typeInto(box, text, [box] { return box->currentText(); }));
        // The key has to select the last search, so that typing replaces it. If "tax" were left in
        // front of "Quillfeather", the whole text would differ, and cutting off the typed part
        // leaves "tax" for the message.
        ASSERT_TRUE(holds(
            box->currentText() == text,
            QStringLiteral("%1 left '%2' in the box to type over").arg(key, box->currentText().chopped(text.size()))));
        press(QStringLiteral("Return"));
        ASSERT_TRUE(soon([id] { return showsOnly(id); },
                         QStringLiteral("the search results show the one container %1 for '%2'").arg(id).arg(text)));
        // The rows need the focus for the next keys: as long as the box kept it, letters and
        // arrows would go there.
        ASSERT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                         QStringLiteral("the search results have the focus after Enter")));
    }

    // NotRun is the start value. It keeps a listed check that was not reached apart from one that
    // was made and failed.
    enum class Outcome { NotRun, Failed, Passed };
    // One place for each entry of kAwaitingFixes, at the same index. result() writes it and the
    // last test reads it.
    static inline std::vector<Outcome> s_awaited = std::vector<Outcome>(kAwaitingFixes.size(), Outcome::NotRun);

    // Static, because googletest makes a new fixture object for each test while the run needs one
    // program and one state throughout.
    static inline Program* program = nullptr;
    static inline ModalWatch* modals = nullptr;
    static inline QString s_step;
    static inline int s_shots = 0;
    // The paper filed by the run.
    static inline int s_filedID = -1;
    // Not static: SetUp() fills it anew for each test.
    int m_pointerEventsBefore = 0;
};

TEST_F(KeyboardRun, StartsAndOpensTheBrowserWithCtrlB)
{
    step(QStringLiteral("start"));
    ASSERT_TRUE(program->sampleMade);
    // The expectation is set before StartUp, because the note appears during that call, and Return
    // has to be sent while it is open.
    modals->expect(QStringLiteral("the sample-database note"), warnOnceSaying(QStringLiteral("A sample database")),
                   pressKeys(QStringLiteral("Return")));
    int rc = 0;
    ASSERT_TRUE(ov::StartUp(QString(), ov::StartupOptions(), rc)) << rc;
    ASSERT_TRUE(modalsDone(QStringLiteral("the sample-database note came and went with Enter")));
    ASSERT_TRUE(mainWin());
    // Ctrl+B follows as a real key, and the X server delivers it to the active window. Visible
    // alone would not be enough.
    ASSERT_TRUE(soon([] { return mainWin()->isVisible() && mainWin()->isActiveWindow(); },
                     QStringLiteral("the main window is active")));

    step(QStringLiteral("open the browser"));
    press(QStringLiteral("ctrl+b"));
    ASSERT_TRUE(soon([] { return browser() && browser()->isVisible() && browser()->Grid1->rowCount() > 0; },
                     QStringLiteral("Ctrl+B opens the browser with rows")));
    ASSERT_TRUE(
        soon([] { return browser()->Grid1->view()->hasFocus(); }, QStringLiteral("the browser's rows have the focus")));
    screenshot(QStringLiteral("kb-01-browser"));

    step(QStringLiteral("select every row"));
    ov::frmBrowser* b = browser();
    press(QStringLiteral("ctrl+a"));
    // The first part keeps an empty grid from passing, where 0 selected of 0 rows would count as
    // all of them.
    const auto all = [b] { return b->Grid1->selCount() > 0 && b->Grid1->selCount() == b->Grid1->rowCount(); };
    // The wait is separate from the check, so the counts in the message are those after the wait
    // and not those from before it.
    const bool selected = QTest::qWaitFor(all, 3000);
    EXPECT_TRUE(holds(selected, QStringLiteral("Ctrl+A selects every row (%1 of %2 selected)")
                                    .arg(b->Grid1->selCount())
                                    .arg(b->Grid1->rowCount())));
    // View > Categories has Ctrl+A too.
    const auto categories = [] { return ov::categoryListWindow() && ov::categoryListWindow()->isVisible(); };
    EXPECT_TRUE(holds(!categories(), QStringLiteral("Ctrl+A leaves the category list closed")));
    // The check above has failed by now. The list is closed all the same, so that the following
    // steps find the browser in front.
    if (categories()) {
        press(QStringLiteral("alt+c")); // &Close
        ASSERT_TRUE(
            soon([categories] { return !categories(); }, QStringLiteral("Alt+C (&Close) closes the category list")));
        EXPECT_TRUE(soon([b] { return b->Grid1->view()->hasFocus(); },
                         QStringLiteral("the browser's rows have the focus when the category list closed"), 3000));
        // View > Browser brings them back.
        if (!b->Grid1->view()->hasFocus())
            press(QStringLiteral("ctrl+b"));
    }
    ASSERT_TRUE(soon([b] { return b->isActiveWindow() && b->Grid1->view()->hasFocus(); },
                     QStringLiteral("the browser's rows have the focus again")));
}

TEST_F(KeyboardRun, FilesAPaperWithTheItemWizard)
{
    step(QStringLiteral("choose a location with an empty container"));
    ov::frmBrowser* b = browser();
    ASSERT_TRUE(holds(b && b->viewTypeShown() == QLatin1String("LOCATIONS"),
                      QStringLiteral("the browser shows the locations")));
    // The first location, as the menu lists them, with room for a paper; not
    // the one the other paper moves to.
    QString location;
    {
        // LocID -50 is the Trash and is left out, and a container with status 0 is empty. The
        // names are sorted so that the choice is the same each time.
        auto rs =
            ov::currentDatabase()->OpenRecordset(QStringLiteral("SELECT LocName FROM Locations WHERE LocID<>-50 AND "
                                                                "LocID IN (SELECT LocID FROM Items WHERE Status=0) "
                                                                "ORDER BY LocName"),
                                                 dao::dbOpenSnapshot);
        // The loop ends with the first name that is not kTarget. Filing into that location could
        // take the empty container the later move needs.
        for (; rs && !rs->EOF_() && location.isEmpty(); rs->MoveNext()) {
            if (rs->value(QStringLiteral("LocName")).toString() != kTarget)
                location = rs->value(QStringLiteral("LocName")).toString();
        }
    }
    ASSERT_TRUE(holds(!location.isEmpty(), QStringLiteral("a location has an empty container")));
    // If the browser already shows the location, the way through the menu is left out.
    if (b->tabShown() != location) {
        // Browser > Locations > the name.
        press(QStringLiteral("alt+b"));
        ASSERT_TRUE(soon([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                         QStringLiteral("Alt+B opens the Browser menu")));
        // The letter opens the Locations submenu, which is then the active popup, and
        // chooseInMenu() works in that one.
        press(QStringLiteral("l"));
        ASSERT_TRUE(chooseInMenu(location));
        ASSERT_TRUE(soon([b, location] { return b->tabShown() == location && b->btnAdd->isVisible(); },
                         QStringLiteral("the browser shows '%1' with its New button").arg(location)));
    }
    // Read before the filing: the empty container with the lowest number is the one the paper is
    // expected in, and its ID is compared afterwards.
    const ItemRow open = item(QStringLiteral("LocID=%1 AND Status=0 ORDER BY NumItemID").arg(locationID(location)));
    ASSERT_TRUE(holds(open.found, QStringLiteral("the location '%1' has an empty container").arg(location)));
    ASSERT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the browser's rows have the focus after the menu")));

    step(QStringLiteral("file a paper"));
    // The handler gets the open wizard and works it by keyboard. Here the test only registers it;
    // Alt+N below brings up the window.
    modals->expect(QStringLiteral("the item wizard"), windowOfClass("ov::dlgItemWiz"), [](QWidget* w) {
        auto* wizard = static_cast<ov::dlgItemWiz*>(w);
        EXPECT_TRUE(holds(wizard->Tag() == QLatin1String("NEW"), QStringLiteral("the wizard files a new item")));
        screenshot(QStringLiteral("kb-02-item-wizard"));
        stepThroughItemWizard(wizard, true);
    });
    press(QStringLiteral("alt+n")); // &New
    ASSERT_TRUE(modalsDone(QStringLiteral("Alt+N (&New) opens the item wizard, which files the paper")));
    activeAgain(QStringLiteral("the item wizard closed"));
    // An ASSERT inside the handler, the wizard steps or activeAgain() ends just that function.
    // This line ends the test as well.
    ASSERT_FALSE(HasFatalFailure());

    const ItemRow filed = item(QStringLiteral("ItemName=") + quoted(kName));
    ASSERT_TRUE(holds(filed.found, QStringLiteral("the paper is in the database")));
    // Kept for the following tests before the details are checked, so that they can run even when
    // one of the details is wrong.
    s_filedID = filed.id;
    // The container keeps its ID: filing fills the empty row found above instead of adding one.
    // The category is stored as a CatID, so the expected one is looked up by name. The text takes
    // nine values in one call of arg() and the tenth in a second one.
    EXPECT_TRUE(holds(
        filed.id == open.id && filed.status == 1 && filed.keywords.toString() == kKeywords
            && filed.catID.toInt()
                   == scalar(QStringLiteral("SELECT CatID FROM Categories WHERE CatName=") + quoted(kCategory)).toInt()
            && filed.actionDate.toString().startsWith(kDateStored),
        QStringLiteral("filed into container %1 of '%2' as status 1, keywords '%3', category %4, date "
                       "'%5' (it went to container ID %6 with status %7, keywords '%8', category %9, "
                       "date '%10')")
            .arg(QString::number(open.number), location, kKeywords, kCategory, kDateStored, QString::number(filed.id),
                 QString::number(filed.status), filed.keywords.toString(), QString::number(filed.catID.toInt()))
            .arg(filed.actionDate.toString())));
    EXPECT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the focus goes back to the browser's rows when the wizard closes")));
}

TEST_F(KeyboardRun, FindsItByFastFind)
{
    step(QStringLiteral("fast find"));
    // The ID is -1 until the filing has worked, so this step stops at once with a clear message
    // instead of searching for nothing.
    ASSERT_TRUE(holds(s_filedID > 0, QStringLiteral("a paper was filed")));
    fastFind(QStringLiteral("ctrl+k"), kFastFindWord, s_filedID);
}

TEST_F(KeyboardRun, FindsItByTheFindDialog)
{
    step(QStringLiteral("the Find dialog"));
    ASSERT_TRUE(holds(s_filedID > 0, QStringLiteral("a paper was filed")));
    press(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(soon([] { return ov::findDialog() && ov::findDialog()->isActiveWindow(); },
                     QStringLiteral("Ctrl+F opens the Find dialog, active")));
    ov::frmFind2* dlg = ov::findDialog();
    // The dialog has to put the focus into its first box by itself, since no pointer is used to
    // get there.
    ASSERT_TRUE(focusOn(dlg->txtTarget[0], QStringLiteral("the dialog's first search box")));
    ASSERT_TRUE(typeInto(dlg->txtTarget[0], kFindWord, [dlg] { return dlg->txtTarget[0]->text(); }));
    press(QStringLiteral("Return"));
    ASSERT_TRUE(soon(
        [] {
            // The search text is checked too, because the fast find before this already left the
            // same single container on the screen. Without it the old result would pass for the
            // new one.
            return ov::currentSearch().WhereClause.contains(QLatin1Char('*') + kFindWord + QLatin1Char('*'))
                   && showsOnly(s_filedID);
        },
        QStringLiteral("Enter finds the paper by its keyword '%1'").arg(kFindWord)));
    screenshot(QStringLiteral("kb-03-find"));
    // The dialog keeps the keyboard for another search.
    ASSERT_TRUE(soon([dlg] { return dlg->isActiveWindow() && focusInside(dlg); },
                     QStringLiteral("the Find dialog keeps the keyboard after its search")));

    step(QStringLiteral("close the Find dialog"));
    // The dialog may be deleted when it closes, and the guard then reads null. The plain pointer
    // must not be used after Escape.
    QPointer<ov::frmFind2> guard(dlg);
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(
        soon([guard] { return !guard || !guard->isVisible(); }, QStringLiteral("Escape closes the Find dialog")));
    ASSERT_TRUE(soon([] { return mainWin()->isActiveWindow(); }, QStringLiteral("the main window is active again")));
    // An active main window does not say which of its widgets has the focus, so the rows are asked
    // separately. The next tests send letters that rely on it.
    ASSERT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the search results have the focus after the Find dialog closed")));
}

TEST_F(KeyboardRun, PrintsTheBrowserWithItsPrintLetter)
{
    step(QStringLiteral("print the browser"));
    ASSERT_TRUE(holds(browser() && browser()->isActiveWindow(), QStringLiteral("the browser is the active window")));
    // Cleared before the key, so that a preview left from an earlier report cannot meet the wait
    // below.
    ov::reportControl().LastPreview = nullptr;
    press(QStringLiteral("alt+p")); // &Print
    ASSERT_TRUE(soon(
        [] {
            ov::frmReportPreview* p = ov::reportControl().LastPreview;
            return p && p->isVisible() && p->isActiveWindow();
        },
        QStringLiteral("Alt+P (&Print) opens the browser report's preview, active")));
    // A guard of its own, independent of LastPreview. It turns null when the preview is deleted,
    // which is what the wait after Escape looks for.
    QPointer<ov::frmReportPreview> preview = ov::reportControl().LastPreview.data();
    EXPECT_TRUE(holds(preview->windowTitle() == QLatin1String("Orvane Browser Report"),
                      QStringLiteral("the preview is titled \"Orvane Browser Report\"")));
    EXPECT_TRUE(holds(preview->pageCount() >= 1, QStringLiteral("the preview has pages")));
    screenshot(QStringLiteral("kb-04-browser-report"));
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(soon([preview] { return !preview; }, QStringLiteral("Escape closes the preview")));
    ASSERT_TRUE(soon([] { return mainWin()->isActiveWindow(); }, QStringLiteral("the main window is active again")));
    EXPECT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the browser's rows have the focus after the preview closed")));
}

TEST_F(KeyboardRun, EditsItWithTheEditLetter)
{
    step(QStringLiteral("edit the paper"));
    ASSERT_TRUE(holds(s_filedID > 0, QStringLiteral("a paper was filed")));
    // Alt+E works on the current row. It is still the paper found by the searches before, and this
    // makes sure of it before a change is saved.
    ASSERT_TRUE(holds(currentID() == s_filedID, QStringLiteral("the paper is the browser's current row")));
    modals->expect(QStringLiteral("the item wizard (edit)"), windowOfClass("ov::dlgItemWiz"), [](QWidget* w) {
        auto* wizard = static_cast<ov::dlgItemWiz*>(w);
        EXPECT_TRUE(holds(wizard->Tag() == QLatin1String("EDIT"), QStringLiteral("the wizard edits the item")));
        stepThroughItemWizard(wizard, false);
    });
    press(QStringLiteral("alt+e")); // &Edit
    ASSERT_TRUE(modalsDone(QStringLiteral("Alt+E (&Edit) opens the item wizard, which saves the change")));
    activeAgain(QStringLiteral("the item wizard closed"));
    ASSERT_FALSE(HasFatalFailure());
    const ItemRow edited = item(QStringLiteral("ID=%1").arg(s_filedID));
    // Only the name was changed in the wizard, so the status, the keywords and the date have to be
    // as they were filed.
    EXPECT_TRUE(holds(edited.itemName == kEditedName && edited.status == 1 && edited.keywords.toString() == kKeywords
                          && edited.actionDate.toString().startsWith(kDateStored),
                      QStringLiteral("the container holds '%1', status 1, its keywords and date (it holds '%2', status "
                                     "%3, keywords '%4', date '%5')")
                          .arg(kEditedName, edited.itemName, QString::number(edited.status), edited.keywords.toString(),
                               edited.actionDate.toString())));
    // Saving may fill the grid again, so the current row and the focus are waited for and not read
    // at once.
    EXPECT_TRUE(soon([] { return currentID() == s_filedID && browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the edited row is current, with the focus, when the wizard closed")));
}

TEST_F(KeyboardRun, TossesItWithShiftSpaceAndTheTossLetter)
{
    step(QStringLiteral("toss the paper"));
    ASSERT_TRUE(holds(s_filedID > 0, QStringLiteral("a paper was filed")));
    // Read before the toss, which empties the container: the name and the keywords are needed
    // afterwards to find the paper in the Trash.
    const ItemRow before = item(QStringLiteral("ID=%1").arg(s_filedID));
    // On the item's name, where a space would start typing.
    selectCurrentRow(s_filedID, before.itemName, ov::ColItemName);
    ASSERT_FALSE(HasFatalFailure());
    // Two outcomes hang on this question. Alt+N answers No, which empties the container at once,
    // so the checks below expect no intermediate status.
    modals->expect(QStringLiteral("the question whether the toss waits for a confirmation"),
                   messageSaying(QStringLiteral("Trash Location for the item you have selected to Toss")),
                   [](QWidget*) {
                       screenshot(QStringLiteral("kb-06-toss-question"));
                       press(QStringLiteral("alt+n")); // No: tossed at once
                   });
    press(QStringLiteral("alt+t")); // &Toss
    ASSERT_TRUE(modalsDone(QStringLiteral("Alt+T (&Toss) asks whether the toss waits for a confirmation")));
    activeAgain(QStringLiteral("the question closed"));
    ASSERT_FALSE(HasFatalFailure());
    // The container's row stays in the table under the same ID. It goes back to status 0 and the
    // name "(open)".
    const ItemRow emptied = item(QStringLiteral("ID=%1").arg(s_filedID));
    EXPECT_TRUE(holds(emptied.status == 0 && emptied.itemName == QLatin1String("(open)"),
                      QStringLiteral("the container is empty again (status %1, name '%2')")
                          .arg(emptied.status)
                          .arg(emptied.itemName)));
    // The paper itself is now in a row with LocID -50, so it is looked up by name and not by its
    // old ID.
    const ItemRow trash = item(QStringLiteral("LocID=-50 AND ItemName=") + quoted(before.itemName));
    EXPECT_TRUE(holds(trash.found && trash.status == 1 && trash.keywords == before.keywords,
                      QStringLiteral("the Trash holds the paper, status 1 (found: %1, status %2)")
                          .arg(trash.found ? QStringLiteral("yes") : QStringLiteral("no"))
                          .arg(trash.status)));
    EXPECT_TRUE(soon([] { return browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the browser's rows keep the focus after the toss")));
}

TEST_F(KeyboardRun, MovesAnotherPaperAndConfirmsTheMoveInTheTransfersWindow)
{
    step(QStringLiteral("find the paper to move"));
    // Status 1 means that the container holds a paper, and the Trash is left out, so this is the
    // paper in its proper place.
    const ItemRow paper = item(QStringLiteral("LocID<>-50 AND Status=1 AND ItemName=") + quoted(kMovedName));
    ASSERT_TRUE(holds(paper.found, QStringLiteral("the sample has '%1'").arg(kMovedName)));
    const int target = locationID(kTarget);
    // Three conditions for the move: the location exists (its ID is not 0), it is not the one the
    // paper is in, and it has an empty container to take the paper.
    ASSERT_TRUE(
        holds(target != 0 && target != paper.locID && item(QStringLiteral("LocID=%1 AND Status=0").arg(target)).found,
              QStringLiteral("'%1' is another location with an empty container").arg(kTarget)));
    // F6 leads to the same box as Ctrl+K, which the earlier step used, so both keys are tried in
    // the run.
    fastFind(QStringLiteral("F6"), kMovedName, paper.id);
    ASSERT_FALSE(HasFatalFailure());

    step(QStringLiteral("move the paper"));
    selectCurrentRow(paper.id, paper.itemName, ov::ColLocation);
    ASSERT_FALSE(HasFatalFailure());
    // An ASSERT that fails in here leaves the handler with the wizard still open. TearDown() hides
    // such a window before the next step.
    modals->expect(QStringLiteral("the transfer wizard"), windowOfClass("ov::dlgXferWiz"), [](QWidget* w) {
        auto* wizard = static_cast<ov::dlgXferWiz*>(w);
        ASSERT_TRUE(focusOn(wizard->optMove[1], QStringLiteral("Move, the first field")));
        ASSERT_TRUE(holds(wizard->optMove[1]->isChecked(), QStringLiteral("Move is chosen at first")));
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(soon([wizard] { return wizard->cboLocations[1]->isVisible(); },
                         QStringLiteral("step 2, the new location, after Alt+N")));
        press(QStringLiteral("alt+l")); // New &Location
        ASSERT_TRUE(focusOn(wizard->cboLocations[1], QStringLiteral("the location list after Alt+L")));
        // Typing into the list has to choose the entry that begins with these letters, so "Safe"
        // is enough for the whole name.
        RealInput::type(kTarget.left(4));
        ASSERT_TRUE(soon([wizard] { return wizard->cboLocations[1]->currentText() == kTarget; },
                         QStringLiteral("typing '%1' chooses '%2' (chosen: '%3')")
                             .arg(kTarget.left(4), kTarget, wizard->cboLocations[1]->currentText())));
        press(QStringLiteral("alt+n"));
        // The action date is left as the wizard offers it; the step is passed to get to the
        // confirmation.
        ASSERT_TRUE(soon([wizard] { return wizard->cboActionDate[1]->isVisible(); },
                         QStringLiteral("step 3, the action date, after Alt+N")));
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(soon([wizard] { return wizard->chkReqConfirmation[1]->isVisible(); },
                         QStringLiteral("step 4, the confirmation, after Alt+N")));
        ASSERT_TRUE(
            holds(wizard->chkReqConfirmation[1]->isChecked(), QStringLiteral("Require Confirmation is ticked")));
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(soon([wizard] { return wizard->btnForward->text() == QLatin1String("&Transfer"); },
                         QStringLiteral("the summary with its Transfer button after step 4")));
        // Index 0 again holds the summary's copies. They have to repeat what was chosen in the
        // steps before Alt+T carries it out.
        ASSERT_TRUE(holds(wizard->cboLocations[0]->currentText() == kTarget
                              && wizard->chkReqConfirmation[0]->isChecked() && wizard->optMove[0]->isChecked(),
                          QStringLiteral("the summary shows a move to '%1' waiting for confirmation").arg(kTarget)));
        screenshot(QStringLiteral("kb-07-transfer-wizard-summary"));
        press(QStringLiteral("alt+t")); // &Transfer
        ASSERT_TRUE(
            soon([wizard] { return !wizard->isVisible(); }, QStringLiteral("the wizard closes on Alt+T (&Transfer)")));
    });
    // Registered together with the wizard and before the key, because this message follows the
    // wizard directly, with no chance to add a handler in between.
    modals->expect(QStringLiteral("the message that the item was transferred"),
                   messageSaying(QStringLiteral("Transferred 1 Item successfully")), [](QWidget*) {
                       screenshot(QStringLiteral("kb-08-transfer-message"));
                       press(QStringLiteral("Return"));
                   });
    press(QStringLiteral("alt+r")); // T&ransfer
    ASSERT_TRUE(modalsDone(QStringLiteral("Alt+R (T&ransfer) opens the transfer wizard, which moves the paper")));
    activeAgain(QStringLiteral("the transfer wizard and its message closed"));
    ASSERT_FALSE(HasFatalFailure());
    // The pending transfer is found by the paper's old ID, the target and the two flags that say
    // it is neither confirmed nor cancelled; 'M' stands for a move. No such row gives 0, which the
    // next check refuses.
    const int transfer =
        scalar(QStringLiteral(
                   "SELECT TransferID FROM Transfers WHERE OldItemRecID=%1 AND NewLocID=%2 AND IsConfirmed=False "
                   "AND IsCancelled=False AND TransferType='M'")
                   .arg(paper.id)
                   .arg(target))
            .toInt();
    ASSERT_TRUE(holds(transfer > 0, QStringLiteral("a pending move of the paper to '%1' is recorded").arg(kTarget)));
    // NewItemID is compared with NumItemID, the container's number within its location, and not
    // with Items.ID. Hence the new place is described by the location and the number together.
    const int newNumber =
        scalar(QStringLiteral("SELECT NewItemID FROM Transfers WHERE TransferID=%1").arg(transfer)).toInt();
    const QString newPlace = QStringLiteral("LocID=%1 AND NumItemID=%2").arg(target).arg(newNumber);
    // Until the confirmation both containers belong to the move: the old one has status 2 and the
    // new one status 4, already with the paper's name.
    EXPECT_TRUE(
        holds(item(QStringLiteral("ID=%1").arg(paper.id)).status == 2 && item(newPlace).status == 4
                  && item(newPlace).itemName == paper.itemName,
              QStringLiteral("the old container is departing (2) and the new one arriving (4) with the paper")));

    step(QStringLiteral("confirm the move in the transfers window"));
    press(QStringLiteral("ctrl+t")); // View > &Transfers
    ASSERT_TRUE(soon([] { return ov::transfersWindow() && ov::transfersWindow()->isVisible(); },
                     QStringLiteral("Ctrl+T opens the transfers window")));
    ov::frmTransfers* transfers = ov::transfersWindow();
    ASSERT_TRUE(
        soon([transfers] { return transfers->listGrid()->view()->hasFocus() && transfers->listGrid()->rowCount() > 0; },
             QStringLiteral("the transfers window lists the pending transfers, its rows with the focus")));
    screenshot(QStringLiteral("kb-09-transfers"));
    // Down, row by row, to the move just made, as a user reading the list.
    ov::DataGrid* grid = transfers->listGrid();
    // The row is recognised by its TransferID, because the sample has a pending transfer of its
    // own and the order of the list is not assumed.
    const auto onIt = [transfers, transfer] {
        return transfers->selectedValue(QStringLiteral("TransferID")).toInt() == transfer;
    };
    // Starts at the top, so that going down passes each row whichever one was current before.
    press(QStringLiteral("ctrl+Home"));
    // The row is checked before each Down, with up to 500 ms for the selection to follow the last
    // key. The loop therefore stops on the move's row and does not run past it.
    for (int i = 0; i < grid->rowCount() && !QTest::qWaitFor(onIt, 500); ++i)
        press(QStringLiteral("Down"));
    ASSERT_TRUE(soon(onIt, QStringLiteral("the arrow keys reach the move's row and select it")));
    press(QStringLiteral("alt+o")); // C&onfirm
    // The database is asked again and again until the flag is set. Comparing with "not 0" accepts
    // true as 1 as well as -1.
    ASSERT_TRUE(soon(
        [transfer] {
            return scalar(QStringLiteral("SELECT IsConfirmed FROM Transfers WHERE TransferID=%1").arg(transfer)).toInt()
                   != 0;
        },
        QStringLiteral("Alt+O (C&onfirm) confirms the move")));
    // The confirmation ends both intermediate states: the old container goes from 2 to 0 and the
    // new one from 4 to 1.
    EXPECT_TRUE(holds(item(QStringLiteral("ID=%1").arg(paper.id)).status == 0 && item(newPlace).status == 1
                          && item(newPlace).itemName == paper.itemName,
                      QStringLiteral("the old container is empty (0) and the paper is in '%1' (1)").arg(kTarget)));
    // Exactly one is left. A count of 0 would mean that the confirmation took the sample's
    // transfer along, and 2 that the move is still open.
    EXPECT_TRUE(holds(
        scalar(QStringLiteral("SELECT Count(*) FROM Transfers WHERE IsConfirmed=False AND IsCancelled=False")).toInt()
            == 1,
        QStringLiteral("the sample's own pending transfer is still pending")));
    EXPECT_TRUE(soon([transfers] { return transfers->listGrid()->view()->hasFocus(); },
                     QStringLiteral("the transfers window's rows have the focus after the confirmation")));
}

TEST_F(KeyboardRun, ClosesTheWindowsWithCtrlF4AndTypingGoesToTheFastFindBox)
{
    // Ctrl+F4 closes the active child window; the Close letter does when it
    // does not (the step has failed by then), so that the last check is
    // still made.
    const auto closeChild = [](QWidget* window, const QString& name) {
        // The window may be deleted or merely hidden when it closes. The guard lets the conditions
        // handle both.
        QPointer<QWidget> guard(window);
        press(QStringLiteral("ctrl+F4"));
        const bool closed = QTest::qWaitFor([guard] { return !guard || !guard->isVisible(); }, 3000);
        EXPECT_TRUE(holds(closed, QStringLiteral("Ctrl+F4 closes the %1").arg(name)));
        // With the window still there the failure is already noted, and Alt+C clears the way for
        // the steps that follow.
        if (!closed && guard) {
            press(QStringLiteral("alt+c")); // &Close
            ASSERT_TRUE(soon([guard] { return !guard || !guard->isVisible(); },
                             QStringLiteral("Alt+C (&Close) closes the %1").arg(name)));
        }
    };
    step(QStringLiteral("close the transfers window"));
    ov::frmTransfers* transfers = ov::transfersWindow();
    ASSERT_TRUE(holds(transfers && transfers->isVisible() && focusInside(transfers),
                      QStringLiteral("the transfers window is open with the focus")));
    closeChild(transfers, QStringLiteral("transfers window"));
    // The ASSERT in closeChild() ends just the lambda, so the test asks here whether it may go on.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(soon([] { return browser() && browser()->Grid1->view()->hasFocus(); },
                     QStringLiteral("the browser's rows have the focus when the transfers window closed"), 3000));
    // The next Ctrl+F4 closes whatever child window is active, so it has to be the browser.
    ASSERT_TRUE(holds(browser() && browser()->isActiveWindow(), QStringLiteral("the browser is the active window")));

    step(QStringLiteral("close the browser"));
    // The user's close of the browser tells once that searching goes on.
    modals->allow(QStringLiteral("the note that the browser closes"),
                  warnOnceSaying(QStringLiteral("even though the browser will be closed")),
                  pressKeys(QStringLiteral("Return")));
    closeChild(browser(), QStringLiteral("browser"));
    ASSERT_FALSE(HasFatalFailure());
    // The note about the search may still be open when the browser has gone. Both have to be
    // finished before typing starts.
    ASSERT_TRUE(
        soon([] { return !browser() && !QApplication::activeModalWidget(); }, QStringLiteral("the browser is gone")));

    step(QStringLiteral("type with no child window left"));
    QComboBox* box = mainWin()->cboFastFind();
    // Nothing is pressed to get there: with the last child window gone, the focus has to go to
    // this box by itself.
    ASSERT_TRUE(soon([box] { return QApplication::focusWidget() == box; },
                     QStringLiteral("the fast-find box has the focus when the last child window closed")));
    // typeInto() is content if the text ends in "tax". The comparison after it makes sure that the
    // last search was replaced and not added to.
    ASSERT_TRUE(typeInto(box, QStringLiteral("tax"), [box] { return box->currentText(); }));
    // The box took the focus with its last search selected: typed over.
    EXPECT_TRUE(holds(box->currentText() == QLatin1String("tax"),
                      QStringLiteral("the typing went onto the last search: '%1'").arg(box->currentText())));
}

// Every Alt letter of a window, a dialog or a menu does one thing: two
// controls of one window, or two entries of one menu, never share one.
TEST_F(KeyboardRun, PrintsALabelSheetFromTheReportsMenu)
{
    step(QStringLiteral("print a label sheet"));
    // Activated from code, as the step before may have ended with another window in front. The
    // check then waits until the window manager has done it.
    mainWin()->activateWindow();
    ASSERT_TRUE(soon([] { return mainWin()->isActiveWindow(); }, QStringLiteral("the main window is active")));
    // The handler covers the whole stay in the wizard: its steps, the preview opened from the
    // summary, the return to the wizard and the leaving of it.
    modals->expect(QStringLiteral("the label wizard"), windowOfClass("ov::dlgLabelWiz"), [](QWidget* w) {
        auto* wizard = static_cast<ov::dlgLabelWiz*>(w);
        ASSERT_TRUE(focusOn(wizard->cboLocation[1], QStringLiteral("the location list of step 1")));
        press(QStringLiteral("Down")); // the first location
        ASSERT_TRUE(soon([wizard] { return !wizard->cboLocation[1]->currentText().isEmpty(); },
                         QStringLiteral("a location is chosen")));
        press(QStringLiteral("alt+n"));
        // In SSTab1, tab 0 holds the steps and tab 1 the summary, as the check after step 4 shows.
        // A step is told by which of its fields is visible.
        ASSERT_TRUE(
            soon([wizard] { return wizard->SSTab1->currentIndex() == 0 && wizard->cboLabelSize[1]->isVisible(); },
                 QStringLiteral("step 2 shows")));
        press(QStringLiteral("alt+z"));
        ASSERT_TRUE(focusOn(wizard->cboLabelSize[1], QStringLiteral("the label size list of step 2")));
        press(QStringLiteral("Down"));
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(focusOn(wizard->chkLocation[1], QStringLiteral("the first field box of step 3")));
        press(QStringLiteral("alt+m"));
        ASSERT_TRUE(soon([wizard] { return wizard->chkItemName[1]->isChecked(); },
                         QStringLiteral("Alt+M ticks the item name")));
        press(QStringLiteral("alt+n")); // step 4, how many: the whole location
        ASSERT_TRUE(focusOn(wizard->optPrintAll[1], QStringLiteral("the choice of step 4")));
        press(QStringLiteral("alt+n"));
        ASSERT_TRUE(
            soon([wizard] { return wizard->SSTab1->currentIndex() == 1; }, QStringLiteral("the summary shows")));
        // Forgets the preview from the browser report, so that only a new one can meet the wait
        // below.
        ov::reportControl().LastPreview = nullptr;
        press(QStringLiteral("alt+p")); // &Preview
        ASSERT_TRUE(soon(
            [] {
                ov::frmReportPreview* p = ov::reportControl().LastPreview;
                return p && p->isVisible() && p->pageCount() >= 1;
            },
            QStringLiteral("Alt+P (&Preview) shows the label sheet")));
        QPointer<ov::frmReportPreview> preview = ov::reportControl().LastPreview.data();
        // Escape goes to the active window. Sent too early it would reach the wizard and bring up
        // its closing question before the preview is gone.
        ASSERT_TRUE(soon([preview] { return preview && preview->isActiveWindow(); },
                         QStringLiteral("the label preview is active")));
        screenshot(QStringLiteral("kb-05-label-sheet"));
        press(QStringLiteral("Escape"));
        ASSERT_TRUE(soon([preview] { return !preview; }, QStringLiteral("Escape closes the preview")));
        // The next Escape is meant for the wizard, so the wizard has to have the keyboard back
        // first.
        ASSERT_TRUE(soon([wizard] { return wizard->isActiveWindow(); }, QStringLiteral("the wizard is active again")));
        // An expectation added while the wizard's own handler is still running. It has to be there
        // before Escape, because the question opens in answer to that key.
        modals->expect(QStringLiteral("the question whether to leave the label wizard"),
                       messageSaying(QStringLiteral("want to close the LabelWizard")),
                       pressKeys(QStringLiteral("alt+y")));
        press(QStringLiteral("Escape"));
    });
    // No child window is left, so Alt+R is the menu's.
    press(QStringLiteral("alt+r")); // &Reports
    // The letter P belongs to the open menu. Sent before the menu is up it would go to the window
    // instead.
    ASSERT_TRUE(soon([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                     QStringLiteral("Alt+R opens the Reports menu")));
    press(QStringLiteral("p")); // &Print Labels
    // This waits for both the wizard and the closing question registered from inside its handler,
    // and for the handlers to have returned.
    ASSERT_TRUE(modalsDone(QStringLiteral("P (&Print Labels) opens the label wizard, which previews a sheet")));
    activeAgain(QStringLiteral("the label wizard closed"));
}

TEST_F(KeyboardRun, EveryAltLetterOfAWindowOrAMenuDoesOneThing)
{
    step(QStringLiteral("walk the windows for their letters"));
    // Findings are collected over all the windows and judged once at the end, so one run lists
    // them together.
    QStringList twice;
    // A window that did not open is entered as a finding, so a null pointer makes the test fail
    // instead of passing unseen.
    const auto check = [&twice](QWidget* w, const QString& name) {
        if (!w) {
            twice << name + QStringLiteral(": did not open");
            return;
        }
        for (const QString& t : twiceUsedOnEveryPage(w))
            twice << name + QStringLiteral(": ") + t;
    };
    // The main window's menu bar and its menus.
    {
        // The titles in the bar compete with one another and not with the entries below them, so
        // they have a map of their own.
        QMap<QChar, QStringList> titles;
        for (QAction* a : mainWin()->menuBar()->actions()) {
            if (!a->isVisible() || !a->menu())
                continue;
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            if (!key.isEmpty())
                titles[QChar(key[0].key()).toLower()] << QString(a->text()).remove(QLatin1Char('&'));
            twice << twiceUsedInMenu(a->menu(), QString(a->text()).remove(QLatin1Char('&')));
        }
        for (const QString& t : twiceUsed(titles))
            twice << QStringLiteral("menu bar: ") + t;
    }
    // The child windows, each with the menus it brings.
    ov::ShowBrowserForm(QString(), QString());
    (void)QTest::qWaitFor([] { return browser() && browser()->isVisible(); }, kWaitMs);
    check(browser(), QStringLiteral("browser"));
    ov::ShowLocationList();
    check(ov::locationListWindow(), QStringLiteral("location list"));
    ov::ShowCategoryList();
    check(ov::categoryListWindow(), QStringLiteral("category list"));
    ov::ShowTransfersForm();
    check(ov::transfersWindow(), QStringLiteral("transfers window"));
    // The list windows are closed through their parent, the subwindow that frames them. The
    // browser is not in this list and stays open for the next look at the menu bar.
    for (QWidget* w : {static_cast<QWidget*>(ov::transfersWindow()), static_cast<QWidget*>(ov::categoryListWindow()),
                       static_cast<QWidget*>(ov::locationListWindow())})
        if (w && w->parentWidget())
            w->parentWidget()->close();
    // The menus again, with the child windows' menus in the bar.
    for (QAction* a : mainWin()->menuBar()->actions()) {
        // Much of the bar is the same as in the first pass, so a finding that is already listed is
        // not repeated.
        if (a->isVisible() && a->menu())
            for (const QString& t : twiceUsedInMenu(a->menu(), QString(a->text()).remove(QLatin1Char('&'))))
                if (!twice.contains(t))
                    twice << t;
    }
    ov::ShowFindDialog();
    (void)QTest::qWaitFor([] { return ov::findDialog() && ov::findDialog()->isVisible(); }, kWaitMs);
    check(ov::findDialog(), QStringLiteral("Find dialog"));
    if (ov::findDialog())
        ov::findDialog()->close();
    ov::showHelpViewer(ov::kHelpCommandContents, 0);
    check(ov::helpViewerWindow(), QStringLiteral("help"));
    if (ov::helpViewerWindow())
        ov::helpViewerWindow()->close();

    // The dialogs, shown without waiting for them.
    {
        // show() returns at once, so no handler is needed for the dialogs in these blocks. The end
        // of each block destroys its dialog before the next one is made.
        ov::dlgPreferences d(mainWin());
        d.fill(ov::ReadPreferences());
        d.show();
        check(&d, QStringLiteral("User Preferences"));
    }
    {
        ov::dlgChangePassword d(mainWin());
        d.show();
        check(&d, QStringLiteral("Change Database Password"));
    }
    {
        ov::dlgDBProps d(mainWin());
        d.show();
        check(&d, QStringLiteral("Database Properties"));
    }
    {
        ov::dlgEditCategory d(mainWin());
        d.show();
        check(&d, QStringLiteral("Edit Category"));
    }
    {
        ov::frmCalendar d(mainWin());
        d.show();
        check(&d, QStringLiteral("date picker"));
    }
    // The wizards, step by step: Next from code, then Cancel.
    modals->allow(QStringLiteral("the question whether to leave a wizard"), messageSaying(QStringLiteral("cancel")),
                  pressKeys(QStringLiteral("alt+y")));
    // Makes a handler for one wizard. The name is captured by value, since the parameter is gone
    // by the time the handler runs, while check lives until the end of the test.
    const auto walkWizard = [&check](const QString& name) {
        return [&check, name](QWidget* w) {
            auto* wizard = static_cast<ov::WizardWindow*>(w);
            // The step is checked before the button is looked at, so the last one is checked too.
            // A caption other than "&Next", such as "&Finish", ends the walk without pressing it,
            // and ten steps are the limit.
            for (int i = 0; i < 10; ++i) {
                check(wizard, QStringLiteral("%1 (step %2)").arg(name).arg(i + 1));
                if (wizard->btnForward->text() != QLatin1String("&Next"))
                    break;
                wizard->btnForward->click();
                QTest::qWait(50);
            }
            // Cancel leaves the wizard without saving. If it asks first, the question allowed
            // above is answered with Alt+Y.
            wizard->btnCancel->click();
        };
    };
    modals->expect(QStringLiteral("the location wizard"), windowOfClass("ov::dlgLocationWiz"),
                   walkWizard(QStringLiteral("Location Wizard")));
    // The handler has been registered just before, because the wizard is modal and is worked while
    // it is open. The other wizards below follow the same order.
    ov::ShowLocationWizard(std::nullopt, mainWin());
    modals->expect(QStringLiteral("the item wizard"), windowOfClass("ov::dlgItemWiz"),
                   walkWizard(QStringLiteral("Item Wizard")));
    // A container that holds a paper, outside the Trash. The item wizard in its EDIT form and the
    // transfer wizard both need such an item to open with.
    const ItemRow paper = item(QStringLiteral("Status=1 AND LocID<>-50"));
    const QString place =
        scalar(QStringLiteral("SELECT LocName FROM Locations WHERE LocID=%1").arg(paper.locID)).toString();
    ov::ShowItemWizard(QStringLiteral("EDIT"), paper.locID, place, QString::number(paper.number), paper.id, mainWin());
    modals->expect(QStringLiteral("the transfer wizard"), windowOfClass("ov::dlgXferWiz"),
                   walkWizard(QStringLiteral("Transfer Wizard")));
    ov::ShowTransferWizard({paper.id}, mainWin());
    // These four wizards take nothing but their parent window, so one table of function pointers
    // and one loop are enough for them.
    const struct {
        const char* className;
        const char* caption;
        void (*show)(QWidget*);
    } reportWizards[] = {
        {"ov::dlgFileIndexWiz", "File Index Wizard", &ov::ShowFileIndexWizard},
        {"ov::dlgItemListWiz", "Item List Wizard", &ov::ShowItemListWizard},
        {"ov::dlgRetentionWiz", "Retention Worksheet Wizard", &ov::ShowRetentionWizard},
        {"ov::dlgLabelWiz", "Label Wizard", &ov::ShowLabelWizard},
    };
    for (const auto& r : reportWizards) {
        modals->expect(QString::fromLatin1(r.caption), windowOfClass(r.className),
                       walkWizard(QString::fromLatin1(r.caption)));
        r.show(mainWin());
    }
    (void)modalsDone(QStringLiteral("the wizards were walked"));
    for (const QString& t : twice)
        std::fprintf(stderr, "keyboard run: a letter used twice: %s\n", qPrintable(t));
    // One check for the whole list, so the message shows each clash with its window on a line of
    // its own.
    EXPECT_TRUE(holds(twice.isEmpty(), QStringLiteral("every Alt letter does one thing; used twice:\n  ")
                                           + twice.join(QStringLiteral("\n  "))));
}

// Last: a check still listed as awaiting its fix that passed now.
TEST_F(KeyboardRun, TheChecksAwaitingAFixStillFail)
{
    // Only Passed is refused. A listed check that failed or was not reached leaves this test
    // green, and with an empty list the loop has nothing to do.
    for (int i = 0; i < int(kAwaitingFixes.size()); ++i) {
        EXPECT_NE(s_awaited[i], Outcome::Passed)
            << "step \"" << kAwaitingFixes[i].step << "\": \"" << kAwaitingFixes[i].check
            << "\" works now: take it off kAwaitingFixes";
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The QApplication comes first, since the platform name and the widgets depend on it.
    QApplication app(argc, argv);
    ov::ConfigureApplication();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        std::fprintf(stderr, "keyboard run: platform %s, not xcb\n", qPrintable(QGuiApplication::platformName()));
    // Unlike a different platform, which is only reported, missing keys end the run before the
    // first test. The exit code 1 keeps a run that could check nothing from counting as passed.
    if (!RealInput::available()) {
        // Without real keys through the X server the run shows nothing.
        std::fprintf(stderr, "keyboard run: xdotool is missing (scripts/setup installs it)\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
