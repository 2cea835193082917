/*
 * Edits one item record through four steps or a single summary page, and writes it into an
 * existing row of Items. Both views have their own copy of each editable field; the summary's copy
 * is the one that is checked and saved. ShowItemWizard loads the lists before the record, then
 * runs the window and reports whether it finished with OK. While the user moves between fields, an
 * event filter checks dates and asks about unknown categories, using zero-delay timers so that its
 * questions come after the focus change.
 */
#include "wizards/dlgItemWiz.h"

#include "wizards/FieldKeys.h"
#include "wizards/WizardFramework.h"
#include "wizards/WizardLists.h"

#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "filing/Items.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "common/Prompter.h"
#include "ui/Utilities.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace ov {
namespace {

const QString kCategorySql = QStringLiteral("SELECT CatID, CatName FROM Categories ORDER By CatName");

// A focus change the user made, not one caused by a box or popup appearing.
bool userMovedFocus(const QFocusEvent* e)
{
    // Switching to another window or opening a popup also sends FocusOut, and checking a field
    // then would raise questions although the user has not left it.
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// The label of a date row: its letter goes to the date box, not to the row
// that holds the box and its button.
QLabel* dateLabel(QLineEdit* box)
{
    auto* label = new QLabel(QStringLiteral("&Action Date:"));
    label->setBuddy(box);
    return label;
}

// Null becomes an empty box, and a readable value becomes a short date without its time. Text that
// cannot be read as a date is shown as stored, so the user can see it.
QString dateText(const QVariant& stored)
{
    if (stored.isNull())
        return QString();
    if (const auto dt = parseDateText(stored.toString()))
        return formatShortDate(dt->date());
    return stored.toString();
}

} // namespace

dlgItemWiz::dlgItemWiz(QWidget* parent) : WizardWindow(QStringLiteral("Item Wizard"), 33, parent)
{
    chkShowSummary->setText(QStringLiteral("&Start with Summary View"));
    QWidget* dateRow[2]{};
    for (int e : {1, 0}) {
        txtName[e] = new QLineEdit;
        txtName[e]->setMaxLength(250);
        txtName[e]->setObjectName(QStringLiteral("txtName%1").arg(e));
        txtKeywords[e] = new QPlainTextEdit;
        // Otherwise Tab would insert a tab character instead of moving to the next field.
        txtKeywords[e]->setTabChangesFocus(true);
        txtKeywords[e]->setObjectName(QStringLiteral("txtKeywords%1").arg(e));
        cboCategory[e] = new QComboBox;
        cboCategory[e]->setEditable(true);
        // A new category enters the lists only through addCategory, which gives it an id; Enter
        // alone must not insert it.
        cboCategory[e]->setInsertPolicy(QComboBox::NoInsert);
        cboCategory[e]->setObjectName(QStringLiteral("cboCategory%1").arg(e));
        // An editable combo box is the focus proxy of its line edit, so the box itself receives
        // the FocusOut that eventFilter waits for.
        cboCategory[e]->installEventFilter(this);
        txtDate[e] = new QLineEdit;
        txtDate[e]->setObjectName(QStringLiteral("txtDate%1").arg(e));
        InstallDateKeyFilter(txtDate[e]);
        InstallEnterMovesOn(txtDate[e]);
        txtDate[e]->installEventFilter(this);
        btnDate[e] = new QPushButton(QStringLiteral("..."));
        btnDate[e]->setObjectName(QStringLiteral("btnDate%1").arg(e));
        // Keeps Enter in the dialog from opening the calendar.
        btnDate[e]->setAutoDefault(false);
        btnDate[e]->setToolTip(QStringLiteral("Pick the date from a calendar"));
        btnDate[e]->setAccessibleName(btnDate[e]->toolTip());
        // The label stands beside the row of box and button, so Qt does not
        // find it as the box's name.
        txtDate[e]->setAccessibleName(QStringLiteral("Action Date"));
        btnDate[e]->setFixedWidth(btnDate[e]->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3 + 8);
        connect(btnDate[e], &QPushButton::clicked, this, [this, e] { pickDate(e); });
        dateRow[e] = new QWidget;
        auto* row = new QHBoxLayout(dateRow[e]);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(txtDate[e], 1);
        row->addWidget(btnDate[e]);
        for (QWidget* field : {static_cast<QWidget*>(txtName[e]), static_cast<QWidget*>(txtKeywords[e]),
                               static_cast<QWidget*>(cboCategory[e]), static_cast<QWidget*>(txtDate[e])})
            trackChanges(field);
        // The click marks the window changed even if the calendar is cancelled, because pickDate
        // sets the text from code.
        connect(btnDate[e], &QPushButton::clicked, this, &WizardWindow::markDirty);
    }
    SetTextBoxLines(txtKeywords[1], 5);
    SetTextBoxLines(txtKeywords[0], 3);

    formOn(picStep[0])->addRow(QStringLiteral("Na&me:"), txtName[1]);
    formOn(picStep[1])->addRow(QStringLiteral("&Keywords:"), txtKeywords[1]);
    formOn(picStep[2])->addRow(QStringLiteral("Ca&tegory:"), cboCategory[1]);
    formOn(picStep[3])->addRow(dateLabel(txtDate[1]), dateRow[1]);

    txtPosition = new QLineEdit;
    txtPosition->setObjectName(QStringLiteral("txtPosition"));
    // Shown for information only: it has no partner on a step page, and copyFields leaves it
    // alone.
    txtPosition->setEnabled(false);
    QFormLayout* summary = formOn(Picture1);
    summary->addRow(QStringLiteral("Location"), txtPosition);
    summary->addRow(QStringLiteral("Na&me:"), txtName[0]);
    summary->addRow(QStringLiteral("&Keywords:"), txtKeywords[0]);
    summary->addRow(QStringLiteral("Ca&tegory:"), cboCategory[0]);
    summary->addRow(dateLabel(txtDate[0]), dateRow[0]);

    // Carries the location id that ShowItemWizard writes into it, without being displayed.
    lblLocID = new QLabel(this);
    lblLocID->setObjectName(QStringLiteral("lblLocID"));
    lblLocID->hide();
    // The filter must see the mouse events of these two buttons to drop a click while the category
    // question is pending.
    btnForward->installEventFilter(this);
    btnBack->installEventFilter(this);
}

void dlgItemWiz::InitWizard()
{
    // The four steps match picStep[0] to picStep[3] as filled in the constructor.
    WizData.WIZ_NUMSTEPS = 4;
    WizData.mszFinishString = QStringLiteral("&Finish");
    WizData.mszFinishButton = QStringLiteral("finish.bmp");
    WizData.mszWizardName = QStringLiteral("ItemWizard");
    {
        // The scope ends after the lists are filled, so only this filling is kept from marking the
        // window dirty.
        const QuietScope quiet(*this);
        for (QComboBox* box : cboCategory) {
            FillListFromQuery(box, kCategorySql);
            // Filling may select an entry, so index and text are cleared. This also wipes any
            // category set earlier, which is why loadItem has to run after load.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
    }
    WizData.SetBigMsg(1, QStringLiteral("Item Name"));
    WizData.SetLittleMsg(1, 12008);
    WizData.SetBitmap(1, QStringLiteral("ni_name.bmp"));
    WizData.SetBigMsg(2, QStringLiteral("Keywords"));
    WizData.SetLittleMsg(2, 12009);
    WizData.SetBitmap(2, QStringLiteral("ni_keyword.bmp"));
    WizData.SetBigMsg(3, QStringLiteral("Category"));
    WizData.SetLittleMsg(3, 12010);
    WizData.SetBitmap(3, QStringLiteral("ni_category.bmp"));
    WizData.SetBigMsg(4, QStringLiteral("Action Date"));
    WizData.SetLittleMsg(4, 12011);
    WizData.SetBitmap(4, QStringLiteral("ni_actiondate.bmp"));
}

void dlgItemWiz::copyFields(int from, int to)
{
    const QuietScope quiet(*this);
    txtName[to]->setText(txtName[from]->text());
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    if (txtKeywords[to]->toPlainText() != txtKeywords[from]->toPlainText())
        txtKeywords[to]->setPlainText(txtKeywords[from]->toPlainText());
    const QString category = cboCategory[from]->currentText();
    // MatchFixedString ignores case, so the exact comparison below decides. Typing "tools" finds
    // the entry "Tools" but does not select it, since that is not what was typed.
    const int at = cboCategory[to]->findText(category, Qt::MatchFixedString);
    if (at >= 0 && cboCategory[to]->itemText(at) == category)
        cboCategory[to]->setCurrentIndex(at);
    // Set in either case, so a new category that is in no list still reaches the other view.
    cboCategory[to]->setEditText(category);
    txtDate[to]->setText(txtDate[from]->text());
}

void dlgItemWiz::SwitchToSummary()
{
    WizardSummaryView(*this);
    copyFields(1, 0);
}

void dlgItemWiz::SwitchToSteps()
{
    WizardStepsView(*this);
    copyFields(0, 1);
}

QWidget* dlgItemWiz::firstField(int element) const
{
    return txtName[element];
}

bool dlgItemWiz::stepFieldsValid(int step)
{
    // Steps count from 1 and the array from 0: step 4 is picStep[3]. A step outside the array
    // gives no page and counts as valid.
    QWidget* page = step >= 1 && step <= int(picStep.size()) ? picStep[size_t(step - 1)] : nullptr;
    // The date is the only field checked here. Finding its page by ancestry keeps this right if
    // the steps are reordered.
    if (!page || !page->isAncestorOf(txtDate[1]))
        return true;
    // The check may move the focus or show a message; the flag keeps eventFilter from starting a
    // second check because of that.
    m_inFocusCheck = true;
    const bool valid = CheckDateField(txtDate[1]);
    m_inFocusCheck = false;
    return valid;
}

bool dlgItemWiz::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && !m_inFocusCheck && userMovedFocus(static_cast<QFocusEvent*>(event))) {
        const auto* focusOut = static_cast<QFocusEvent*>(event);
        // Qt has already recorded the new focus widget when it delivers FocusOut, so this is where
        // the focus is going.
        QWidget* next = QApplication::focusWidget();
        const bool toNavigation = next == btnCancel || next == btnHelp || next == btnBack || next == btnForward;
        // When the Tag of frmNavButtons equals the finish text, going to either button does not
        // count as a step. The category is then left without a question, and ValidateItem asks at
        // the finish.
        const bool toStep = (next == btnForward || next == btnBack) && tagOf(frmNavButtons) != WizData.mszFinishString;
        for (int e = 0; e < 2; ++e) {
            // After the focus has moved, so the box's own focus handling is
            // done and the check can put the focus and the selection back.
            // Going to a navigation button needs no date check: Cancel drops
            // the entries and the finish checks them itself.
            if (watched == txtDate[e] && !toNavigation) {
                // The window is the timer's context object, so the call is dropped if the window
                // is destroyed first.
                QTimer::singleShot(0, this, [this, e] {
                    m_inFocusCheck = true;
                    CheckDateField(txtDate[e]);
                    m_inFocusCheck = false;
                });
            } else if (watched == cboCategory[e] && (!toNavigation || toStep)) {
                // A click on Next or Back that takes the focus from a new
                // category waits for the question: the press is dropped, the
                // step stays and the focus comes back to the box.
                if (toStep && focusOut->reason() == Qt::MouseFocusReason
                    && categoryNeedsQuestion(cboCategory[e]->currentText()))
                    m_heldButton = static_cast<QPushButton*>(next);
                // The question runs with m_inFocusCheck set, so the focus changes of its own
                // message box are ignored. The held button is released only after the answer.
                QTimer::singleShot(0, this, [this, e] {
                    m_inFocusCheck = true;
                    categoryLeft(e);
                    m_inFocusCheck = false;
                    m_heldButton = nullptr;
                });
            }
        }
    }
    // Qt moves the focus before it delivers the press, so m_heldButton is already set when the
    // press arrives here. Press, double click and release are all swallowed, so the button never
    // sees a complete click.
    if (watched == m_heldButton
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick
            || event->type() == QEvent::MouseButtonRelease))
        return true;
    return WizardWindow::eventFilter(watched, event);
}

// An empty category is allowed and needs no question. The declined text is compared exactly, so
// after declining "Tool" the user is still asked about "Tools". The database lookup comes last and
// is skipped when a cheaper test decides.
bool dlgItemWiz::categoryNeedsQuestion(const QString& text) const
{
    return !text.isEmpty() && text != m_declinedCategory
           && !ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), text);
}

void dlgItemWiz::categoryLeft(int element)
{
    QComboBox* box = cboCategory[element];
    const QString text = box->currentText();
    if (!categoryNeedsQuestion(text))
        return;
    if (AskYesNo(QStringLiteral("Do you want to add '") + text + QStringLiteral("' as a new category?"))
        == PromptAnswer::Yes)
        addCategory(text);
    else
        // Asked once on leaving the box; the finish asks again.
        m_declinedCategory = text;
    // The focus returns after either answer. Leaving the box again asks nothing if the category
    // was added, since it now exists, or if it was declined, since the text is remembered.
    box->setFocus();
}

int dlgItemWiz::addCategory(const QString& name)
{
    const int catID = AddCategory(name, QString(), true);
    // An id below 1 means that nothing was added; the lists stay as they are and the caller gets
    // -1.
    if (catID < 1)
        return -1;
    const QuietScope quiet(*this);
    // Both lists get the entry, so the new category can be found in whichever view is shown next.
    // The user has already answered the question, so the copying runs quietly.
    for (QComboBox* box : cboCategory) {
        const int at = AddSortedEntry(box, name, catID);
        box->setCurrentIndex(at);
        box->setEditText(name);
    }
    return catID;
}

void dlgItemWiz::pickDate(int element)
{
    QLineEdit* box = txtDate[element];
    const QString initial = box->text().trimmed();
    const QVariant picked = prompter().date(initial.isEmpty() ? QVariant() : QVariant(initial));
    // After a cancelled calendar the typed text is kept, but a readable date is still rewritten in
    // the short form. Text that parseDate cannot read goes back into the box, trimmed.
    QString text = picked.isNull() ? initial : picked.toString();
    if (const auto d = parseDate(text))
        text = formatShortDate(*d);
    box->setText(text);
    box->setFocus();
}

// Checks the summary's fields in order and stops at the first problem, with the focus put on that
// field. A false result keeps the window open.
bool dlgItemWiz::ValidateItem()
{
    if (txtName[0]->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Please enter a name for this item."));
        FocusIfPossible(txtName[0]);
        return false;
    }
    const QString date = txtDate[0]->text().trimmed();
    // The action date is optional, so only a non-empty text has to be a date.
    if (!date.isEmpty() && !parseDate(date)) {
        ShowMessage(QStringLiteral("Please enter a valid Action Date"));
        FocusIfPossible(txtDate[0]);
        return false;
    }
    const QString category = cboCategory[0]->currentText();
    if (category.isEmpty() || ValueExists(QStringLiteral("Categories"), QStringLiteral("CatName"), category))
        return true;
    // m_declinedCategory is not consulted here, so a category declined earlier is asked about once
    // more. Yes passes only if addCategory returns a real id; No sends the user back to the box.
    if (AskYesNo(QStringLiteral("Do you want to add '") + category + QStringLiteral("' as a new category?"))
        == PromptAnswer::Yes)
        return addCategory(category) > 0;
    FocusIfPossible(cboCategory[0]);
    return false;
}

bool dlgItemWiz::writeItem()
{
    // Validation comes before the record is opened, as it may show questions and add a category.
    if (!ValidateItem())
        return false;
    // The record is looked up again at the finish, since it may have gone while the window was
    // open.
    auto container = OpenDynaset(QStringLiteral("SELECT * FROM Items WHERE ID=") + QString::number(m_itemRecID));
    if (!container || container->EOF_()) {
        ShowMessage(QStringLiteral("The container of this item could not be found."));
        return false;
    }
    ItemFields fields;
    fields.name = txtName[0]->text();
    fields.keywords = txtKeywords[0]->toPlainText();
    // Compared with the text loadItem read, so SaveItemIntoContainer is told whether the keywords
    // differ from the stored ones.
    fields.keywordsChanged = fields.keywords != m_loadedKeywords;
    fields.category = cboCategory[0]->currentText();
    fields.actionDate = txtDate[0]->text().trimmed();
    // Filing a new item and editing a filed one are the same write.
    const bool ok = SaveItemIntoContainer(*container, fields);
    // Closed whether or not the save worked; a failed save returns false and leaves the window
    // open with its entries.
    container->Close();
    return ok;
}

bool dlgItemWiz::AddNewRecord()
{
    return writeItem();
}

bool dlgItemWiz::UpdateExistingRecord()
{
    return writeItem();
}

// Fills the summary elements from the record and then copies them to the steps. A missing record
// returns false before a field is touched.
bool dlgItemWiz::loadItem(int itemRecID)
{
    auto rs = OpenSnapshot(QStringLiteral("SELECT * FROM Items WHERE ID=") + QString::number(itemRecID));
    if (!rs || rs->EOF_())
        return false;
    QString category;
    const QVariant catID = rs->value(QStringLiteral("CatID"));
    if (!catID.isNull()) {
        // The item holds only the category's id, so the name needs a second query. A null id or a
        // missing category leaves the box empty.
        auto cat = OpenSnapshot(QStringLiteral("SELECT CatName FROM Categories WHERE CatID=")
                                + QString::number(catID.toInt()));
        if (cat && !cat->EOF_())
            category = NullToText(cat->value(QStringLiteral("CatName")));
    }
    const QuietScope quiet(*this);
    txtName[0]->setText(NullToText(rs->value(QStringLiteral("ItemName"))));
    // Kept apart from the text box so that writeItem can tell later whether the user changed it.
    m_loadedKeywords = NullToText(rs->value(QStringLiteral("Keywords")));
    txtKeywords[0]->setPlainText(m_loadedKeywords);
    txtDate[0]->setText(dateText(rs->value(QStringLiteral("ActionDate"))));
    cboCategory[0]->setEditText(category);
    copyFields(0, 1);
    return true;
}

// False means either that the container may not be edited, in which case no window appears, or
// that the wizard ended with something other than OK.
bool ShowItemWizard(const QString& mode, int locID, const QString& locName, const QString& positionText, int itemRecID,
                    QWidget* parent)
{
    Q_UNUSED(locName);
    // Every opener (Edit, New, a double click) lands here: a container that
    // waits for its transfer cannot be edited.
    if (auto rs = OpenSnapshot(QStringLiteral("SELECT Status FROM Items WHERE ID=") + QString::number(itemRecID));
        rs && !rs->EOF_() && !MayEditContainer(rs->value(QStringLiteral("Status")).toInt()))
        return false;
    dlgItemWiz w(parent);
    w.setTag(mode);
    w.lblLocID->setText(QString::number(locID));
    w.txtPosition->setText(positionText);
    w.setContainer(itemRecID);
    // load runs InitWizard, which fills the category lists and clears them, so the record's values
    // go in afterwards.
    w.load();
    if (mode == QStringLiteral("EDIT"))
        w.loadItem(itemRecID);
    // Reset once everything is in place, so that only what the user does from here on counts as a
    // change.
    w.WizData.bIsDirty = false;
    w.exec();
    // The outcome is read before unload, in the order the opening protocol gives.
    const bool finished = w.outcome() == QStringLiteral("OK");
    w.unload();
    return finished;
}

} // namespace ov
