/*
 * Keeps a single splash window behind a few free functions. ShowSplash builds it when none exists,
 * centers it and paints it at once; HideSplash closes it, which also destroys it, so a later
 * ShowSplash starts with a new window. The shared pointer tells the functions whether there is a
 * window, while a separate flag outlives the window and limits the start-up sound to one request
 * per run.
 */
#include "app/frmSplash.h"

#include "common/EventSound.h"
#include "ui/resources/ImageResources.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace ov {

namespace {
QPointer<frmSplash>& theSplash()
{
    // A QPointer turns null when its widget is destroyed, so a splash closed in some other way
    // leaves no dangling pointer.
    static QPointer<frmSplash> s;
    return s;
}

// The start-up sound belongs to the program's start: a splash that comes
// back after a message box hid it is silent.
bool& startupSoundPlayed()
{
    static bool played = false;
    return played;
}
} // namespace

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setWindowIcon(LoadImageResource(QStringLiteral("ovicon.ico")).icon());
    setProperty("helpContext", 55);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picSplash"));
    const QPixmap pm = LoadImageResource(QStringLiteral("about.bmp")).pixmap();
    picture->setPixmap(pm);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    // ShowSplash centers by width() and height(), so the size must be settled here. A null picture
    // leaves it to the layout.
    if (!pm.isNull())
        setFixedSize(pm.deviceIndependentSize().toSize());
}

void ShowSplash()
{
    if (!theSplash()) {
        theSplash() = new frmSplash;
    }
    frmSplash* s = theSplash();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // On a 1920 by 1040 area at the origin the center is (959, 519), so a 400 by 300 splash
        // goes to (759, 369).
        s->move(r.center() - QPoint(s->width() / 2, s->height() / 2));
    }
    s->show();
    s->raise();
    if (!startupSoundPlayed()) {
        startupSoundPlayed() = true;
        PlayEventSound(QStringLiteral("STARTUP"));
    }
    s->setCursor(Qt::WaitCursor);
    // Paints immediately instead of queueing, as start-up work may keep the event loop from
    // running.
    s->repaint();
}

void HideSplash()
{
    if (frmSplash* s = theSplash()) {
        s->close(); // deletes itself
        // The deletion waits for the event loop; clearing the pointer now keeps a ShowSplash
        // called right after from reusing the dying window.
        theSplash() = nullptr;
    }
}

void RepaintSplash()
{
    if (SplashVisible())
        theSplash()->repaint();
}

bool SplashVisible()
{
    return theSplash() && theSplash()->isVisible();
}

} // namespace ov
