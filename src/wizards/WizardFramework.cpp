#include "wizards/WizardFramework.h"

#include "wizards/AccessibleNames.h"
#include "wizards/WizardPicture.h"
#include "wizards/WizardResources.h"
#include "wizards/WizardWindow.h"

#include "base/Err.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/ButtonPictures.h"
#include "ui/resources/ResourceLibrary.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <exception>

namespace ov {
namespace {

const QString kSection = QStringLiteral("Wizards");
const QString kSummaryCaption = QStringLiteral("Summary");

// The fields first, then the view check box, then the buttons in the order
// Cancel, Help, Back, Forward.
void orderButtonsLast(WizardWindow& w)
{
    QList<QWidget*> fields;
    QWidget* x = w.nextInFocusChain();
    while (x && x != &w) {
        if (x->window() == &w && (x->focusPolicy() & Qt::TabFocus) && x != w.btnCancel && x != w.btnHelp
            && x != w.btnBack && x != w.btnForward && x != w.chkShowSummary && !fields.contains(x))
            fields << x;
        x = x->nextInFocusChain();
    }
    QWidget* previous = nullptr;
    for (QWidget* f : fields) {
        if (previous)
            QWidget::setTabOrder(previous, f);
        previous = f;
    }
    for (QWidget* b :
         {static_cast<QWidget*>(w.chkShowSummary), static_cast<QWidget*>(w.btnCancel), static_cast<QWidget*>(w.btnHelp),
          static_cast<QWidget*>(w.btnBack), static_cast<QWidget*>(w.btnForward)}) {
        if (previous)
            QWidget::setTabOrder(previous, b);
        previous = b;
    }
}

QStackedWidget* pageStack(WizardWindow& w)
{
    // Null when the first page does not sit in a QStackedWidget; WizardShowStep tests for that.
    return qobject_cast<QStackedWidget*>(w.picStep[0]->parentWidget());
}

} // namespace

QString wizardViewKey(const WizardWindow& w)
{
    // A wizard named Item gets the key ItemSummary. Reading and saving both go through here, so
    // they cannot drift apart.
    return w.WizData.mszWizardName + QStringLiteral("Summary");
}

void WizardLoad(WizardWindow& w)
{
    // A library that fails to load is reported, but the wizard still opens.
    if (!wizardLibrary().load()) {
        MessagePrompt box;
        box.title = QString::fromLatin1(kBoxTitle);
        box.text = QStringLiteral("LoadLibrary failed for ovres.dll");
        box.icon = PromptIcon::None;
        prompter().message(box);
    }
    ShowStatusText(9001);

    {
        // Blocked so that choosing the tab does not set off a view change while the window is half
        // prepared.
        const QSignalBlocker block(w.SSTab1);
        w.SSTab1->setCurrentIndex(0);
    }
    w.SSTab2->setCurrentIndex(0);

    // This tag keeps WizardForward moving through the steps until WizardSummaryView replaces it.
    setTagOf(w.frmNavButtons, QStringLiteral("Next"));
    SetButtonPictureAndCaption(w.btnForward, QStringLiteral("&Next"), QStringLiteral("next.bmp"));
    SetButtonPictureAndCaption(w.btnBack, QStringLiteral("&Back"), QStringLiteral("back.bmp"));
    SetButtonPictureAndCaption(w.btnHelp, QStringLiteral("&Help"), QStringLiteral("help.bmp"));
    SetButtonPictureAndCaption(w.btnCancel, QStringLiteral("&Cancel"), QStringLiteral("cancel.bmp"));

    // Must come before orderButtonsLast, which would otherwise take these widgets for fields and
    // put them in the tab order.
    w.SSTab1->setFocusPolicy(Qt::NoFocus);
    w.SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    w.SSTab2->setFocusPolicy(Qt::NoFocus);
    w.Picture1->setFocusPolicy(Qt::NoFocus);

    // Runs before the step count, the window size and the first page are used below, so that the
    // wizard's own setup counts in them.
    w.InitWizard();
    orderButtonsLast(w);
    NameComboEditLines(w);

    w.SSTab2->hide();
    // A wizard without some of the six pages never shows them.
    for (int i = w.WizData.WIZ_NUMSTEPS; i < CWizData::kMaxSteps; ++i)
        w.picStep[i]->setEnabled(false);

    // The size the largest step and the summary need, fixed for all steps.
    w.adjustSize();
    w.setFixedSize(w.sizeHint());
    RestoreWindowPosition(&w);

    // Only the value -1 opens the summary; any other value opens the steps.
    if (ReadIni(kSection, wizardViewKey(w)) != QStringLiteral("-1")) {
        w.chkShowSummary->setChecked(false);
        {
            const QSignalBlocker block(w.SSTab1);
            w.SSTab1->setCurrentIndex(0);
        }
        // Step 0 stands before the first step, so this shows step 1.
        WizardNext(w, 0);
    } else {
        w.chkShowSummary->setChecked(true);
        WizardNext(w, 0);
        DoEvents();
        // Not finishing yet, so this goes on to the summary.
        WizardForward(w, w.WizData.WIZ_NUMSTEPS);
        // Step 1 is the current one behind the summary, so WizardStepsView will hide the Back
        // button on the way back.
        w.WizData.miCurrentStep = 1;
    }
}

void WizardUnload(WizardWindow& w)
{
    SaveWindowPosition(&w);
    wizardLibrary().unload();
}

void WizardShowStep(WizardWindow& w, int step)
{
    w.lblBigMsg->setText(w.WizData.BigMsg(step));
    w.lblLittleMsg->setText(w.WizData.LittleMsg(step));
    // A step without a page still sets the two texts, but leaves the current page alone. The count
    // comes from the wizard itself, so the index is also held to kMaxSteps.
    if (step >= 1 && step <= w.WizData.WIZ_NUMSTEPS && step <= CWizData::kMaxSteps) {
        if (QStackedWidget* pages = pageStack(w))
            pages->setCurrentWidget(w.picStep[step - 1]);
        w.picStep[step - 1]->update();
    }
    w.btnBack->setVisible(step != 0 && step != 1);
    WizardDrawBitmap(w.picWizBitmap, w.WizData.BITMAP(step));
}

void WizardDrawBitmap(WizardPicture* pane, const QString& bitmap)
{
    if (pane)
        pane->setBitmapName(bitmap);
}

void WizardNext(WizardWindow& w, int step)
{
    // With 4 steps, step 3 shows step 4, and step 4 goes to the summary without changing
    // miCurrentStep here.
    if (step == w.WizData.WIZ_NUMSTEPS) {
        w.SwitchToSummary();
        return;
    }
    w.WizData.miCurrentStep = short(step + 1);
    WizardShowStep(w, step + 1);
}

void WizardBack(WizardWindow& w, int step)
{
    if (step == 1 || step == 0)
        return;
    w.WizData.miCurrentStep = short(step - 1);
    WizardShowStep(w, step - 1);
}

void WizardForward(WizardWindow& w, int step)
{
    if (tagOf(w.frmNavButtons) != w.WizData.mszFinishString) {
        // The step's fields are checked as leaving them checks them: Next
        // by its letter moves no focus.
        if (step >= 1 && !w.stepFieldsValid(step))
            return;
        WizardNext(w, step);
        return;
    }
    // A modal window with its owner stays above it without the topmost
    // mark, so there is nothing to take off before messages come in front.
    bool ok = false;
    try {
        const QString mode = w.Tag();
        if (mode == QStringLiteral("NEW"))
            ok = w.AddNewRecord();
        else if (mode == QStringLiteral("EDIT"))
            ok = w.UpdateExistingRecord();
    } catch (const std::exception& e) {
        InternalError(11005, {dao::Err().Number, QString::fromLocal8Bit(e.what())});
        return;
    } catch (...) {
        InternalError(11005, {dao::Err().Number, dao::Err().Description});
        return;
    }
    if (ok && !w.WizData.mbKeepOpen) {
        setTagOf(w.btnForward, QStringLiteral("OK"));
        w.hideWindow(true);
    }
}

void WizardCancel(WizardWindow& w)
{
    if (w.WizData.bIsDirty && AskYesNo(10025, {w.WizData.mszWizardName}) != PromptAnswer::Yes)
        return;
    setTagOf(w.btnForward, QStringLiteral("CANCEL"));
    w.hideWindow(false);
}

void WizardTabClick(WizardWindow& w)
{
    // Decides by the tab's caption, not its index, so that caption must stay equal to
    // kSummaryCaption.
    if (w.SSTab1->tabText(w.SSTab1->currentIndex()) == kSummaryCaption)
        w.SwitchToSummary();
    else
        w.SwitchToSteps();
}

void WizardStepsView(WizardWindow& w)
{
    setTagOf(w.frmNavButtons, QStringLiteral("Next"));
    SetButtonPictureAndCaption(w.btnForward, QStringLiteral("&Next"), QStringLiteral("next.bmp"));
    // Back is shown only when there is an earlier step to return to.
    w.btnBack->setVisible(w.WizData.miCurrentStep > 1);
    w.SSTab1->setCurrentIndex(0);
}

void WizardSummaryView(WizardWindow& w)
{
    // From here on WizardForward saves the record instead of moving on.
    setTagOf(w.frmNavButtons, w.WizData.mszFinishString);
    SetButtonPictureAndCaption(w.btnForward, w.WizData.mszFinishString, w.WizData.mszFinishButton);
    w.btnBack->setVisible(false);
    w.SSTab1->setCurrentIndex(1);
    w.Picture1->setVisible(true);
}

void WizardSaveViewSetting(WizardWindow& w)
{
    WriteIni(kSection, wizardViewKey(w), w.chkShowSummary->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
}

void FocusFirstWizardField(WizardWindow& w)
{
    // A field that cannot take the focus (disabled, hidden) is left alone.
    FocusIfPossible(w.firstField(w.chkShowSummary->isChecked() ? 0 : 1));
}

} // namespace ov
