#pragma once
// The verifier's one window: Verify Files runs the version-stamp component,
// the conflicts it reports are listed, shown and written to OVVERIFY.TXT.

#include "verify/ConflictLog.h"

#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QUrl>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;

namespace ov::verify {

class VersionStamp;
class VerifyPrompter;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    QPushButton* Command1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* List1 = nullptr;
    VersionStamp* VersionStamp1 = nullptr;
    QAction* mnuView = nullptr;
    QAction* mnuFileExit = nullptr;

    const ConflictLog& log() const { return m_log; }

    // Seams for tests; each defaults to the real thing.
    void setPrompter(VerifyPrompter* prompter); // not owned; null restores Qt's
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setLocale(const QLocale& locale) { m_locale = locale; }
    void setReportDirectory(const QString& dir) { m_reportDir = dir; } // empty: current
    void setDocumentOpener(std::function<bool(const QUrl&)> open) { m_open = std::move(open); }
    void setExitHandler(std::function<void()> exit) { m_exit = std::move(exit); }

    // Places the window in the middle of its screen.
    void centreOnScreen();

    void Command1_Click();
    void VersionStamp1_FileConflict(const QString& referenceFile, const QString& foundFile, qint32 flags, bool* stop);
    void VersionStamp1_EnumComplete();
    void mnuView_Click();
    void mnuFileExit_Click();

private:
    QString reportDirectory() const;
    VerifyPrompter& prompter();

    ConflictLog m_log;
    VerifyPrompter* m_prompter = nullptr;
    VerifyPrompter* m_qtPrompter = nullptr;
    std::function<QDateTime()> m_now;
    QLocale m_locale;
    QString m_reportDir;
    std::function<bool(const QUrl&)> m_open;
    std::function<void()> m_exit;
};

} // namespace ov::verify
