/*
 * Builds the frame window around an MDI area and keeps its size and position in the settings.
 * Three flags steer the saving and closing: the event handlers save nothing before the first show
 * or after Unload(), and a close begun by code is accepted, where a close by the user is turned
 * into a call of ShutDown(). The frame registers itself on construction, which is how mainWindow()
 * finds it. The menus start in the start-up state and stay there until another SetMenus method is
 * called.
 */
#include "shell/app/frmMain.h"

#include "shell/app/Startup.h"
#include "shell/common/Messages.h"
#include "shell/common/Settings.h"
#include "shell/common/WindowMemory.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>

namespace ov {

namespace {
// The QPointer clears itself when the frame is destroyed, so mainWindow() then returns null
// instead of a dangling pointer.
QPointer<frmMain>& theMainWindow()
{
    static QPointer<frmMain> w;
    return w;
}

const QString kSection = QStringLiteral("MainWindow");
} // namespace

frmMain* mainWindow() { return theMainWindow().data(); }

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_mdi(new QMdiArea(this))
{
    theMainWindow() = this;
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(ProductName));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("pnlMessage"));
    statusBar()->addWidget(m_message, 1);

    buildMenus();
    resize(900, 640);
}

void frmMain::buildMenus()
{
    // A blank menu keeps the menu bar from collapsing during start-up.
    m_blankMenu = menuBar()->addMenu(QStringLiteral(" "));
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_fileMenu->setObjectName(QStringLiteral("mnuFile"));
    QAction* exit = m_fileMenu->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuFileExit"));
    connect(exit, &QAction::triggered, this, [] { ShutDown(); });
    m_helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    m_helpMenu->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contents = m_helpMenu->addAction(QStringLiteral("&Contents"));
    connect(contents, &QAction::triggered, this, [] { ShowHelp(3); });
    SetMenusStartUp();
}

void frmMain::SetMenusStartUp()
{
    m_blankMenu->menuAction()->setVisible(true);
    m_fileMenu->menuAction()->setVisible(false);
    m_helpMenu->menuAction()->setVisible(false);
}

void frmMain::SetMenusNoDatabase()
{
    m_blankMenu->menuAction()->setVisible(false);
    m_fileMenu->menuAction()->setVisible(true);
    m_helpMenu->menuAction()->setVisible(true);
}

void frmMain::SetMenusDatabaseOpen()
{
    SetMenusNoDatabase();
}

// A window that ignores its close event stays open. processEvents() then handles what the closing
// has queued.
void frmMain::HideAllWindows()
{
    m_mdi->closeAllSubWindows();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w != this && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    }
    QCoreApplication::processEvents();
}

void frmMain::setStatusText(const QString& text)
{
    m_message->setText(text);
    // Paints at once, so the text shows even when the caller goes on working without returning to
    // the event loop.
    m_message->repaint();
}

void frmMain::bringToFront()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Runs once. Setting m_unloaded first keeps the event handlers from saving again while the frame
// closes.
void frmMain::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    QString state = ReadIni(kSection, QStringLiteral("WindowState"));
    if (state == QLatin1String("1"))
        state = QStringLiteral("2");
    SaveWindowSize(this, kSection);
    SaveWindowPosition(this, kSection);
    // Written after the two save calls so that this value stands: a stored "0" stays "0", a stored
    // "1" becomes "2".
    if (isMinimized())
        WriteIni(kSection, QStringLiteral("WindowState"), state);
    closeFromCode();
}

void frmMain::closeFromCode()
{
    m_closingFromCode = true;
    close();
}

void frmMain::showEvent(QShowEvent* event)
{
    m_everShown = true;
    QMainWindow::showEvent(event);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_everShown && !m_unloaded && !isShuttingDown())
        SaveWindowSize(this, kSection);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize before the first show, such as the one made in the constructor, must not overwrite
    // the remembered size.
    if (isVisible() && m_everShown && !m_unloaded && !isShuttingDown())
        SaveWindowSize(this, kSection);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Unload() has already saved by the time it closes the frame, hence the m_unloaded test.
    if (!m_unloaded && m_everShown) {
        SaveWindowSize(this, kSection);
        SaveWindowPosition(this, kSection);
    }
    if (m_closingFromCode || isShuttingDown()) {
        event->accept();
        return;
    }
    // The user closed the frame: the one orderly way out.
    event->ignore();
    ShutDown();
}

} // namespace ov
