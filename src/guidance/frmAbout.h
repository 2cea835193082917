#pragma once
// The about box: the artwork, the version of this build and the program file.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ov {

// "Version " and the major and minor numbers of the build.
QString AboutVersionLine();
// The program file's name, its date in the short form and its length:
// "orvdesk - 1/5/27 - 123456 bytes".
QString AboutFileLine(const QString& programFile);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblVersion = nullptr;
    QLabel* lblFile = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void done(int result) override;
};

// The pause between the hidden credit lines; tests shorten it.
void setCreditsPauseMs(int ms);
// The three credit lines, shown one after another in the status bar.
void PlayCredits();

// Help, About: centred, topmost, modal.
void ShowAbout();

} // namespace ov
