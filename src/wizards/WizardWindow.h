#pragma once
// The window every wizard derives from: one layout (the "Step by Step" and
// "Summary" views on SSTab1, six step pages, the navigation buttons), one
// CWizData, and the members the framework calls. A wizard supplies its
// steps (InitWizard), the copying of its field pairs between the views and
// its finishing actions.
//
// Opening protocol of every opener:
//   dlgX w; w.load();                 // WizardLoad: InitWizard, first view
//   (EDIT: put the values into both elements of each pair)
//   w.setTag("NEW" or "EDIT"); w.WizData.bIsDirty = false;
//   w.exec();                         // returns when the window hides
//   outcome = w.outcome();            // btnForward.Tag: "OK", "CANCEL", ""
//   w.unload();                       // WizardUnload (the destructor does it too)

#include "wizards/CWizData.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QFormLayout;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace ov {

class WizardPicture;

// The Tag of a window or control (an empty text when none was set).
QString tagOf(const QObject* object);
void setTagOf(QObject* object, const QString& tag);

class WizardWindow : public QDialog {
    Q_OBJECT
public:
    WizardWindow(const QString& caption, int helpContext, QWidget* parent = nullptr);
    ~WizardWindow() override;

    CWizData WizData;

    // --- The contract ---------------------------------------------------
    virtual void InitWizard() = 0;
    // Call WizardSummaryView / WizardStepsView, then copy every pair.
    virtual void SwitchToSummary() = 0;
    virtual void SwitchToSteps() = 0;
    // "NEW" and "EDIT" finishing actions; false keeps the window open.
    virtual bool AddNewRecord() = 0;
    virtual bool UpdateExistingRecord() = 0;

    // The wizard's first field, element 0 (summary) or 1 (step page).
    virtual QWidget* firstField(int element) const;
    // Next on that step (1-based): false when a field of the step holds
    // what it cannot take (the wizard has said so), and the step stays.
    virtual bool stepFieldsValid(int step);

    // The load and unload events.
    void load();
    void unload();
    bool isLoaded() const { return m_loaded; }

    int helpContext() const { return m_helpContext; }
    // The mode set by the opener: "NEW" or "EDIT".
    QString Tag() const { return tagOf(this); }
    void setTag(const QString& mode) { setTagOf(this, mode); }
    // btnForward.Tag after the window hid.
    QString outcome() const;

    // Marks the window changed unless fields are being copied from code.
    void markDirty();
    // Connects the change and click signals of an input to markDirty.
    void trackChanges(QWidget* input);

    // While one lives, changes made from code do not mark the window dirty.
    class QuietScope {
    public:
        explicit QuietScope(WizardWindow& w) : m_w(w) { ++m_w.m_quiet; }
        ~QuietScope() { --m_w.m_quiet; }
        QuietScope(const QuietScope&) = delete;
        QuietScope& operator=(const QuietScope&) = delete;

    private:
        WizardWindow& m_w;
    };

    // --- The controls ----------------------------------------------------
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QWidget* stepsView = nullptr; // tab 0 of SSTab1
    WizardPicture* picWizBitmap = nullptr;
    QLabel* lblBigMsg = nullptr;
    QLabel* lblLittleMsg = nullptr;
    std::array<QWidget*, CWizData::kMaxSteps> picStep{};
    QCheckBox* chkShowSummary = nullptr;
    QFrame* Line1 = nullptr;
    QWidget* Picture1 = nullptr;
    QFrame* frmNavButtons = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnForward = nullptr;

    // Ends the modal show (the window hides); used by the framework.
    void hideWindow(bool accepted);

protected:
    // The form layout every step page and summary page of the wizards uses.
    static QFormLayout* formOn(QWidget* page);
    // Esc that reaches the window is Cancel (each control's Esc is caught
    // on the control itself, see load).
    void reject() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void focusFirstField();

    QObject* m_escapeFilter = nullptr; // Esc is Cancel in every control
    int m_helpContext = 0;
    int m_quiet = 0;
    bool m_loaded = false;
    bool m_hiding = false;
};

} // namespace ov
