/*
 * Builds the label wizard's two sets of fields, keeps them in step and turns the choices into a
 * label preview or an alignment page. Validation and printing read only element 0, so copyFields
 * has to bring the step values over first; SwitchToSummary and the alignment button do that.
 * Choosing a location refills the range lists, and choosing a size sets the start limits and
 * brings back the offsets. ShowLabelWizard fixes the order of a run: load, InitWizard, clear the
 * dirty flag, exec, unload. Finishing goes through AddNewRecord and ValidateLabels to
 * PrintLabelsFromWizard.
 */
#include "wizards/dlgLabelWiz.h"

#include "wizards/WizardFramework.h"
#include "wizards/WizardLists.h"
#include "wizards/dlgFileIndexWiz.h"

#include "common/Messages.h"
#include "reports/PrintLabels.h"
#include "reports/engine/Labels.h"
#include "ui/Utilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ov {
namespace {

// LocID has to stay the first column: it becomes the entry's data, which is later read back as the
// location number, while LocName is the text shown.
const QString kLocationSql = QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName");
// Shown when a size is chosen but LabelTemplateFor finds no template for it.
constexpr int kUnknownSizeText = 11007;

// Hands back the same pointer, so a widget can be created, named and stored in one expression. The
// element becomes a suffix: "cboStart" with 1 gives "cboStart1".
template <typename T>
T* named(T* widget, const QString& name, int element)
{
    widget->setObjectName(name + QString::number(element));
    return widget;
}

// Puts several widgets side by side as one form field. The layout makes them children of the
// holder, which has no parent itself until a form layout takes it. The stretch at the end keeps
// them to the left at their natural width.
QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* holder = new QWidget;
    auto* l = new QHBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        l->addWidget(w);
    l->addStretch(1);
    return holder;
}

// Offsets run from -50.0 to 50.0 mm. With one decimal the box rounds what it is given, and the
// arrows move it by half a millimetre.
QDoubleSpinBox* offsetBox(const QString& name, int element, const QString& what)
{
    auto* box = named(new QDoubleSpinBox, name, element);
    box->setRange(-50, 50);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setAccessibleName(QStringLiteral("Alignment offset ") + what);
    return box;
}

} // namespace

// Creates and connects both sets of fields and lays them out; the lists stay empty until
// InitWizard fills them.
dlgLabelWiz::dlgLabelWiz(QWidget* parent) : WizardWindow(QStringLiteral("Label Wizard"), 54, parent)
{
    for (int e : {1, 0}) {
        cboLocation[e] = named(new QComboBox, QStringLiteral("cboLocation"), e);
        // The activated signal comes from a choice by the user, not from setCurrentIndex, so
        // filling or copying the lists in code does not start these handlers.
        connect(cboLocation[e], &QComboBox::activated, this, [this, e] { locationChosen(e); });
        cboLabelSize[e] = named(new QComboBox, QStringLiteral("cboLabelSize"), e);
        connect(cboLabelSize[e], &QComboBox::activated, this, [this, e] { sizeChosen(e); });

        fraFields[e] = named(new QGroupBox(QStringLiteral("Fields to include")), QStringLiteral("fraFields"), e);
        chkLocation[e] = named(new QCheckBox(QStringLiteral("L&ocation")), QStringLiteral("chkLocation"), e);
        chkItemID[e] = named(new QCheckBox(QStringLiteral("Item N&umber")), QStringLiteral("chkItemID"), e);
        chkItemName[e] = named(new QCheckBox(QStringLiteral("Item Na&me")), QStringLiteral("chkItemName"), e);
        chkLocation[e]->setChecked(true);
        chkItemID[e]->setChecked(true);
        auto* fields = new QVBoxLayout(fraFields[e]);
        for (QCheckBox* c : {chkLocation[e], chkItemID[e], chkItemName[e]})
            fields->addWidget(c);

        fraHowMany[e] =
            named(new QGroupBox(QStringLiteral("How many labels to print?")), QStringLiteral("fraHowMany"), e);
        optPrintAll[e] = named(new QRadioButton(QStringLiteral("Print labels for the &entire Location")),
                               QStringLiteral("optPrintAll"), e);
        optPrintRange[e] =
            named(new QRadioButton(QStringLiteral("Print labels from a &range")), QStringLiteral("optPrintRange"), e);
        optPrintAll[e]->setChecked(true);
        auto* group = new QButtonGroup(fraHowMany[e]);
        group->addButton(optPrintAll[e]);
        group->addButton(optPrintRange[e]);
        cboStart[e] = named(new QComboBox, QStringLiteral("cboStart"), e);
        cboEnd[e] = named(new QComboBox, QStringLiteral("cboEnd"), e);
        cboStart[e]->setAccessibleName(QStringLiteral("First container"));
        cboEnd[e]->setAccessibleName(QStringLiteral("Last container"));
        // Picking a container in either list implies a range, so the option follows the pick.
        // These two boxes are not passed to trackChanges below, which is why the handler marks the
        // wizard dirty itself.
        for (QComboBox* box : {cboStart[e], cboEnd[e]}) {
            box->installEventFilter(this);
            connect(box, &QComboBox::activated, this, [this, e] {
                optPrintRange[e]->setChecked(true);
                markDirty();
            });
        }
        auto* howMany = new QVBoxLayout(fraHowMany[e]);
        howMany->addWidget(optPrintAll[e]);
        howMany->addWidget(optPrintRange[e]);
        howMany->addWidget(row({cboStart[e], new QLabel(QStringLiteral("through")), cboEnd[e]}));

        spnStartRow[e] = named(new QSpinBox, QStringLiteral("spnStartRow"), e);
        spnStartColumn[e] = named(new QSpinBox, QStringLiteral("spnStartColumn"), e);
        // Widest limits, in force until sizeChosen replaces the maximum with the rows and columns
        // of the chosen stock.
        spnStartRow[e]->setRange(1, 20);
        spnStartColumn[e]->setRange(1, 4);
        spnStartRow[e]->setPrefix(QStringLiteral("row "));
        spnStartColumn[e]->setPrefix(QStringLiteral("column "));
        spnStartRow[e]->setAccessibleName(QStringLiteral("Start at label, row"));
        spnStartColumn[e]->setAccessibleName(QStringLiteral("Start at label, column"));
        spnOffsetAcross[e] = offsetBox(QStringLiteral("spnOffsetAcross"), e, QStringLiteral("across"));
        spnOffsetDown[e] = offsetBox(QStringLiteral("spnOffsetDown"), e, QStringLiteral("down"));
        btnAlignment[e] =
            named(new QPushButton(QStringLiteral("Print al&ignment page")), QStringLiteral("btnAlignment"), e);
        // Otherwise Enter in a dialog could press this button and print a page.
        btnAlignment[e]->setAutoDefault(false);
        connect(btnAlignment[e], &QPushButton::clicked, this, [this, e] {
            // The page is printed from element 0. A click on the step page copies 1 to 0 first; a
            // click on the summary copies 0 to 1, which leaves the printed values as they are.
            copyFields(e, 1 - e);
            printAlignmentPage();
        });

        // Tracking starts after the default check marks are set, so those defaults do not count as
        // changes.
        for (QWidget* field : std::initializer_list<QWidget*>{
                 cboLocation[e], cboLabelSize[e], chkLocation[e], chkItemID[e], chkItemName[e], optPrintAll[e],
                 optPrintRange[e], spnStartRow[e], spnStartColumn[e], spnOffsetAcross[e], spnOffsetDown[e]})
            trackChanges(field);
    }

    // The form field here is the holder made by row, so the label gets the row box as its buddy by
    // hand; its shortcut then lands in an input field.
    auto startRow = [this](int e) {
        auto* label = new QLabel(QStringLiteral("&Start at label:"));
        label->setBuddy(spnStartRow[e]);
        return std::make_pair(label, row({spnStartRow[e], spnStartColumn[e]}));
    };
    auto offsetRows = [this](int e, QFormLayout* form) {
        auto* across = new QLabel(QStringLiteral("Alignment, &across:"));
        across->setBuddy(spnOffsetAcross[e]);
        auto* down = new QLabel(QStringLiteral("Alignment, &down:"));
        down->setBuddy(spnOffsetDown[e]);
        form->addRow(across, row({spnOffsetAcross[e]}));
        form->addRow(down, row({spnOffsetDown[e], btnAlignment[e]}));
    };

    // The step pages take the fields of element 1. The picStep array counts from 0 while the
    // WizData messages count from 1, so picStep[0] goes with message 1.
    formOn(picStep[0])->addRow(QStringLiteral("&Location:"), cboLocation[1]);
    QFormLayout* size = formOn(picStep[1]);
    size->addRow(QStringLiteral("Label Si&ze:"), cboLabelSize[1]);
    offsetRows(1, size);
    formOn(picStep[2])->addRow(fraFields[1]);
    QFormLayout* howMany = formOn(picStep[3]);
    howMany->addRow(fraHowMany[1]);
    const auto start1 = startRow(1);
    howMany->addRow(start1.first, start1.second);

    // The summary shows the fields of element 0 together on one page, in the order of the steps.
    QFormLayout* summary = formOn(Picture1);
    summary->addRow(QStringLiteral("&Location:"), cboLocation[0]);
    summary->addRow(QStringLiteral("Label Si&ze:"), cboLabelSize[0]);
    offsetRows(0, summary);
    summary->addRow(fraFields[0]);
    summary->addRow(fraHowMany[0]);
    const auto start0 = startRow(0);
    summary->addRow(start0.first, start0.second);
}

void dlgLabelWiz::InitWizard()
{
    // Must agree with the four picStep pages filled in the constructor and the four sets of
    // messages below.
    WizData.WIZ_NUMSTEPS = 4;
    WizData.mszFinishString = QStringLiteral("&Preview");
    WizData.mszFinishButton = QStringLiteral("preview.bmp");
    WizData.mbKeepOpen = true;
    WizData.mszWizardName = QStringLiteral("LabelWizard");
    WizData.SetBigMsg(1, QStringLiteral("Location"));
    WizData.SetLittleMsg(1, 12012);
    WizData.SetBitmap(1, QStringLiteral("LA_location.bmp"));
    WizData.SetBigMsg(2, QStringLiteral("Label Size"));
    WizData.SetLittleMsg(2, 12013);
    WizData.SetBitmap(2, QStringLiteral("LA_size.bmp"));
    WizData.SetBigMsg(3, QStringLiteral("Fields to Include"));
    WizData.SetLittleMsg(3, 12014);
    WizData.SetBitmap(3, QStringLiteral("LA_field.bmp"));
    WizData.SetBigMsg(4, QStringLiteral("How Many?"));
    WizData.SetLittleMsg(4, 12015);
    WizData.SetBitmap(4, QStringLiteral("LA_hmany.bmp"));
    const QuietScope quiet(*this);
    // The sizes are shown in alphabetical order.
    QStringList sizes;
    FillLabelSizeList(sizes);
    // The order is free to change because a size is looked up by its text, never by its position
    // in the list.
    std::sort(sizes.begin(), sizes.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    for (int e = 0; e < 2; ++e) {
        FillListFromQuery(cboLocation[e], kLocationSql);
        // Nothing is preselected, so ValidateLabels can tell that no choice was made.
        cboLocation[e]->setCurrentIndex(-1);
        cboLabelSize[e]->clear();
        cboLabelSize[e]->addItems(sizes);
        cboLabelSize[e]->setCurrentIndex(-1);
        // The ranges depend on the location and stay empty until one is chosen.
        cboStart[e]->clear();
        cboEnd[e]->clear();
    }
}

bool dlgLabelWiz::eventFilter(QObject* watched, QEvent* event)
{
    // The range lists take their entries from the list only: typed
    // characters are dropped, the arrow keys still move through the list.
    if (event->type() == QEvent::KeyPress
        && (watched == cboStart[0] || watched == cboStart[1] || watched == cboEnd[0] || watched == cboEnd[1])) {
        // The cast relies on the KeyPress test above. A digit or a space is printable and is
        // dropped; arrow keys carry no text, Tab and Enter carry control characters, and Alt
        // combinations pass so that the label shortcuts keep working.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & Qt::AltModifier))
            return true;
    }
    return WizardWindow::eventFilter(watched, event);
}

void dlgLabelWiz::locationChosen(int element)
{
    // Leaves the ranges alone while copyFields has the box disabled, or when nothing is chosen.
    if (!cboLocation[element]->isEnabled() || cboLocation[element]->currentIndex() < 0)
        return;
    FillContainerRange(cboLocation[element]->currentData().toInt());
    for (int e = 0; e < 2; ++e) {
        // A range picked for the previous location means nothing for the new one. The order
        // matters: the checked button of an exclusive group cannot be unchecked directly, so
        // checking this one is what clears the other.
        optPrintAll[e]->setChecked(true);
        optPrintRange[e]->setChecked(false);
    }
}

// Loads the same query into all four lists, which lets copyFields carry a range over by index
// alone. NumItemID becomes the entry's data and TextItemID its text; sorting by number puts the
// lowest container first and the highest last.
void dlgLabelWiz::FillContainerRange(int locID)
{
    const QString sql = QStringLiteral("SELECT NumItemID, TextItemID From Items WHERE Items.LocID=")
                        + QString::number(locID) + QStringLiteral("  ORDER BY Items.NumItemID");
    for (int e = 0; e < 2; ++e) {
        FillListFromQuery(cboStart[e], sql);
        FillListFromQuery(cboEnd[e], sql);
        cboStart[e]->setCurrentIndex(cboStart[e]->count() > 0 ? 0 : -1);
        // An empty location gives 0 - 1 = -1, no selection, the same result as the test for the
        // first list.
        cboEnd[e]->setCurrentIndex(cboEnd[e]->count() - 1);
    }
}

// The template depends on the size and on whether the item name is printed. The length
// LabelTemplateFor also delivers is not needed here. Empty when no size is chosen or the size has
// no template.
QString dlgLabelWiz::templateOf(int element) const
{
    QString name;
    int length = 0;
    if (cboLabelSize[element]->currentIndex() < 0
        || !LabelTemplateFor(cboLabelSize[element]->currentText(), chkItemName[element]->isChecked(), name, length))
        return QString();
    return name;
}

QString dlgLabelWiz::chosenTemplate() const
{
    return templateOf(0);
}

void dlgLabelWiz::sizeChosen(int element)
{
    // Offsets are stored by template, so without one there is nothing to bring back and the fields
    // keep their values.
    const QString tpl = templateOf(element);
    if (tpl.isEmpty())
        return;
    // The sheet's own rows and columns bound the start position, and the
    // offsets kept for the stock come back.
    QString stockName;
    for (const LabelSize& s : LabelSizes())
        if (s.text == cboLabelSize[element]->currentText())
            stockName = s.stock;
    LabelOptions options;
    ReadLabelOffsets(tpl, options);
    const QuietScope quiet(*this);
    for (int e = 0; e < 2; ++e) {
        // Both elements get the same limits. Lowering a maximum also pulls the value down: with
        // row 15 entered, a stock of 10 rows leaves row 10. Without a matching stock the old
        // limits stay.
        if (const LabelStock* stock = FindLabelStock(stockName)) {
            spnStartRow[e]->setMaximum(stock->down);
            spnStartColumn[e]->setMaximum(stock->across);
        }
        spnOffsetAcross[e]->setValue(options.offsetAcrossMm);
        spnOffsetDown[e]->setValue(options.offsetDownMm);
    }
}

// Carries every choice from one element to the other. Lists are copied by index, which holds
// because InitWizard and FillContainerRange fill both elements alike.
void dlgLabelWiz::copyFields(int from, int to)
{
    const QuietScope quiet(*this);
    // Choosing the location from code must not refill the ranges.
    cboLocation[to]->setEnabled(false);
    cboLocation[to]->setCurrentIndex(cboLocation[from]->currentIndex());
    cboLocation[to]->setEnabled(true);
    cboLabelSize[to]->setCurrentIndex(cboLabelSize[from]->currentIndex());
    chkLocation[to]->setChecked(chkLocation[from]->isChecked());
    chkItemID[to]->setChecked(chkItemID[from]->isChecked());
    chkItemName[to]->setChecked(chkItemName[from]->isChecked());
    // Works in either direction although a checked button ignores setChecked(false): if the range
    // is chosen, this line changes nothing and the next one checks the range, which clears this
    // button.
    optPrintAll[to]->setChecked(optPrintAll[from]->isChecked());
    optPrintRange[to]->setChecked(optPrintRange[from]->isChecked());
    cboStart[to]->setCurrentIndex(cboStart[from]->currentIndex());
    cboEnd[to]->setCurrentIndex(cboEnd[from]->currentIndex());
    // The maxima go first; a target still limited to 10 rows would cut a copied row 15 down to 10.
    spnStartRow[to]->setMaximum(spnStartRow[from]->maximum());
    spnStartColumn[to]->setMaximum(spnStartColumn[from]->maximum());
    spnStartRow[to]->setValue(spnStartRow[from]->value());
    spnStartColumn[to]->setValue(spnStartColumn[from]->value());
    spnOffsetAcross[to]->setValue(spnOffsetAcross[from]->value());
    spnOffsetDown[to]->setValue(spnOffsetDown[from]->value());
}

void dlgLabelWiz::SwitchToSummary()
{
    WizardSummaryView(*this);
    copyFields(1, 0);
}

void dlgLabelWiz::SwitchToSteps()
{
    WizardStepsView(*this);
    // Changes made on the summary go back to the step pages, so they are not lost when the user
    // returns there.
    copyFields(0, 1);
}

QWidget* dlgLabelWiz::firstField(int element) const
{
    return cboLocation[element];
}

// Checks the location before the size and stops at the first one missing, with the focus put on
// its box.
bool dlgLabelWiz::ValidateLabels()
{
    if (cboLocation[0]->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Please select a Location to print labels for."));
        FocusIfPossible(cboLocation[0]);
        return false;
    }
    if (cboLabelSize[0]->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Please select the type of labels you want to print."));
        FocusIfPossible(cboLabelSize[0]);
        return false;
    }
    return true;
}

// Reads element 0 only, so a caller working from a step page has to run copyFields first.
LabelOptions dlgLabelWiz::chosenOptions() const
{
    LabelOptions o;
    o.startRow = spnStartRow[0]->value();
    o.startColumn = spnStartColumn[0]->value();
    o.offsetAcrossMm = spnOffsetAcross[0]->value();
    o.offsetDownMm = spnOffsetDown[0]->value();
    return o;
}

namespace {
// The offsets go into the settings file when they changed for the template.
void keepOffsets(const QString& templateName, const LabelOptions& chosen)
{
    LabelOptions stored;
    ReadLabelOffsets(templateName, stored);
    // Only the offsets are compared; the start position belongs to one sheet and does not cause a
    // write. An offset of 1.5 read back and left alone compares equal, so the settings stay
    // untouched.
    if (stored.offsetAcrossMm != chosen.offsetAcrossMm || stored.offsetDownMm != chosen.offsetDownMm)
        WriteLabelOffsets(templateName, chosen);
}
} // namespace

void dlgLabelWiz::printAlignmentPage()
{
    // Needs a label size but no location, so it works before the rest of the wizard is filled in.
    if (cboLabelSize[0]->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Please select the type of labels you want to print."));
        // On tab 0 the visible size box is the one of element 1, otherwise that of element 0.
        FocusIfPossible(cboLabelSize[SSTab1->currentIndex() == 0 ? 1 : 0]);
        return;
    }
    const QString tpl = chosenTemplate();
    if (tpl.isEmpty()) {
        ShowMessage(kUnknownSizeText);
        return;
    }
    const LabelOptions options = chosenOptions();
    // Stored before printing, so the offsets being tried are there the next time this template is
    // used.
    keepOffsets(tpl, options);
    PrintLabelAlignmentPage(tpl, options);
    KeepPreviewUsable(this);
}

// False means a location or size is missing. True means both were chosen; it does not tell whether
// a preview appeared.
bool dlgLabelWiz::AddNewRecord()
{
    if (!ValidateLabels())
        return false;
    PrintLabelsFromWizard(*this);
    return true;
}

// Expects ValidateLabels to have passed: with no location chosen, currentData would turn into
// number 0.
void PrintLabelsFromWizard(dlgLabelWiz& w)
{
    const bool withLocation = w.chkLocation[0]->isChecked();
    const bool withNumber = w.chkItemID[0]->isChecked();
    const bool withName = w.chkItemName[0]->isChecked();
    const int locID = w.cboLocation[0]->currentData().toInt();
    QString templateName;
    // Passed by reference, so LabelTemplateFor can replace the whole-name default with a limit
    // that suits the template.
    int nameLength = kWholeItemName;
    if (!LabelTemplateFor(w.cboLabelSize[0]->currentText(), withName, templateName, nameLength)) {
        ShowMessage(kUnknownSizeText);
        return;
    }
    // For the entire location both bounds are 0 and the flag decides. For a range the bounds are
    // container numbers, not list positions: picking the entries numbered 12 and 20 passes false,
    // 12 and 20.
    const bool all = !w.optPrintRange[0]->isChecked();
    const int first = all ? 0 : w.cboStart[0]->currentData().toInt();
    const int last = all ? 0 : w.cboEnd[0]->currentData().toInt();
    const LabelOptions options = w.chosenOptions();
    keepOffsets(templateName, options);
    PrintLabels(locID, templateName, withLocation, withNumber, withName, all, first, last, nameLength, options);
    KeepPreviewUsable(&w);
}

void ShowLabelWizard(QWidget* parent)
{
    dlgLabelWiz w(parent);
    w.load();
    // The lists are made afresh each time the wizard opens.
    w.InitWizard();
    // The wizard runs as new because AddNewRecord does the printing, while UpdateExistingRecord
    // just returns false.
    w.setTag(QStringLiteral("NEW"));
    // Has to follow InitWizard, so that filling the lists does not leave the wizard marked as
    // changed.
    w.WizData.bIsDirty = false;
    w.exec();
    w.unload();
}

} // namespace ov
