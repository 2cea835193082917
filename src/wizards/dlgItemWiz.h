#pragma once
// The item wizard: files a new item into an empty container or changes the
// item in a container (name, keywords, category, action date). It can add a
// category that does not exist yet.

#include "wizards/WizardWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ov {

class dlgItemWiz : public WizardWindow {
    Q_OBJECT
public:
    explicit dlgItemWiz(QWidget* parent = nullptr);

    void InitWizard() override;
    void SwitchToSummary() override;
    void SwitchToSteps() override;
    bool AddNewRecord() override;
    bool UpdateExistingRecord() override;
    QWidget* firstField(int element) const override;
    bool stepFieldsValid(int step) override;

    // True when the summary fields may be saved; may add the category.
    bool ValidateItem();

    // Element 1 on its step page, element 0 on the summary page.
    QLineEdit* txtName[2]{};
    QPlainTextEdit* txtKeywords[2]{};
    QComboBox* cboCategory[2]{};
    QLineEdit* txtDate[2]{};
    QPushButton* btnDate[2]{};
    QLineEdit* txtPosition = nullptr;
    QLabel* lblLocID = nullptr;

    // The container the wizard writes (Items.ID).
    void setContainer(int itemRecID) { m_itemRecID = itemRecID; }
    // Fills both elements from the container's row; the keywords read here
    // count as unchanged. False when the row cannot be read.
    bool loadItem(int itemRecID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void copyFields(int from, int to);
    bool writeItem();
    // Adds the category of that name to the table and both lists; the new
    // CatID, or -1.
    int addCategory(const QString& name);
    // The text is neither empty, nor a category, nor declined on leaving
    // the box before.
    bool categoryNeedsQuestion(const QString& text) const;
    void categoryLeft(int element);
    void pickDate(int element);

    int m_itemRecID = 0;
    QString m_loadedKeywords;
    QString m_declinedCategory;
    bool m_inFocusCheck = false;
    // Next or Back while the question about a new category is pending.
    QPushButton* m_heldButton = nullptr;
};

// Opens the wizard on a container ("NEW" or "EDIT"). A pending container (status 2 or 4) is
// refused with 10021 and the wizard does not open. True when the wizard
// finished.
bool ShowItemWizard(const QString& mode, int locID, const QString& locName, const QString& positionText, int itemRecID,
                    QWidget* parent = nullptr);

} // namespace ov
