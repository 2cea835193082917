#pragma once
// The getting-started window: the page of first steps (rich text), which can
// be printed, and whether it shows at start-up.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace ov {

class frmGettingStarted : public QDialog {
    Q_OBJECT
public:
    explicit frmGettingStarted(QWidget* parent = nullptr);

    QTextEdit* rtfText = nullptr;
    QCheckBox* chkShowAtStartup = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

    // Lays the controls out for the present size (also on every resize).
    void layOut();
    void print();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void saveGeometryOnce();
    bool m_laying = false;
    bool m_saved = false;
};

// The caption, which is also the window's settings section.
inline constexpr char kGettingStartedCaption[] = "Getting Started with The Orvane";

// Puts the getting-started page into the document; a page that cannot be
// read leaves a message saying so in its place. False then.
bool LoadGettingStartedPage(QTextDocument* document);

// The window when it is loaded, else null.
frmGettingStarted* GettingStartedWindow();
// Loads it without showing it, so that its remembered place is applied.
void LoadGettingStarted();
// Modal: as a dialog, returning when it is closed. Not modal: shown
// without blocking, topmost.
void ShowGettingStarted(bool modal);
void UnloadGettingStarted();

} // namespace ov
