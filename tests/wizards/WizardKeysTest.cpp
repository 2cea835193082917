// The wizards by keyboard, the keys sent through the window to the control
// that has the focus: Esc is Cancel on every step and in every control of the
// item, location and transfer wizards; a label's Alt letter goes to its field.

#include "WizardDbTest.h"

#include "data/access/Lookups.h"
#include "wizards/WizardFramework.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>
#include <ostream>
#include <string>

using ov::PromptAnswer;

namespace {

enum class Wizard { Item, Location, Transfer };

const char* wizardName(Wizard w)
{
    switch (w) {
    case Wizard::Item: return "ItemWizard";
    case Wizard::Location: return "LocationWizard";
    case Wizard::Transfer: return "TransferWizard";
    }
    return "";
}

// The framework's own controls, on every page where they are shown.
const QSet<QString> kFrameworkControls{QStringLiteral("chkShowSummary"), QStringLiteral("btnCancel"),
                                       QStringLiteral("btnHelp"), QStringLiteral("btnBack"),
                                       QStringLiteral("btnForward")};

struct PageCase {
    Wizard wizard;
    int page; // a step, or 0 for the summary
    QStringList fields; // the wizard's own focusable controls on that page
};

// The page's name in the test output.
void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << wizardName(c.wizard) << (c.page == 0 ? std::string(" summary") : " step " + std::to_string(c.page));
}

const PageCase kPages[] = {
    {Wizard::Item, 1, {"txtName1"}},
    {Wizard::Item, 2, {"txtKeywords1"}},
    {Wizard::Item, 3, {"cboCategory1"}},
    {Wizard::Item, 4, {"txtDate1", "btnDate1"}},
    {Wizard::Item, 0, {"txtName0", "txtKeywords0", "cboCategory0", "txtDate0", "btnDate0"}},
    {Wizard::Location, 1, {"txtName1", "txtNotes1"}},
    {Wizard::Location, 2, {"cboReviewFreq1"}},
    {Wizard::Location, 3, {"txtCapacity1"}},
    {Wizard::Location, 4, {"chkViewable1"}},
    {Wizard::Location, 0, {"txtName0", "txtNotes0", "cboReviewFreq0", "txtCapacity0", "chkViewable0"}},
    {Wizard::Transfer, 1, {"optMove1", "optDuplicate1"}},
    {Wizard::Transfer, 2, {"cboLocations1"}},
    {Wizard::Transfer, 3, {"cboActionDate1"}},
    {Wizard::Transfer, 4, {"chkReqConfirmation1"}},
    {Wizard::Transfer, 0, {"optMove0", "optDuplicate0", "cboLocations0", "cboActionDate0", "chkReqConfirmation0"}},
};

class WizardKeysTest : public wiztest::WizardDbTest {
protected:
    void SetUp() override
    {
        WizardDbTest::SetUp();
        locID = makeLocation(QStringLiteral("Cabinet"), 3);
        containerID = scalar(QStringLiteral("SELECT ID FROM Items WHERE LocID=%1 AND NumItemID=1").arg(locID)).toInt();
        ASSERT_GT(ov::AddCategory(QStringLiteral("Home"), QString(), true), 0); // a list to open
    }

    // The wizard as its opener sets it up, shown and active.
    std::unique_ptr<ov::WizardWindow> open(Wizard kind)
    {
        std::unique_ptr<ov::WizardWindow> w;
        switch (kind) {
        case Wizard::Item: {
            auto item = std::make_unique<ov::dlgItemWiz>();
            item->lblLocID->setText(QString::number(locID));
            item->txtPosition->setText(QStringLiteral("1  Cabinet"));
            item->setContainer(containerID);
            w = std::move(item);
            break;
        }
        case Wizard::Location: w = std::make_unique<ov::dlgLocationWiz>(); break;
        case Wizard::Transfer: {
            auto xfer = std::make_unique<ov::dlgXferWiz>();
            xfer->setSelectedRows({containerID});
            w = std::move(xfer);
            break;
        }
        }
        w->load();
        w->setTag(QStringLiteral("NEW"));
        w->WizData.bIsDirty = false;
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }

    static void goTo(ov::WizardWindow& w, int page)
    {
        if (page == 0) {
            wiztest::clickTab(w.SSTab1, 1);
            return;
        }
        while (w.WizData.miCurrentStep < page)
            wiztest::click(w.btnForward);
        ASSERT_EQ(w.WizData.miCurrentStep, page);
    }

    static QWidget* control(ov::WizardWindow& w, const QString& name)
    {
        for (QWidget* c : w.findChildren<QWidget*>(name))
            if (c->window() == &w)
                return c;
        return nullptr;
    }

    // The controls a user reaches on the page shown: visible, enabled and
    // taking the focus (an option button not chosen takes it from the arrow
    // keys only), inside the wizard's own window.
    static QSet<QString> focusableControls(ov::WizardWindow& w)
    {
        QSet<QString> names;
        for (QWidget* c : w.findChildren<QWidget*>())
            if (c->window() == &w && c->isVisible() && c->isEnabled() && c->focusPolicy() != Qt::NoFocus
                && !c->focusProxy())
                names << (c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className())
                                                    : c->objectName());
        return names;
    }

    // Puts the focus on the control and presses Esc as the keyboard does.
    static void pressEscapeIn(ov::WizardWindow& w, QWidget* c)
    {
        c->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c) << qPrintable(c->objectName()) << " did not take the focus";
        QTest::keyClick(w.windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
    }

    int locID = 0;
    int containerID = 0;
};

class EscapeOnPage : public WizardKeysTest, public ::testing::WithParamInterface<PageCase> { };

TEST_P(EscapeOnPage, EscInEveryControlCancelsAtOnce)
{
    const PageCase& c = GetParam();
    QSet<QString> expected(c.fields.begin(), c.fields.end());
    QSet<QString> shown;
    {
        auto w = open(c.wizard);
        goTo(*w, c.page);
        shown = focusableControls(*w);
        w->WizData.bIsDirty = false;
    }
    // Every focusable control of the page is one of the table's or the framework's.
    const QSet<QString> unlisted = shown - expected - kFrameworkControls;
    EXPECT_TRUE(unlisted.isEmpty()) << "not in the table: " << qPrintable(QStringList(unlisted.values()).join(", "));
    EXPECT_TRUE((expected - shown).isEmpty())
        << "not focusable on the page: " << qPrintable(QStringList((expected - shown).values()).join(", "));

    for (const QString& name : shown) {
        SCOPED_TRACE(name.toStdString());
        auto w = open(c.wizard);
        goTo(*w, c.page);
        w->WizData.bIsDirty = false; // the clicks that led here
        QWidget* target = control(*w, name);
        ASSERT_NE(target, nullptr);
        pressEscapeIn(*w, target);
        EXPECT_FALSE(w->isVisible()) << "Esc left the wizard open";
        EXPECT_EQ(w->outcome().toStdString(), "CANCEL");
    }
    EXPECT_EQ(prompts->count(), 0) << qPrintable(prompts->texts().join(" | "));
}

std::string pageName(const ::testing::TestParamInfo<PageCase>& info)
{
    return std::string(wizardName(info.param.wizard))
           + (info.param.page == 0 ? std::string("Summary") : "Step" + std::to_string(info.param.page));
}

INSTANTIATE_TEST_SUITE_P(Wizards, EscapeOnPage, ::testing::ValuesIn(kPages), pageName);

// After a change Esc asks first; No keeps the wizard and what was typed,
// Yes closes it. The boxes with a key filter of their own are the ones
// where the key used to be swallowed.
TEST_F(WizardKeysTest, EscAfterAChangeAsksAndNoKeepsTheEntries)
{
    struct Case {
        Wizard wizard;
        int page;
        const char* field;
        const char* typed;
        const char* kept; // the text the box holds after No
    } cases[] = {
        {Wizard::Item, 4, "txtDate1", "3/15/27", "3/15/27"},
        {Wizard::Item, 0, "txtDate0", "13/45", "13/45"}, // a bad date is not checked on the way out
        {Wizard::Location, 2, "cboReviewFreq1", "6/1/27", "6/1/27"},
        {Wizard::Location, 0, "cboReviewFreq0", "6/1/27", "6/1/27"},
        {Wizard::Location, 3, "txtCapacity1", "12", "12"},
        {Wizard::Transfer, 3, "cboActionDate1", "1/2/27", "1/2/27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(wizardName(c.wizard)) + " " + c.field);
        prompts->expectMessage(PromptAnswer::No);
        prompts->expectMessage(PromptAnswer::Yes);
        const int before = prompts->count();
        auto w = open(c.wizard);
        goTo(*w, c.page);
        QWidget* box = control(*w, QString::fromLatin1(c.field));
        ASSERT_NE(box, nullptr);
        wiztest::type(box, QString::fromLatin1(c.typed));
        ASSERT_TRUE(w->WizData.bIsDirty);

        pressEscapeIn(*w, box);
        ASSERT_EQ(prompts->count(), before + 1);
        EXPECT_EQ(prompts->last().text,
                  QStringLiteral("Are you sure you want to close the %1?  If you choose YES, your changes will not "
                                 "be saved.")
                      .arg(QString::fromLatin1(wizardName(c.wizard))));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->outcome().toStdString(), "");
        const QString text = qobject_cast<QComboBox*>(box) ? qobject_cast<QComboBox*>(box)->currentText()
                                                           : qobject_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(text.toStdString(), c.kept);

        pressEscapeIn(*w, box);
        EXPECT_EQ(prompts->count(), before + 2);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->outcome().toStdString(), "CANCEL");
    }
}

// Alt and a label's letter put the focus into the label's field, also where
// the field shares its row with a button.
TEST_F(WizardKeysTest, ALabelsLetterGoesToItsField)
{
    struct Case {
        Wizard wizard;
        int page;
        Qt::Key letter;
        const char* field;
    } cases[] = {
        {Wizard::Item, 1, Qt::Key_M, "txtName1"},           {Wizard::Item, 2, Qt::Key_K, "txtKeywords1"},
        {Wizard::Item, 3, Qt::Key_T, "cboCategory1"},       {Wizard::Item, 4, Qt::Key_A, "txtDate1"},
        {Wizard::Item, 0, Qt::Key_A, "txtDate0"},           {Wizard::Item, 0, Qt::Key_T, "cboCategory0"},
        {Wizard::Location, 1, Qt::Key_O, "txtNotes1"},      {Wizard::Location, 2, Qt::Key_R, "cboReviewFreq1"},
        {Wizard::Location, 3, Qt::Key_A, "txtCapacity1"},   {Wizard::Location, 0, Qt::Key_R, "cboReviewFreq0"},
        {Wizard::Transfer, 2, Qt::Key_L, "cboLocations1"},  {Wizard::Transfer, 3, Qt::Key_A, "cboActionDate1"},
        {Wizard::Transfer, 0, Qt::Key_A, "cboActionDate0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(wizardName(c.wizard)) + " " + c.field);
        auto w = open(c.wizard);
        goTo(*w, c.page);
        w->btnCancel->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->windowHandle(), c.letter, Qt::AltModifier);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus ? focus->objectName().toStdString() : std::string(), c.field);
        EXPECT_TRUE(w->isVisible());
        w->WizData.bIsDirty = false;
    }
    EXPECT_EQ(prompts->count(), 0);
}

// Esc in a list that is open closes the list only; the next Esc cancels.
TEST_F(WizardKeysTest, EscInAnOpenListClosesTheListFirst)
{
    struct Case {
        Wizard wizard;
        int page;
        const char* list;
    } cases[] = {
        {Wizard::Item, 3, "cboCategory1"},       {Wizard::Location, 2, "cboReviewFreq1"},
        {Wizard::Location, 0, "cboReviewFreq0"}, {Wizard::Transfer, 2, "cboLocations1"},
        {Wizard::Transfer, 3, "cboActionDate1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(wizardName(c.wizard)) + " " + c.list);
        auto w = open(c.wizard);
        goTo(*w, c.page);
        w->WizData.bIsDirty = false;
        auto* box = qobject_cast<QComboBox*>(control(*w, QString::fromLatin1(c.list)));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->windowHandle(), Qt::Key_Down, Qt::AltModifier);
        QApplication::processEvents();
        ASSERT_TRUE(box->view()->isVisible()) << "Alt+Down did not open the list";

        // The open list holds the keyboard, so the window system gives the
        // key to the list's own window.
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_TRUE(w->isVisible()) << "Esc in the open list closed the wizard";
        EXPECT_EQ(QApplication::focusWidget(), box);

        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->outcome().toStdString(), "CANCEL");
    }
    EXPECT_EQ(prompts->count(), 0);
}

} // namespace
