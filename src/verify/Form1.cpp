/*
 * Builds the verifier's window and carries a run from the button to the report. Command1_Click
 * empties m_log and starts VersionStamp1; each FileConflict signal adds to the log, and
 * EnumComplete turns the log into list entries, messages and the report file. Messages, clock,
 * document opener and exit go through replaceable members, so the handlers never call the real
 * ones directly.
 */
#include "verify/Form1.h"

#include "verify/ReportFile.h"
#include "verify/VerifyPrompter.h"
#include "verify/VersionStamp.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ov::verify {

Form1::Form1(QWidget* parent)
    : QMainWindow(parent,
                  // Fixed border, no minimise or maximise box, no task-bar button.
                  Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_qtPrompter(new QtVerifyPrompter),
      m_now([] { return QDateTime::currentDateTime(); }),
      m_open([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_exit([] { QCoreApplication::exit(0); })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvane Version Verification v1.1"));

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuView = file->addAction(QStringLiteral("&View OVVERIFY.TXT"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    file->addSeparator();
    mnuFileExit = file->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    Command1 = new QPushButton(QStringLiteral("&Verify Files"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumHeight(32);
    Label1 = new QLabel(QStringLiteral("Files with conflicts:"), central);
    Label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(central);
    List1->setObjectName(QStringLiteral("List1"));
    Label1->setBuddy(List1);
    layout->addWidget(Command1);
    layout->addSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(List1, 1);
    setCentralWidget(central);

    // The component must exist before the connections below, which carry its results back into
    // this window.
    VersionStamp1 = new VersionStamp(this);
    VersionStamp1->setObjectName(QStringLiteral("VersionStamp1"));

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(mnuView, &QAction::triggered, this, &Form1::mnuView_Click);
    connect(mnuFileExit, &QAction::triggered, this, &Form1::mnuFileExit_Click);
    connect(VersionStamp1, &VersionStamp::FileConflict, this, &Form1::VersionStamp1_FileConflict);
    connect(VersionStamp1, &VersionStamp::EnumComplete, this, &Form1::VersionStamp1_EnumComplete);

    // The size is fixed before centring, because centreOnScreen computes the position from width()
    // and height().
    setFixedSize(380, 300);
    centreOnScreen();
}

// Only the default prompter is deleted; one passed to setPrompter stays with its caller.
Form1::~Form1()
{
    delete m_qtPrompter;
}

void Form1::setPrompter(VerifyPrompter* prompter)
{
    m_prompter = prompter;
}

VerifyPrompter& Form1::prompter()
{
    return m_prompter ? *m_prompter : *m_qtPrompter;
}

// The current folder is looked up on each call, so a change of it moves the report as long as no
// folder was set.
QString Form1::reportDirectory() const
{
    return m_reportDir.isEmpty() ? QDir::currentPath() : m_reportDir;
}

void Form1::centreOnScreen()
{
    // A maximised window stays where it is; a minimised one is restored before it is moved.
    if (windowState() & Qt::WindowMaximized)
        return;
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The screen's own origin is added so that the window lands on the right one of several
    // screens. On a 1920 x 1080 screen at 0,0 the 380 x 300 window goes to 770,390.
    const QRect area = s->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void Form1::Command1_Click()
{
    setCursor(Qt::WaitCursor);
    // The log has to be empty before the action starts, or conflicts of an earlier run would be
    // listed again.
    m_log.clear();
    setCursor(Qt::WaitCursor);
    VersionStamp1->setAction(VersionStamp::ActionVerifyAll);
    unsetCursor();
    // Without its reference list the component has checked nothing; saying
    // "No conflicts found" alone would pass that off as a clean result.
    if (!VersionStamp1->configurationLoaded())
        prompter().message(this, QStringLiteral("The list of reference files could not be read from ")
                                     + QDir::toNativeSeparators(VersionStamp1->configurationFile())
                                     + QStringLiteral("."));
}

// The component itself is handed to the log, which reads the details of the current conflict from
// it; they are to be read while the event is being delivered.
void Form1::VersionStamp1_FileConflict(const QString& referenceFile, const QString& foundFile, qint32 flags, bool* stop)
{
    Q_UNUSED(stop); // the run always continues
    m_log.fileConflict(*VersionStamp1, referenceFile, foundFile, flags);
}

void Form1::VersionStamp1_EnumComplete()
{
    List1->clear();
    // A run without conflicts returns before the report is opened, so this handler writes no file
    // for it.
    if (m_log.count() < 1) {
        List1->addItem(QStringLiteral("No conflicts found"));
        return;
    }
    ReportFile report;
    report.open(QDir(reportDirectory()).filePath(QLatin1String(kReportFileName)),
                ConflictLog::reportHeading(m_now(), m_locale));
    // Starts at 1 because element 0 of the log's array is unused. The same description is shown
    // and written, so message and report agree.
    for (int i = 1; i <= m_log.conflictUBound(); ++i) {
        List1->addItem(m_log.conflict(i).szRefFileName);
        const QString description = m_log.describe(i);
        prompter().message(this, description);
        report.writeConflict(description);
    }
    report.close();
    prompter().message(this, QStringLiteral("View OVVERIFY.TXT for a record of the conflicts detected."));
}

void Form1::mnuView_Click()
{
    const QString file = QLatin1String(kReportFileName);
    // The folder may have been set as a relative path, while a file URL needs an absolute one to
    // be opened from anywhere.
    const QUrl url = QUrl::fromLocalFile(QDir(reportDirectory()).absoluteFilePath(file));
    if (!m_open(url))
        prompter().message(this, QStringLiteral("Windows was unable to associate an application for the file ") + file);
}

// The default handler ends the event loop with exit code 0.
void Form1::mnuFileExit_Click()
{
    m_exit();
}

} // namespace ov::verify
