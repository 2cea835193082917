#pragma once
// The file index wizard: location, category, action dates, a range of
// containers, the order and the empty containers of a file index report. The
// item list and retention worksheet wizards are the same window with their
// own steps and finishing (dlgItemListWiz.h, dlgRetentionWiz.h). The window
// stays open after each preview; only Cancel closes it.

#include "wizards/WizardWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ov {

// The entry chosen from the list: an editable box whose text is not its
// entry's text has none. -1 when nothing is chosen.
int ChosenListIndex(const QComboBox* box);
// The chosen entry's item data as a number, -1 when nothing is chosen.
int ChosenItemData(const QComboBox* box);

// After a wizard opened a report's preview: the preview stays usable while
// the wizard still runs modally (it belongs to the wizard for the window
// system only; it outlives it).
void KeepPreviewUsable(QWidget* wizard);

class dlgFileIndexWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit dlgFileIndexWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    void SwitchToSummary() override;
    void SwitchToSteps() override;
    bool AddNewRecord() override;
    // The mode is always "NEW".
    bool UpdateExistingRecord() override { return false; }
    QWidget* firstField(int element) const override;

    // Fills both range lists with the location's containers, the first and
    // the last chosen, the print-all option left as it was.
    void FillContainerRange(int locID);

    // The summary's choices, as the report routines take them.
    struct Choices {
        int locID = -1;
        int catID = -1;
        QString after, before, first, last;
        bool sortByName = true;
        bool showEmpty = false;
    };
    Choices summaryChoices() const;

    // Element 1 on its step page, element 0 on the summary page.
    QComboBox* cboLocation[2]{};
    QComboBox* cboCategory[2]{}; // null in the retention worksheet wizard
    QGroupBox* fraActionDate[2]{};
    QLineEdit* txtDateAfter[2]{};
    QLineEdit* txtDateBefore[2]{};
    QPushButton* btnShowCalendarAfter[2]{};
    QPushButton* btnShowCalendarBefore[2]{};
    QRadioButton* optPrintAll[2]{};
    QRadioButton* optPrintRange[2]{};
    QComboBox* cboStart[2]{};
    QComboBox* cboEnd[2]{};
    QGroupBox* fraSortBy[2]{};
    QRadioButton* optSortByItemName[2]{};
    QRadioButton* optSortByNumber[2]{};
    QCheckBox* chkShowEmpty[2]{};

protected:
    enum class Kind { FileIndex, ItemList, Retention };
    dlgFileIndexWiz(Kind kind, const QString& caption, QWidget* parent);

    // The steps, the list fill and the location choice of each kind.
    void initReportWizard(const QString& name, const QStringList& pictures);
    virtual void locationChosen(int element);

    Kind m_kind;

private:
    void build();
    void copyFields(int from, int to);
    void pickDate(QLineEdit* box);
};

// The finishing routine: the summary's choices to PrintFileIndexReport.
void PrintFileIndexFromWizard(dlgFileIndexWiz& w);

// Runs a report wizard of this family as its menu entry opens it: at its
// remembered place, with nothing changed yet.
void RunReportWizard(dlgFileIndexWiz& w);

// The opener of the Reports menu's "&File Index Report ...".
void ShowFileIndexWizard(QWidget* parent = nullptr);

} // namespace ov
