#include "shell/app/frmMain.h"

#include "shell/app/Startup.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QPointer>

namespace ov {

namespace {
QPointer<frmMain>& theMainWindow()
{
    static QPointer<frmMain> w;
    return w;
}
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
    // A blank menu keeps the menu bar from collapsing during start-up.
    menuBar()->addMenu(QStringLiteral(" "));
    resize(900, 640);
}

void frmMain::setDatabaseCaption(const QString& databasePath)
{
    if (databasePath.isEmpty())
        setWindowTitle(QString::fromLatin1(ProductName));
    else
        setWindowTitle(QString::fromLatin1(ProductName) + QStringLiteral(" - ") + QFileInfo(databasePath).fileName());
}

void frmMain::closeFromCode()
{
    m_closingFromCode = true;
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (m_closingFromCode || isShuttingDown()) {
        event->accept();
        return;
    }
    // The user closed the frame: the one orderly way out.
    event->ignore();
    ShutDown();
}

} // namespace ov
