/*
 * Keeps at most one window, held in a guarded static pointer that Load, Show and Unload share. The
 * constructor fills the page, wires the buttons and applies the remembered place and size. From
 * then on each resize runs layOut(), which gets its rectangles from LayOutGettingStarted() and
 * saves the size. Closing by any route saves the geometry once, and the window then deletes
 * itself, which empties the pointer so that the next load builds a new one.
 */
#include "guidance/frmGettingStarted.h"

#include "common/Messages.h"
#include "common/Settings.h"
#include "guidance/GettingStartedLayout.h"
#include "guidance/PrintRTF.h"
#include "guidance/RtfReader.h"
#include "ui/ButtonPictures.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

namespace ov {
namespace {

constexpr int kGettingStartedHelpContext = 25;
constexpr int kPrintMargin = 1440;

// The window deletes itself on closing, and QPointer then turns null by itself; a plain pointer
// would be left dangling.
QPointer<frmGettingStarted>& theWindow()
{
    static QPointer<frmGettingStarted> w;
    return w;
}

QString caption()
{
    return QString::fromLatin1(kGettingStartedCaption);
}

} // namespace

bool LoadGettingStartedPage(QTextDocument* document)
{
    QString error;
    const QByteArray page = LoadTextResource(QStringLiteral("GETTING_STARTED_RTF"));
    if (!page.isEmpty() && ReadRtf(page, document, &error))
        return true;
    // An empty error means the resource was empty and ReadRtf() was never called, so the message
    // says the page is missing; otherwise the reader's own reason is shown.
    document->setPlainText(QStringLiteral("The getting-started page cannot be shown. ")
                           + (error.isEmpty() ? QStringLiteral("It is missing from the program.") : error));
    return false;
}

frmGettingStarted::frmGettingStarted(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGettingStarted"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setWindowIcon(LoadImageResource(QStringLiteral("ovicon.ico")).icon());
    setProperty("helpContext", kGettingStartedHelpContext);

    rtfText = new QTextEdit(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setReadOnly(true);
    rtfText->setLineWrapMode(QTextEdit::FixedPixelWidth);
    LoadGettingStartedPage(rtfText->document());

    chkShowAtStartup = new QCheckBox(QStringLiteral("&Show at Startup"), this);
    chkShowAtStartup->setObjectName(QStringLiteral("chkShowAtStartup"));
    QFont bold = chkShowAtStartup->font();
    bold.setBold(true);
    chkShowAtStartup->setFont(bold);
    // Auto-default is switched off because a QDialog otherwise lets Enter press one of its push
    // buttons.
    auto button = [this](const QString& text, const char* name, const char* picture) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        SetButtonPictureAndCaption(b, text, QString::fromLatin1(picture));
        return b;
    };
    btnHelp = button(QStringLiteral("&Help"), "btnHelp", "help.bmp");
    btnPrint = button(QStringLiteral("&Print"), "btnPrint", "print.bmp");
    btnClose = button(QStringLiteral("&Close"), "btnClose", "close.bmp");
    // layOut() places the controls by their present sizes, so they must have their natural ones
    // before it first runs.
    for (QWidget* w : {static_cast<QWidget*>(chkShowAtStartup), static_cast<QWidget*>(btnHelp),
                       static_cast<QWidget*>(btnPrint), static_cast<QWidget*>(btnClose)})
        w->resize(w->sizeHint());

    // Set before the signal is connected, so that opening the window does not write the setting
    // back.
    chkShowAtStartup->setChecked(Options::isOn(options().ShowStartupTips));
    connect(chkShowAtStartup, &QCheckBox::toggled, this, [](bool on) {
        options().ShowStartupTips = on ? -1 : 0;
        WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowStartupTips"),
                 QString::number(options().ShowStartupTips));
    });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1, kGettingStartedHelpContext); });
    connect(btnPrint, &QPushButton::clicked, this, &frmGettingStarted::print);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // The default size comes first and stands where no remembered one replaces it. The window is
    // still hidden, so its resize event is held back and layOut() is called directly.
    resize(640, 480);
    RestoreWindowPosition(this, caption());
    RestoreWindowSize(this, caption());
    layOut();
}

void frmGettingStarted::layOut()
{
    // The resize() below can send a resize event that comes straight back here; m_laying makes
    // that inner call return while the outer one finishes. A minimized window is skipped so that
    // its size is neither laid out nor saved.
    if (m_laying || isMinimized())
        return;
    m_laying = true;
    GettingStartedMetrics k;
    k.window = size();
    k.checkBox = chkShowAtStartup->size();
    k.help = btnHelp->size();
    k.print = btnPrint->size();
    k.close = btnClose->size();
    k.m = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    k.pageLeft = 0;
    k.pageTop = 0;
    k.scrollBar = 0;
    const GettingStartedGeometry g = LayOutGettingStarted(k);
    setMinimumSize(g.minimum);
    if (g.window != size())
        resize(g.window);
    chkShowAtStartup->setGeometry(g.checkBox);
    btnHelp->setGeometry(g.help);
    btnPrint->setGeometry(g.print);
    btnClose->setGeometry(g.close);
    rtfText->setGeometry(g.page);
    rtfText->setLineWrapColumnOrWidth(g.pageRightMargin);
    SaveWindowSize(this, caption());
    m_laying = false;
}

void frmGettingStarted::print()
{
    // The print dialog has to be able to come in front.
    MakeNotTopmost(this);
    PrintRTF(*rtfText->document(), QStringLiteral("Getting Started"), kPrintMargin, kPrintMargin, kPrintMargin,
             kPrintMargin);
    MakeTopmost(this);
}

void frmGettingStarted::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmGettingStarted::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Puts the window on top again whenever it becomes the active one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        MakeTopmost(this);
}

// closeEvent() and done() can each lead to the other, so the first to arrive saves and later calls
// do nothing.
void frmGettingStarted::saveGeometryOnce()
{
    if (m_saved)
        return;
    m_saved = true;
    SaveWindowPosition(this, caption());
    SaveWindowSize(this, caption());
}

void frmGettingStarted::closeEvent(QCloseEvent* event)
{
    saveGeometryOnce();
    QDialog::closeEvent(event);
}

// QDialog::done() hides the dialog and ends a modal loop; close() follows so that a window that
// was not run modally is closed as well.
void frmGettingStarted::done(int result)
{
    saveGeometryOnce();
    QDialog::done(result);
    close();
}

frmGettingStarted* GettingStartedWindow()
{
    return theWindow();
}

void LoadGettingStarted()
{
    if (!theWindow())
        theWindow() = new frmGettingStarted;
}

void ShowGettingStarted(bool modal)
{
    LoadGettingStarted();
    frmGettingStarted* w = theWindow();
    if (modal) {
        // The window deletes itself when the modal run ends, so w must not be touched after this
        // call.
        w->exec();
        return;
    }
    w->show();
    MakeTopmost(w);
    w->raise();
    w->repaint();
}

void UnloadGettingStarted()
{
    if (frmGettingStarted* w = theWindow()) {
        w->close();
    }
}

} // namespace ov
