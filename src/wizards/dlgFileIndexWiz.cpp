/*
 * Gathers the choices for a printed report in a modal wizard and hands them to a report routine
 * each time the user finishes. Each input exists twice, element 1 on a step page and element 0 on
 * the summary page; both are built together, and their values are copied across whenever the view
 * changes. Reports read only the summary elements. The kind given at construction decides whether
 * there is a category step and an entry for all locations, and derived classes supply their own
 * pictures and finishing call. The lists are filled during load, so the dirty flag is cleared
 * after it and before exec.
 */
#include "wizards/dlgFileIndexWiz.h"

#include "wizards/WizardFramework.h"
#include "wizards/WizardLists.h"

#include "base/DateText.h"
#include "common/Prompter.h"
#include "reports/PrintReports.h"
#include "reports/ReportControl.h"
#include "reports/frmReportPreview.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

namespace ov {
namespace {

// The id column comes first and the name second: the id is what ChosenItemData later reads back as
// item data, the name is what the user sees.
const QString kLocationSql = QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName");
const QString kCategorySql = QStringLiteral("SELECT CatID, CatName FROM Categories ORDER By CatName");
// Stored with item data -1, the same number ChosenItemData gives for no choice, so a report
// receives -1 in both cases.
const QString kAllLocations = QStringLiteral("All Locations");

// The element number ends the object name, so cboStart gives cboStart1 on the step page and
// cboStart0 on the summary.
QComboBox* namedCombo(const QString& name, int element, bool editable)
{
    auto* box = new QComboBox;
    box->setObjectName(name + QString::number(element));
    box->setEditable(editable);
    // Typed text is only a way to find an entry. Without NoInsert, pressing Enter would add the
    // text to the list as an entry without an id, and the two elements would no longer hold the
    // same entries at the same indexes.
    if (editable)
        box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

template <typename T>
T* named(T* widget, const QString& name, int element)
{
    widget->setObjectName(name + QString::number(element));
    return widget;
}

QPushButton* calendarButton(const QString& name, int element, const QString& what)
{
    auto* b = named(new QPushButton(QStringLiteral("...")), name, element);
    // In a dialog an auto-default button can be pressed by Enter, which would open the calendar
    // when the user meant the default button.
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("Pick the %1 date from a calendar").arg(what));
    b->setAccessibleName(b->toolTip());
    // Three times the text width plus 8 pixels: if the dots measure 9 pixels, the button is 9 * 3
    // + 8 = 35 wide, so it follows the font.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("...")) * 3 + 8);
    return b;
}

// The widgets go into the holder's layout and become its children. The one named as stretchy takes
// the spare width; with none named, each gets factor 0.
QWidget* row(std::initializer_list<QWidget*> widgets, QWidget* stretchy = nullptr)
{
    auto* holder = new QWidget;
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        l->addWidget(w, w == stretchy ? 1 : 0);
    return holder;
}

// Gives the page a layout without margins and returns the page, so the caller can add its widget
// in the same expression. A page can have one layout only, so use this once for each page.
QWidget* onePage(QWidget* page)
{
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    return page;
}

} // namespace

int ChosenListIndex(const QComboBox* box)
{
    if (!box)
        return -1;
    const int i = box->currentIndex();
    if (i < 0)
        return -1;
    // An editable box keeps its current index while the user types over the text. With "Office"
    // selected and the text cut to "Off", the index still points to "Office", so the comparison is
    // what turns this into no choice.
    if (box->isEditable() && box->currentText() != box->itemText(i))
        return -1;
    return i;
}

// Besides an unchosen entry, item data that does not convert to a number also gives -1, so callers
// need to test for one value only.
int ChosenItemData(const QComboBox* box)
{
    const int i = ChosenListIndex(box);
    if (i < 0)
        return -1;
    bool ok = false;
    const int v = box->itemData(i).toInt(&ok);
    return ok ? v : -1;
}

void KeepPreviewUsable(QWidget* wizard)
{
    // Call this after the report routine has run. A widget has no window handle until its native
    // window exists, so there is nothing to tie together when either handle is missing.
    frmReportPreview* preview = reportControl().LastPreview;
    if (!preview || !wizard || !wizard->windowHandle() || !preview->windowHandle())
        return;
    // A window shown while a modal one runs takes no input unless it
    // belongs to it; as a transient it does, and it stays above it.
    preview->windowHandle()->setTransientParent(wizard->windowHandle());
    preview->raise();
    preview->activateWindow();
}

dlgFileIndexWiz::dlgFileIndexWiz(QWidget* parent)
    : dlgFileIndexWiz(Kind::FileIndex, QStringLiteral("File Index Wizard"), parent)
{ }

dlgFileIndexWiz::dlgFileIndexWiz(Kind kind, const QString& caption, QWidget* parent)
    : WizardWindow(caption, 52, parent), m_kind(kind)
{
    build();
}

// Creates and connects both elements of each pair first, then places element 1 on the step pages
// and element 0 on the summary. It runs from the constructor and depends on m_kind, which the
// initializer list has set by then.
void dlgFileIndexWiz::build()
{
    const bool withCategory = m_kind != Kind::Retention;
    for (int e : {1, 0}) {
        // The summary's lists take typed text; the step pages' are lists only.
        const bool editable = e == 0;
        cboLocation[e] = namedCombo(QStringLiteral("cboLocation"), e, editable);
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // filling or copying the lists from code does not start a range refill. The lambda makes a
        // virtual call, which reaches a derived class's own locationChosen.
        connect(cboLocation[e], &QComboBox::activated, this, [this, e] { locationChosen(e); });
        if (withCategory)
            cboCategory[e] = namedCombo(QStringLiteral("cboCategory"), e, editable);

        fraActionDate[e] = named(new QGroupBox(QStringLiteral("Action Date")), QStringLiteral("fraActionDate"), e);
        txtDateAfter[e] = named(new QLineEdit, QStringLiteral("txtDateAfter"), e);
        txtDateBefore[e] = named(new QLineEdit, QStringLiteral("txtDateBefore"), e);
        txtDateAfter[e]->setAccessibleName(QStringLiteral("Action Date after"));
        txtDateBefore[e]->setAccessibleName(QStringLiteral("Action Date before"));
        btnShowCalendarAfter[e] = calendarButton(QStringLiteral("btnShowCalendarAfter"), e, QStringLiteral("first"));
        btnShowCalendarBefore[e] = calendarButton(QStringLiteral("btnShowCalendarBefore"), e, QStringLiteral("last"));
        // Both date boxes get the same key handling; the filter is attached to the box, so it
        // works alike on either view.
        for (QLineEdit* box : {txtDateAfter[e], txtDateBefore[e]})
            InstallDateKeyFilter(box);
        connect(btnShowCalendarAfter[e], &QPushButton::clicked, this, [this, e] { pickDate(txtDateAfter[e]); });
        connect(btnShowCalendarBefore[e], &QPushButton::clicked, this, [this, e] { pickDate(txtDateBefore[e]); });
        auto* dates = new QFormLayout(fraActionDate[e]);
        auto* after = new QLabel(QStringLiteral("&after"));
        after->setBuddy(txtDateAfter[e]);
        auto* before = new QLabel(QStringLiteral("and be&fore"));
        before->setBuddy(txtDateBefore[e]);
        dates->addRow(after, row({txtDateAfter[e], btnShowCalendarAfter[e]}, txtDateAfter[e]));
        dates->addRow(before, row({txtDateBefore[e], btnShowCalendarBefore[e]}, txtDateBefore[e]));

        optPrintAll[e] = named(new QRadioButton(QStringLiteral("Print report for the &entire location")),
                               QStringLiteral("optPrintAll"), e);
        optPrintRange[e] =
            named(new QRadioButton(QStringLiteral("Print items from a &range")), QStringLiteral("optPrintRange"), e);
        optPrintAll[e]->setChecked(true);
        // The two buttons are made exclusive within their own element. The summary pair and the
        // step pair stay independent, and copyFields brings them into line.
        auto* range = new QButtonGroup(this);
        range->addButton(optPrintAll[e]);
        range->addButton(optPrintRange[e]);
        cboStart[e] = namedCombo(QStringLiteral("cboStart"), e, false);
        cboEnd[e] = namedCombo(QStringLiteral("cboEnd"), e, false);
        cboStart[e]->setAccessibleName(QStringLiteral("First container"));
        cboEnd[e]->setAccessibleName(QStringLiteral("Last container"));
        // Picking a first or last container implies a range, so the option follows by itself.
        // FillContainerRange sets the indexes from code and therefore does not trigger this.
        for (QComboBox* box : {cboStart[e], cboEnd[e]})
            connect(box, &QComboBox::activated, this, [this, e] {
                optPrintRange[e]->setChecked(true);
                markDirty();
            });

        fraSortBy[e] = named(new QGroupBox(QStringLiteral("Sort by")), QStringLiteral("fraSortBy"), e);
        optSortByItemName[e] =
            named(new QRadioButton(QStringLiteral("Item Na&me")), QStringLiteral("optSortByItemName"), e);
        optSortByNumber[e] =
            named(new QRadioButton(QStringLiteral("Item N&umber")), QStringLiteral("optSortByNumber"), e);
        optSortByItemName[e]->setChecked(true);
        auto* sort = new QVBoxLayout(fraSortBy[e]);
        sort->addWidget(optSortByItemName[e]);
        sort->addWidget(optSortByNumber[e]);

        chkShowEmpty[e] =
            named(new QCheckBox(QStringLiteral("Sho&w empty containers in report")), QStringLiteral("chkShowEmpty"), e);

        QList<QWidget*> fields{cboLocation[e],     txtDateAfter[e], txtDateBefore[e], optPrintAll[e],
                               optPrintRange[e],   cboStart[e],     cboEnd[e],        optSortByItemName[e],
                               optSortByNumber[e], chkShowEmpty[e]};
        // The retention kind leaves cboCategory null, and a null entry must not reach
        // trackChanges.
        if (cboCategory[e])
            fields << cboCategory[e];
        for (QWidget* field : fields)
            trackChanges(field);
        // pickDate writes to the box from code, so the click itself marks the window changed,
        // whatever the calendar returns.
        for (QPushButton* b : {btnShowCalendarAfter[e], btnShowCalendarBefore[e]})
            connect(b, &QPushButton::clicked, this, &WizardWindow::markDirty);
    }

    auto rangeRows = [this](int e, QFormLayout* form) {
        form->addRow(optPrintAll[e]);
        form->addRow(optPrintRange[e]);
        form->addRow(QString(), row({cboStart[e], new QLabel(QStringLiteral("through")), cboEnd[e]}));
    };
    // The counter closes the gap when there is no category step: with it the action date is on
    // page index 2, without it on 1. The pages used, 6 or 5, must agree with WIZ_NUMSTEPS and the
    // step texts in initReportWizard.
    int page = 0;
    formOn(picStep[page++])->addRow(QStringLiteral("&Location:"), cboLocation[1]);
    if (withCategory)
        formOn(picStep[page++])->addRow(QStringLiteral("Ca&tegory:"), cboCategory[1]);
    onePage(picStep[page++])->layout()->addWidget(fraActionDate[1]);
    rangeRows(1, formOn(picStep[page++]));
    onePage(picStep[page++])->layout()->addWidget(fraSortBy[1]);
    formOn(picStep[page++])->addRow(chkShowEmpty[1]);

    QFormLayout* summary = formOn(Picture1);
    summary->addRow(QStringLiteral("&Location:"), cboLocation[0]);
    if (withCategory)
        summary->addRow(QStringLiteral("Ca&tegory:"), cboCategory[0]);
    summary->addRow(fraActionDate[0]);
    rangeRows(0, summary);
    summary->addRow(fraSortBy[0]);
    summary->addRow(chkShowEmpty[0]);
}

void dlgFileIndexWiz::initReportWizard(const QString& name, const QStringList& pictures)
{
    const bool withCategory = m_kind != Kind::Retention;
    // The step count must match the pages that build filled: six with the category step, five
    // without.
    WizData.WIZ_NUMSTEPS = short(withCategory ? 6 : 5);
    WizData.mszFinishString = QStringLiteral("&Preview");
    WizData.mszFinishButton = QStringLiteral("preview.bmp");
    // Finishing only opens a preview, so the window remains for another report with other choices.
    WizData.mbKeepOpen = true;
    WizData.mszWizardName = name;
    struct Step {
        const char* big;
        int little;
    };
    QList<Step> steps{{"Location", 12002},   {"Category", 12003},   {"Action Date", 12004},
                      {"Item Range", 12005}, {"Sort Order", 12006}, {"Show Empty Containers", 12007}};
    // Index 1 is the category step. Removing it moves Action Date from step 3 to step 2, with its
    // own message number still attached.
    if (!withCategory)
        steps.removeAt(1);
    for (int i = 0; i < steps.size(); ++i) {
        WizData.SetBigMsg(i + 1, QString::fromLatin1(steps.at(i).big));
        WizData.SetLittleMsg(i + 1, steps.at(i).little);
        // Pictures are matched by position, so a kind without the category step passes a list
        // without that picture. A list that is too short gives an empty name rather than an error,
        // because value() checks the range.
        WizData.SetBitmap(i + 1, pictures.value(i));
    }
    // Filling and clearing the lists is not the user's change and must not mark the window dirty.
    const QuietScope quiet(*this);
    for (int e = 0; e < 2; ++e) {
        FillListFromQuery(cboLocation[e], kLocationSql);
        // Inserted after the query has filled the list, so it stands above the sorted names. Both
        // elements get it, which keeps their indexes equal.
        if (m_kind != Kind::Retention)
            cboLocation[e]->insertItem(0, kAllLocations, -1);
        // A combo box can select its first entry by itself when it is filled, so the choice is
        // cleared afterwards and the wizard opens with no location.
        cboLocation[e]->setCurrentIndex(-1);
        if (cboCategory[e]) {
            FillListFromQuery(cboCategory[e], kCategorySql);
            cboCategory[e]->setCurrentIndex(-1);
        }
        // The range lists depend on a location and stay empty until locationChosen fills them.
        cboStart[e]->clear();
        cboEnd[e]->clear();
    }
}

void dlgFileIndexWiz::InitWizard()
{
    initReportWizard(QStringLiteral("FileIndexWizard"),
                     {QStringLiteral("FI_location.bmp"), QStringLiteral("FI_category.bmp"),
                      QStringLiteral("IL_actiondate.bmp"), QStringLiteral("FI_irange.bmp"),
                      QStringLiteral("FI_sort.bmp"), QStringLiteral("FI_empty.bmp")});
}

void dlgFileIndexWiz::locationChosen(int element)
{
    // The number alone cannot tell "All Locations" from no choice, but both lead to the same
    // branch below. The retention kind has no such entry, so there only a missing choice counts.
    const int locID = ChosenItemData(cboLocation[element]);
    // "All Locations" (or nothing) has no range to choose from.
    const bool none = ChosenListIndex(cboLocation[element]) < 0 || (m_kind != Kind::Retention && locID == -1);
    if (none) {
        // Both elements are set, so the two views agree without waiting for a copy. The range
        // lists keep their entries, which summaryChoices does not read while this option is on.
        optPrintAll[0]->setChecked(true);
        optPrintAll[1]->setChecked(true);
        return;
    }
    FillContainerRange(locID);
}

void dlgFileIndexWiz::FillContainerRange(int locID)
{
    // The options are read before the lists are refilled and set again at the end, so the refill
    // cannot change which one the user had.
    const bool all[2] = {optPrintAll[0]->isChecked(), optPrintAll[1]->isChecked()};
    const QString sql = QStringLiteral("SELECT NumItemID, TextItemID From Items WHERE Items.LocID=")
                        + QString::number(locID) + QStringLiteral("  ORDER BY Items.NumItemID");
    for (int e = 0; e < 2; ++e) {
        FillListFromQuery(cboStart[e], sql);
        FillListFromQuery(cboEnd[e], sql);
        // With 12 containers the range becomes index 0 to 11, the lowest to the highest number,
        // since the query sorts by NumItemID. With none, count() - 1 is -1 and both lists show no
        // choice.
        cboStart[e]->setCurrentIndex(cboStart[e]->count() > 0 ? 0 : -1);
        cboEnd[e]->setCurrentIndex(cboEnd[e]->count() - 1);
    }
    for (int e = 0; e < 2; ++e)
        (all[e] ? optPrintAll[e] : optPrintRange[e])->setChecked(true);
}

// Copies one view's values to the other: 1 to 0 for the summary, 0 to 1 for the steps. Lists are
// copied by index, which works only because both elements are filled with the same entries in the
// same order.
void dlgFileIndexWiz::copyFields(int from, int to)
{
    const QuietScope quiet(*this);
    auto copyList = [](QComboBox* source, QComboBox* target) {
        // Covers the category pair, which is null in the retention kind.
        if (!source || !target)
            return;
        const int i = ChosenListIndex(source);
        target->setCurrentIndex(i);
        // Typed text that matches no chosen entry is not carried over; the target is left blank,
        // so it does not show a choice the source lacks.
        if (i < 0 && target->isEditable())
            target->setEditText(QString());
    };
    copyList(cboLocation[from], cboLocation[to]);
    copyList(cboCategory[from], cboCategory[to]);
    copyList(cboStart[from], cboStart[to]);
    copyList(cboEnd[from], cboEnd[to]);
    txtDateAfter[to]->setText(txtDateAfter[from]->text());
    txtDateBefore[to]->setText(txtDateBefore[from]->text());
    // Both buttons of a pair are copied because an exclusive group ignores setChecked(false) on
    // its checked button. The switch happens when the other button is set to true.
    optPrintAll[to]->setChecked(optPrintAll[from]->isChecked());
    optPrintRange[to]->setChecked(optPrintRange[from]->isChecked());
    optSortByItemName[to]->setChecked(optSortByItemName[from]->isChecked());
    optSortByNumber[to]->setChecked(optSortByNumber[from]->isChecked());
    chkShowEmpty[to]->setChecked(chkShowEmpty[from]->isChecked());
}

void dlgFileIndexWiz::SwitchToSummary()
{
    WizardSummaryView(*this);
    copyFields(1, 0);
}

void dlgFileIndexWiz::SwitchToSteps()
{
    WizardStepsView(*this);
    copyFields(0, 1);
}

QWidget* dlgFileIndexWiz::firstField(int element) const
{
    return cboLocation[element];
}

void dlgFileIndexWiz::pickDate(QLineEdit* box)
{
    const QString initial = box->text().trimmed();
    const QVariant picked = prompter().date(initial.isEmpty() ? QVariant() : QVariant(initial));
    // A cancelled calendar leaves the box as it was.
    if (picked.isNull() || !picked.isValid())
        return;
    // The prompter may answer with text or with a date value. Text goes through parseDate, and if
    // that cannot read it, the answer is put into the box unchanged.
    const auto date =
        picked.typeId() == QMetaType::QString ? parseDate(picked.toString()) : std::optional<QDate>(picked.toDate());
    box->setText(date && date->isValid() ? formatShortDate(*date) : picked.toString());
    box->setFocus();
}

// Reads element 0 only, so entries made on the step pages count once copyFields(1, 0) has run. The
// dates are passed on as typed.
dlgFileIndexWiz::Choices dlgFileIndexWiz::summaryChoices() const
{
    Choices c;
    c.locID = ChosenItemData(cboLocation[0]);
    c.catID = ChosenItemData(cboCategory[0]);
    c.after = txtDateAfter[0]->text();
    c.before = txtDateBefore[0]->text();
    // With print-all on, first and last stay empty; otherwise they carry the displayed container
    // texts, not the item data.
    if (!optPrintAll[0]->isChecked()) {
        c.first = cboStart[0]->currentText();
        c.last = cboEnd[0]->currentText();
    }
    c.sortByName = optSortByItemName[0]->isChecked();
    c.showEmpty = chkShowEmpty[0]->isChecked();
    return c;
}

bool dlgFileIndexWiz::AddNewRecord()
{
    PrintFileIndexFromWizard(*this);
    return true;
}

// The choices are copied into a value first. The preview can be tied to the wizard only once the
// report routine has opened it, so that call comes last.
void PrintFileIndexFromWizard(dlgFileIndexWiz& w)
{
    const dlgFileIndexWiz::Choices c = w.summaryChoices();
    PrintFileIndexReport(c.locID, c.catID, c.after, c.before, c.first, c.last, c.sortByName, c.showEmpty);
    KeepPreviewUsable(&w);
}

void RunReportWizard(dlgFileIndexWiz& w)
{
    // Loading runs InitWizard, so it must precede the dirty flag reset; the user then starts from
    // an unchanged window.
    w.load();
    RestoreWindowPosition(&w);
    w.setTag(QStringLiteral("NEW"));
    w.WizData.bIsDirty = false;
    w.exec();
    w.unload();
}

void ShowFileIndexWizard(QWidget* parent)
{
    // The wizard lives on the stack for the whole modal run, since exec returns only when the
    // window hides.
    dlgFileIndexWiz w(parent);
    RunReportWizard(w);
}

} // namespace ov
