/*
 * Builds and runs a four-step dialog that creates a storage location or changes an existing one.
 * Each field exists twice, and copyFields carries the values across when the user changes between
 * the steps and the summary. Saving reads only the summary's set: AddNewRecord and
 * UpdateExistingRecord both go through finish, which gathers the values with summaryFields and
 * hands them to the filing functions. ShowLocationWizard drives the whole: it loads the wizard,
 * fills in stored values when editing, clears the change flag, runs the dialog and reads its
 * outcome.
 */
#include "wizards/dlgLocationWiz.h"

#include "wizards/ContainerProgress.h"
#include "wizards/FieldKeys.h"
#include "wizards/WizardFramework.h"

#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "filing/ReviewFreq.h"
#include "common/Prompter.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ov {

dlgLocationWiz::dlgLocationWiz(QWidget* parent) : WizardWindow(QStringLiteral("Location Wizard"), 32, parent)
{
    chkShowSummary->setText(QStringLiteral("&Start with Summary View"));
    for (int e : {1, 0}) {
        txtName[e] = new QLineEdit;
        txtName[e]->setMaxLength(50);
        txtNotes[e] = new QPlainTextEdit;
        txtNotes[e]->setTabChangesFocus(true);
        cboReviewFreq[e] = new QComboBox;
        cboReviewFreq[e]->setEditable(true);
        // Typed text stays in the edit line; with the default policy, Enter would add it to the
        // list as a new entry.
        cboReviewFreq[e]->setInsertPolicy(QComboBox::NoInsert);
        cboReviewFreq[e]->setMaxVisibleItems(20);
        InstallComboDateKeyFilter(cboReviewFreq[e]);
        txtCapacity[e] = new QLineEdit;
        txtCapacity[e]->setMaxLength(10);
        txtCapacity[e]->setAlignment(Qt::AlignRight);
        // The pattern also matches an empty box. Ten digits can go past a 32-bit int, as
        // 9999999999 does, so summaryFields passes the capacity on as text instead of converting
        // it. The line edit owns the validator and deletes it.
        txtCapacity[e]->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCapacity[e]));
        InstallSilentDigitFilter(txtCapacity[e]);
        InstallEnterMovesOn(txtCapacity[e]);
        chkViewable[e] = new QCheckBox(QStringLiteral("Show Location as &tab in Browser"));
        chkViewable[e]->setChecked(true);
        for (QWidget* field : {static_cast<QWidget*>(txtName[e]), static_cast<QWidget*>(txtNotes[e]),
                               static_cast<QWidget*>(cboReviewFreq[e]), static_cast<QWidget*>(txtCapacity[e]),
                               static_cast<QWidget*>(chkViewable[e])})
            trackChanges(field);
        txtName[e]->setObjectName(QStringLiteral("txtName%1").arg(e));
        txtNotes[e]->setObjectName(QStringLiteral("txtNotes%1").arg(e));
        cboReviewFreq[e]->setObjectName(QStringLiteral("cboReviewFreq%1").arg(e));
        txtCapacity[e]->setObjectName(QStringLiteral("txtCapacity%1").arg(e));
        chkViewable[e]->setObjectName(QStringLiteral("chkViewable%1").arg(e));
        // textActivated comes from a choice by the user, not from setEditText, so copyFields and
        // loadLocation can write to the box without opening the date prompt.
        connect(cboReviewFreq[e], &QComboBox::textActivated, this,
                [this, e](const QString& text) { reviewFreqChosen(e, text); });
    }
    SetTextBoxLines(txtNotes[1], 5);
    SetTextBoxLines(txtNotes[0], 3);

    // The step pages.
    QFormLayout* page1 = formOn(picStep[0]);
    page1->addRow(QStringLiteral("Na&me:"), txtName[1]);
    page1->addRow(QStringLiteral("N&otes:"), txtNotes[1]);
    formOn(picStep[1])->addRow(QStringLiteral("&Review frequency:"), cboReviewFreq[1]);
    formOn(picStep[2])->addRow(QStringLiteral("C&apacity:"), txtCapacity[1]);
    auto* page4 = new QVBoxLayout(picStep[3]);
    page4->setContentsMargins(0, 0, 0, 0);
    page4->addWidget(chkViewable[1]);
    page4->addStretch(1);
    // The first three pages have form layouts, but the fourth has the QVBoxLayout made above, so
    // running this loop on to it would make the static_cast invalid.
    for (int i = 0; i < 3; ++i)
        static_cast<QFormLayout*>(picStep[i]->layout())->setRowWrapPolicy(QFormLayout::DontWrapRows);

    // The summary page.
    QFormLayout* summary = formOn(Picture1);
    summary->addRow(QStringLiteral("Na&me:"), txtName[0]);
    summary->addRow(QStringLiteral("N&otes:"), txtNotes[0]);
    summary->addRow(QStringLiteral("&Review frequency:"), cboReviewFreq[0]);
    summary->addRow(QStringLiteral("C&apacity:"), txtCapacity[0]);
    summary->addRow(QString(), chkViewable[0]);

    // Kept hidden: it carries the location's number as text from loadLocation to summaryFields.
    // For a new location it stays empty, which toInt turns into 0.
    lblLocID = new QLabel(this);
    lblLocID->setObjectName(QStringLiteral("lblLocID"));
    lblLocID->hide();
}

// Steps are numbered from 1 here while picStep counts from 0, so the texts of step 3 belong to
// picStep[2], the capacity page. The review frequency boxes are emptied as well, so stored values
// have to be filled in after this has run.
void dlgLocationWiz::InitWizard()
{
    WizData.WIZ_NUMSTEPS = 4;
    WizData.mszFinishString = QStringLiteral("&Finish");
    WizData.mszFinishButton = QStringLiteral("finish.bmp");
    WizData.mszWizardName = QStringLiteral("LocationWizard");
    const QuietScope quiet(*this);
    for (QComboBox* box : cboReviewFreq) {
        FillReviewFreqList(*box);
        // Filling an empty combo box makes its first entry current. Without this reset a new
        // location would start with a frequency nobody chose.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    WizData.SetBigMsg(1, QStringLiteral("Location Name"));
    WizData.SetLittleMsg(1, 12016);
    WizData.SetBitmap(1, QStringLiteral("loc_name.bmp"));
    WizData.SetBigMsg(2, QStringLiteral("Default Review Frequency"));
    WizData.SetLittleMsg(2, 12017);
    WizData.SetBitmap(2, QStringLiteral("loc_actiondate.bmp"));
    WizData.SetBigMsg(3, QStringLiteral("Storage Capacity"));
    WizData.SetLittleMsg(3, 12018);
    WizData.SetBitmap(3, QStringLiteral("loc_capacity.bmp"));
    WizData.SetBigMsg(4, QStringLiteral("View Location Tab in Browser"));
    WizData.SetLittleMsg(4, 12019);
    WizData.SetBitmap(4, QStringLiteral("loc_tabs.bmp"));
}

void dlgLocationWiz::copyFields(int from, int to)
{
    const QuietScope quiet(*this);
    txtName[to]->setText(txtName[from]->text());
    // setPlainText drops the undo history and moves the cursor to the start, so notes that are
    // already equal are left alone.
    if (txtNotes[to]->toPlainText() != txtNotes[from]->toPlainText())
        txtNotes[to]->setPlainText(txtNotes[from]->toPlainText());
    // Only the text is copied, since a typed frequency may match no list entry. The box's current
    // index can differ from its text, so read currentText, as summaryFields does.
    cboReviewFreq[to]->setEditText(cboReviewFreq[from]->currentText());
    txtCapacity[to]->setText(txtCapacity[from]->text());
    chkViewable[to]->setChecked(chkViewable[from]->isChecked());
}

// finish reads element 0 alone, so a value left only on the step pages would not be saved without
// this copy.
void dlgLocationWiz::SwitchToSummary()
{
    WizardSummaryView(*this);
    copyFields(1, 0);
}

void dlgLocationWiz::SwitchToSteps()
{
    WizardStepsView(*this);
    copyFields(0, 1);
}

QWidget* dlgLocationWiz::firstField(int element) const
{
    return txtName[element];
}

// Reacts to one list entry, the one that asks for a specific date; any other choice stays in the
// box as it is. The picked date replaces the entry's own text, and a null answer empties the box,
// so that entry is not left behind as a frequency.
void dlgLocationWiz::reviewFreqChosen(int element, const QString& text)
{
    if (text != QLatin1String(kSpecificDateEntry))
        return;
    const QVariant picked = prompter().date(QVariant());
    cboReviewFreq[element]->setEditText(picked.isNull() ? QString() : picked.toString());
    cboReviewFreq[element]->setFocus();
}

// Name and notes lose white space at both ends, so a name of blanks alone becomes empty. Capacity
// and frequency go on exactly as they stand in their boxes.
LocationFields dlgLocationWiz::summaryFields() const
{
    LocationFields f;
    f.name = txtName[0]->text().trimmed();
    f.notes = txtNotes[0]->toPlainText().trimmed();
    f.capacity = txtCapacity[0]->text();
    f.viewable = chkViewable[0]->isChecked();
    f.reviewFreq = cboReviewFreq[0]->currentText();
    f.locID = lblLocID->text().toInt();
    return f;
}

bool dlgLocationWiz::finish(bool adding)
{
    LocationFields fields = summaryFields();
    LocationField focus = LocationField::None;
    bool ok = false;
    {
        ContainerProgress progress(this);
        ok = adding ? LocationWizardAddNewRecord(fields, &focus, progress.callback())
                    : LocationWizardUpdateExistingRecord(fields, &focus, progress.callback());
        // Stopped: nothing was saved; the capacity is what to change.
        if (progress.wasCancelled())
            focus = LocationField::Capacity;
    }
    if (!ok) {
        {
            // The capacity box is set to what fields holds after the filing call, so the user goes
            // on from that value.
            const QuietScope quiet(*this);
            txtCapacity[0]->setText(fields.capacity);
        }
        switch (focus) {
        case LocationField::Name: FocusIfPossible(txtName[0]); break;
        case LocationField::Capacity: FocusIfPossible(txtCapacity[0]); break;
        case LocationField::ReviewFreq: FocusIfPossible(cboReviewFreq[0]); break;
        case LocationField::None: break;
        }
    }
    return ok;
}

bool dlgLocationWiz::AddNewRecord()
{
    return finish(true);
}

bool dlgLocationWiz::UpdateExistingRecord()
{
    return finish(false);
}

// Returns false before touching a field when there is no row to read. Otherwise the summary's set
// is filled from the record and then copied to the step pages, so both views start out equal.
bool dlgLocationWiz::loadLocation(int locID)
{
    auto rs = OpenSnapshot(QStringLiteral("SELECT * FROM Locations WHERE LocID=") + QString::number(locID));
    if (!rs || rs->EOF_())
        return false;
    const QuietScope quiet(*this);
    lblLocID->setText(QString::number(locID));
    txtCapacity[0]->setText(FieldValueOrZero(rs->value(QStringLiteral("MaxCapacity"))).toString());
    txtName[0]->setText(NullToText(rs->value(QStringLiteral("LocName"))));
    txtNotes[0]->setPlainText(NullToText(rs->value(QStringLiteral("LocNote"))));
    cboReviewFreq[0]->setEditText(NullToText(rs->value(QStringLiteral("ReviewFreqString"))));
    SetCheckBox(chkViewable[0], rs->value(QStringLiteral("Viewable")).toInt());
    rs->Close();
    // copyFields opens its own QuietScope inside the one above, so these scopes have to stand
    // being nested.
    copyFields(0, 1);
    // Both sets are disabled, or the fields could still be edited in the other view. Nothing here
    // enables them again, which works because ShowLocationWizard builds a new window on each call.
    if (locID == kTrashLocID) {
        for (int e = 0; e < 2; ++e) {
            txtCapacity[e]->setEnabled(false);
            txtName[e]->setEnabled(false);
            txtNotes[e]->setEnabled(false);
            cboReviewFreq[e]->setEnabled(false);
        }
    }
    return true;
}

bool ShowLocationWizard(std::optional<int> locID, QWidget* parent)
{
    dlgLocationWiz w(parent);
    w.load();
    QString mode = QStringLiteral("NEW");
    // The test is for a number being given, not for its value: a locID of 0 would still mean
    // editing.
    if (locID) {
        mode = QStringLiteral("EDIT");
        if (!w.loadLocation(*locID))
            return false;
    }
    RestoreWindowPosition(&w);
    w.setTag(mode);
    // Cleared after the stored values are in and just before the dialog runs, so that filling the
    // fields does not count as a change by the user.
    w.WizData.bIsDirty = false;
    w.exec();
    const bool finished = w.outcome() == QStringLiteral("OK");
    w.unload();
    return finished;
}

} // namespace ov
