#pragma once
// The help window: HTML pages compiled into the program, shown by context
// number. One window serves every request; closing it (or CloseHelp) ends it.

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

namespace ov {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows the page for the request (see helpTopicUrl) and raises the window.
    void showTopic(int command, int context);
    QUrl currentTopic() const;
    QString currentTitle() const;
    QTextBrowser* browser() const { return m_browser; }

    // The settings section that remembers the window's place; the caption
    // changes with the page, so it is fixed.
    static QString settingsSection();
    void rememberPlace();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* m_browser;
    QPushButton* m_back;
    QPushButton* m_forward;
};

// The one help window, created on the first request.
void showHelpViewer(int command, int context);
// Closes the help window when it is open.
void closeHelpViewer();
// The help window when it is open, else nullptr.
HelpViewer* helpViewerWindow();

// Makes this viewer the program's help: ShowHelp and CloseHelp reach it.
void installHelpViewer();

} // namespace ov
