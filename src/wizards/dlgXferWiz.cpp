/*
 * Runs the four-step transfer wizard, from building its pages to handing the finished choices to
 * TransferWizardAddNewRecord. Each question has two sets of controls, one on the step pages and
 * one on the summary, and copyFields carries the answers across whenever the view switches.
 * Finishing reads the summary's set, so a step answer counts once SwitchToSummary has copied it.
 * ValidateTransfer must pass before the values are gathered, and ShowTransferWizard passes in the
 * selected rows and runs the window modally.
 */
#include "wizards/dlgXferWiz.h"

#include "wizards/WizardFramework.h"
#include "wizards/WizardLists.h"

#include "filing/ReviewFreq.h"
#include "filing/Transfers.h"
#include "common/Prompter.h"
#include "ui/Utilities.h"
#include "base/DateText.h"
#include "common/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ov {
namespace {

const QString kLocationSql = QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName");

} // namespace

dlgXferWiz::dlgXferWiz(QWidget* parent) : WizardWindow(QStringLiteral("Transfer Wizard"), 61, parent)
{
    // Both sets come from one loop, so a field added here exists in both; it also needs a line in
    // copyFields, or its answer is lost at a view switch.
    for (int e : {1, 0}) {
        fraType[e] = new QGroupBox(QStringLiteral("Type of Transfer"));
        optMove[e] = new QRadioButton(QStringLiteral("&Move"));
        optDuplicate[e] = new QRadioButton(QStringLiteral("&Duplicate"));
        optMove[e]->setObjectName(QStringLiteral("optMove%1").arg(e));
        optDuplicate[e]->setObjectName(QStringLiteral("optDuplicate%1").arg(e));
        optMove[e]->setChecked(true);
        // Each set has its own group, so choosing a button on the step page leaves the summary's
        // pair alone until copyFields runs.
        auto* group = new QButtonGroup(fraType[e]);
        group->addButton(optMove[e]);
        group->addButton(optDuplicate[e]);
        auto* box = new QVBoxLayout(fraType[e]);
        box->addWidget(optMove[e]);
        box->addWidget(optDuplicate[e]);

        cboLocations[e] = new QComboBox;
        cboLocations[e]->setObjectName(QStringLiteral("cboLocations%1").arg(e));
        cboActionDate[e] = new QComboBox;
        cboActionDate[e]->setObjectName(QStringLiteral("cboActionDate%1").arg(e));
        cboActionDate[e]->setEditable(true);
        // Enter must not add typed text to the list: actionDateValid accepts a listed entry
        // without parsing it.
        cboActionDate[e]->setInsertPolicy(QComboBox::NoInsert);
        cboActionDate[e]->setMaxVisibleItems(21);
        // textActivated fires on the user's choice only, so copying or presetting the text never
        // opens the date prompt.
        connect(cboActionDate[e], &QComboBox::textActivated, this,
                [this, e](const QString& text) { actionDateChosen(e, text); });
        chkReqConfirmation[e] = new QCheckBox(QStringLiteral("&Require Confirmation"));
        chkReqConfirmation[e]->setObjectName(QStringLiteral("chkReqConfirmation%1").arg(e));
        chkReqConfirmation[e]->setChecked(true);
        for (QWidget* field : {static_cast<QWidget*>(optMove[e]), static_cast<QWidget*>(optDuplicate[e]),
                               static_cast<QWidget*>(cboLocations[e]), static_cast<QWidget*>(cboActionDate[e]),
                               static_cast<QWidget*>(chkReqConfirmation[e])})
            trackChanges(field);
    }

    auto* page1 = new QVBoxLayout(picStep[0]);
    page1->setContentsMargins(0, 0, 0, 0);
    page1->addWidget(fraType[1]);
    formOn(picStep[1])->addRow(QStringLiteral("New &Location:"), cboLocations[1]);
    formOn(picStep[2])->addRow(QStringLiteral("&Action Date:"), cboActionDate[1]);
    auto* page4 = new QVBoxLayout(picStep[3]);
    page4->setContentsMargins(0, 0, 0, 0);
    page4->addWidget(chkReqConfirmation[1]);
    page4->addStretch(1);

    QFormLayout* summary = formOn(Picture1);
    summary->addRow(fraType[0]);
    summary->addRow(QStringLiteral("New &Location:"), cboLocations[0]);
    summary->addRow(QStringLiteral("&Action Date:"), cboActionDate[0]);
    summary->addRow(QString(), chkReqConfirmation[0]);
}

void dlgXferWiz::InitWizard()
{
    // Steps count from 1 in these messages, while picStep counts from 0: step 3, the action date,
    // is picStep[2].
    WizData.WIZ_NUMSTEPS = 4;
    WizData.mszFinishString = QStringLiteral("&Transfer");
    WizData.mszFinishButton = QStringLiteral("transfer.bmp");
    WizData.mszWizardName = QStringLiteral("TransferWizard");
    WizData.SetBigMsg(1, QStringLiteral("Type of Transfer"));
    WizData.SetLittleMsg(1, 12020);
    WizData.SetBitmap(1, QStringLiteral("tr_type.bmp"));
    WizData.SetBigMsg(2, QStringLiteral("New location"));
    WizData.SetLittleMsg(2, 12021);
    WizData.SetBitmap(2, QStringLiteral("tr_location.bmp"));
    WizData.SetBigMsg(3, QStringLiteral("Action Date"));
    WizData.SetLittleMsg(3, 12022);
    WizData.SetBitmap(3, QStringLiteral("loc_actiondate.bmp"));
    WizData.SetBigMsg(4, QStringLiteral("Require confirmation"));
    WizData.SetLittleMsg(4, 12023);
    WizData.SetBitmap(4, QStringLiteral("tr_confirm.bmp"));
    const QuietScope quiet(*this);
    for (int e = 0; e < 2; ++e) {
        FillReviewFreqList(*cboActionDate[e]);
        cboActionDate[e]->insertItem(0, QString::fromLatin1(kUseCurrentActionDate));
        // Filling a combo box can select an entry, so the selection and text are cleared
        // afterwards. The date starts empty, which actionDateValid accepts.
        cboActionDate[e]->setCurrentIndex(-1);
        cboActionDate[e]->setEditText(QString());
        FillListFromQuery(cboLocations[e], kLocationSql);
        cboLocations[e]->setCurrentIndex(-1);
    }
}

void dlgXferWiz::copyFields(int from, int to)
{
    const QuietScope quiet(*this);
    // The checked button of an exclusive group ignores setChecked(false). Copying Duplicate over
    // Move, this line changes nothing and the next one checks Duplicate, which unchecks Move.
    optMove[to]->setChecked(optMove[from]->isChecked());
    optDuplicate[to]->setChecked(optDuplicate[from]->isChecked());
    // The index can be copied because InitWizard fills both location boxes with the same query;
    // the date goes as text, since a typed date has no index.
    cboLocations[to]->setCurrentIndex(cboLocations[from]->currentIndex());
    cboActionDate[to]->setEditText(cboActionDate[from]->currentText());
    chkReqConfirmation[to]->setChecked(chkReqConfirmation[from]->isChecked());
}

void dlgXferWiz::SwitchToSummary()
{
    WizardSummaryView(*this);
    copyFields(1, 0);
}

void dlgXferWiz::SwitchToSteps()
{
    WizardStepsView(*this);
    copyFields(0, 1);
}

QWidget* dlgXferWiz::firstField(int element) const
{
    return optMove[element];
}

void dlgXferWiz::actionDateChosen(int element, const QString& text)
{
    if (text != QLatin1String(kSpecificDateEntry))
        return;
    const QVariant picked = prompter().date(QVariant());
    // A null answer empties the box, so the entry that asked for the date does not stay behind as
    // its text.
    cboActionDate[element]->setEditText(picked.isNull() ? QString() : picked.toString());
    cboActionDate[element]->setFocus();
}

bool dlgXferWiz::actionDateValid(int element)
{
    QComboBox* box = cboActionDate[element];
    const QString text = box->currentText().trimmed();
    if (text.isEmpty() || text == QLatin1String(kKeepActionDateMarker))
        return true;
    // MatchFixedString ignores case, so an entry typed in other capitals still counts as listed.
    // The entry that opens the date prompt is no answer itself and falls through to the date
    // parsing.
    const int listed = box->findText(text, Qt::MatchFixedString);
    if (listed >= 0 && box->itemText(listed) != QLatin1String(kSpecificDateEntry))
        return true;
    if (const auto date = parseDate(text)) {
        box->setEditText(formatShortDate(*date));
        return true;
    }
    ShowMessage(10007);
    box->setFocus();
    if (box->lineEdit())
        box->lineEdit()->selectAll();
    return false;
}

bool dlgXferWiz::stepFieldsValid(int step)
{
    QWidget* page = step >= 1 && step <= int(picStep.size()) ? picStep[size_t(step - 1)] : nullptr;
    // The date is checked only when leaving the page that holds its box; other steps, and numbers
    // outside the pages, pass.
    return !page || !page->isAncestorOf(cboActionDate[1]) || actionDateValid(1);
}

bool dlgXferWiz::ValidateTransfer()
{
    // Before anything is written: a date the transfer cannot take would
    // leave the new container without the item's date.
    if (!actionDateValid(0))
        return false;
    // No selection becomes 0, the value that sends the focus back to the location box below when
    // the target is refused.
    const int target = cboLocations[0]->currentIndex() < 0 ? 0 : cboLocations[0]->currentData().toInt();
    if (CheckTransferTarget(target))
        return true;
    if (target == 0)
        FocusIfPossible(cboLocations[0]);
    return false;
}

bool dlgXferWiz::AddNewRecord()
{
    if (!ValidateTransfer())
        return false;
    TransferWizardValues values;
    values.targetLocID = cboLocations[0]->currentData().toInt();
    values.requireConfirmation = chkReqConfirmation[0]->isChecked();
    values.move = optMove[0]->isChecked();
    // Read after ValidateTransfer, which rewrites a typed date in the short date format.
    values.actionDateText = cboActionDate[0]->currentText();
    // Each transfer reports its own failures; the wizard's work is done.
    TransferWizardAddNewRecord(values, m_rows);
    return true;
}

bool ShowTransferWizard(const QList<int>& itemRecIDs, QWidget* parent)
{
    dlgXferWiz w(parent);
    w.setSelectedRows(itemRecIDs);
    w.load();
    w.setTag(QStringLiteral("NEW"));
    w.WizData.bIsDirty = false;
    w.exec();
    // True means the wizard finished; a single transfer may still have failed, since AddNewRecord
    // returns true regardless.
    const bool finished = w.outcome() == QStringLiteral("OK");
    w.unload();
    return finished;
}

} // namespace ov
