#include "ui/WindowMemory.h"

#include "common/Messages.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"

#include <QGuiApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ov {

namespace {

bool g_resolutionChanged = false;
bool g_restoring = false;

const QString kTop = QStringLiteral("Top");
const QString kLeft = QStringLiteral("Left");
const QString kHeight = QStringLiteral("Height");
const QString kWidth = QStringLiteral("Width");
const QString kWindowState = QStringLiteral("WindowState");
const QString kCaption = QStringLiteral("Caption");

// The window that carries the geometry: the sub-window of an MDI child.
QWidget* frameOf(QWidget* w)
{
    if (!w)
        return nullptr;
    if (qobject_cast<QMdiSubWindow*>(w))
        return w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->widget() == w)
        return sub;
    return w;
}

bool isMdiChild(QWidget* frame)
{
    return qobject_cast<QMdiSubWindow*>(frame) != nullptr;
}

QString sectionFor(QWidget* w, const QString& section)
{
    return section.isEmpty() ? w->windowTitle() : section;
}

bool isNormal(QWidget* frame)
{
    return !(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

int stateValue(QWidget* frame)
{
    if (frame->windowState() & Qt::WindowMinimized)
        return 1;
    if (frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

// A window whose size the user can change; the rest (fixed dialogs) keep
// the size they were designed with.
bool isSizable(QWidget* frame)
{
    if (frame->windowFlags() & Qt::MSWindowsFixedSizeDialogHint)
        return false;
    return frame->minimumSize() != frame->maximumSize();
}

bool readNumber(const QString& section, const QString& key, double* value)
{
    return IsNumericText(ReadIni(section, key), value);
}

// WindowState from the file, applied when it is one of 0, 1, 2.
void applyStoredState(QWidget* frame, const QString& section)
{
    double v = 0;
    if (!readNumber(section, kWindowState, &v))
        return;
    const long n = std::lround(v);
    Qt::WindowStates st = frame->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (n == 1)
        st |= Qt::WindowMinimized;
    else if (n == 2)
        st |= Qt::WindowMaximized;
    else if (n != 0)
        return;
    if (st != frame->windowState())
        frame->setWindowState(st);
}

// WindowState from the file, -1 when it is not numeric.
long storedState(const QString& section)
{
    double v = 0;
    return readNumber(section, kWindowState, &v) ? std::lround(v) : -1;
}

// Top and Left from the file, each when numeric.
void applyStoredPosition(QWidget* frame, const QString& section)
{
    QPoint at = frame->pos();
    double v = 0;
    if (readNumber(section, kTop, &v))
        at.setY(twipsToPixelsY(v));
    if (readNumber(section, kLeft, &v))
        at.setX(twipsToPixelsX(v));
    if (at != frame->pos())
        frame->move(at);
}

void keepInside(QWidget* frame);

// Place and size from the file (each value when numeric), kept inside the
// window's area, without writing back sizes on the way.
void applyStoredGeometry(QWidget* frame, const QString& section)
{
    const bool wasRestoring = g_restoring;
    g_restoring = true;
    applyStoredPosition(frame, section);
    double v = 0;
    if (isSizable(frame) && readNumber(section, kWidth, &v))
        frame->resize(twipsToPixelsX(v), frame->height());
    if (isSizable(frame) && readNumber(section, kHeight, &v))
        frame->resize(frame->width(), twipsToPixelsY(v));
    keepInside(frame);
    g_restoring = wasRestoring;
}

// Keeps a top-level window that is not shown yet at the frame position it
// was given until the window system has framed it. Some window systems (X11
// window managers) put the inside of a window where its frame should go
// when the frame is not known yet, and every save and restore then moved
// the window by its frame's caption and border.
class FramePlacement : public QObject {
public:
    FramePlacement(QWidget* window, const QPoint& at) : QObject(window), m_window(window), m_at(at)
    {
        setObjectName(QStringLiteral("FramePlacement"));
        window->installEventFilter(this);
    }

    void moveTo(const QPoint& at) { m_at = at; }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window || m_done)
            return false;
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            // Framed: the frame's size is known and a move places it. (The
            // frame may come without a move of the window's inside, so the
            // first paints and the activation look too.)
            if (m_window->frameGeometry() != m_window->geometry()) {
                m_done = true;
                if (isNormal(m_window) && m_window->pos() != m_at)
                    m_window->move(m_at);
                deleteLater();
            }
            break;
        case QEvent::Hide:
            m_done = true;
            deleteLater();
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_at;
    bool m_done = false;
};

void holdFramePosition(QWidget* frame)
{
    if (isMdiChild(frame) || !frame->isWindow() || frame->isVisible() || !isNormal(frame))
        return;
    auto* held = frame->findChild<FramePlacement*>(QStringLiteral("FramePlacement"), Qt::FindDirectChildrenOnly);
    if (held)
        held->moveTo(frame->pos());
    else
        new FramePlacement(frame, frame->pos());
}

// What a restored window must fit in: the MDI area of an MDI child, else
// the work area (the screen less its panels) of the window's screen.
QRect fitArea(QWidget* frame)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        return QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    QScreen* screen = frame->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), screenSizePixels());
}

// The window system's frame around a top-level window: the real one once it
// has framed the window, else room for a caption and thin borders. An MDI
// child's geometry holds its frame already.
QMargins frameMargins(QWidget* frame)
{
    if (isMdiChild(frame))
        return {};
    const QRect outer = frame->frameGeometry();
    const QRect inner = frame->geometry();
    if (outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    constexpr int kBorder = 4;
    return {kBorder, captionHeightPixels() + kBorder, kBorder, kBorder};
}

// A restored window never comes back larger than its area or partly off it,
// so that its caption and close box can always be reached.
void keepInside(QWidget* frame)
{
    if (!isNormal(frame))
        return;
    const QRect area = fitArea(frame);
    const QMargins m = frameMargins(frame);
    const int extraW = m.left() + m.right();
    const int extraH = m.top() + m.bottom();
    const QSize fits(std::max(frame->minimumWidth(), std::min(frame->width(), area.width() - extraW)),
                     std::max(frame->minimumHeight(), std::min(frame->height(), area.height() - extraH)));
    if (fits != frame->size() && isSizable(frame))
        frame->resize(fits);
    // pos() is the top left of the frame.
    const int x = std::max(area.left(), std::min(frame->x(), area.right() + 1 - (frame->width() + extraW)));
    const int y = std::max(area.top(), std::min(frame->y(), area.bottom() + 1 - (frame->height() + extraH)));
    if (QPoint(x, y) != frame->pos())
        frame->move(x, y);
}

// The size a sizable window will have once its stored size is applied; its
// present size when none is stored.
QSize storedSize(QWidget* frame, const QString& section)
{
    QSize size = frame->size();
    double v = 0;
    if (!isSizable(frame))
        return size;
    if (readNumber(section, kWidth, &v))
        size.setWidth(std::max(frame->minimumWidth(), std::min(twipsToPixelsX(v), frame->maximumWidth())));
    if (readNumber(section, kHeight, &v))
        size.setHeight(std::max(frame->minimumHeight(), std::min(twipsToPixelsY(v), frame->maximumHeight())));
    return size;
}

QRect centringArea(QWidget* frame)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
        return QRect(QPoint(0, 0), sub->mdiArea()->viewport()->size());
    QScreen* screen = frame->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(QPoint(0, 0), screenSizePixels());
}

} // namespace

bool resolutionChanged()
{
    return g_resolutionChanged;
}

void setResolutionChanged(bool changed)
{
    g_resolutionChanged = changed;
}

void CheckScreenResolution()
{
    const QString s = QStringLiteral("StartUP");
    double x = 0;
    double y = 0;
    if (!IsNumericText(ReadIni(s, QStringLiteral("ResX")), &x))
        x = 0;
    if (!IsNumericText(ReadIni(s, QStringLiteral("ResY")), &y))
        y = 0;
    const QSize now = screenSizePixels();
    g_resolutionChanged = false;
    if (std::lround(x) == now.width() && std::lround(y) == now.height())
        return;
    g_resolutionChanged = true;
    WriteIni(s, QStringLiteral("ResX"), QString::number(now.width()));
    WriteIni(s, QStringLiteral("ResY"), QString::number(now.height()));
    ClearAllWindowSettings();
}

void ClearWindowSettings(const QString& section)
{
    for (const QString& key : {kTop, kLeft, kHeight, kWidth, kWindowState})
        WriteIni(section, key, QString());
}

void ClearAllWindowSettings()
{
    DebugMessage(QStringLiteral("Clearing all the Window Size info in the INI file"));
    for (const char* s : {"MainWindow", "Location List", "Browser", "Find", "Orvane Options", "Category List",
                          "Location Wizard", "Edit Category"})
        ClearWindowSettings(QLatin1String(s));
}

void RestoreWindowPosition(QWidget* window, const QString& section)
{
    QWidget* frame = frameOf(window);
    if (!frame || !isNormal(frame))
        return;
    if (g_resolutionChanged) {
        DebugMessage(QStringLiteral("Handling the resolution change"));
        if (!isMdiChild(frame))
            CenterOnScreen(frame);
        return;
    }
    const QString sec = sectionFor(window, section);
    if (ReadIni(sec, kCaption).isEmpty()) {
        CenterOnScreen(frame);
        return;
    }
    // An MDI child that comes back maximized takes its remembered normal
    // place and size first: restoring it later goes there, not to the size
    // it had before it was ever shown.
    if (isMdiChild(frame) && storedState(sec) == 2)
        applyStoredGeometry(frame, sec);
    applyStoredState(frame, sec);
    if (!isNormal(frame))
        return;
    applyStoredPosition(frame, sec);
    // Kept inside with the size it is about to get back, not the one it was
    // made with: else a window left narrower than it was designed moves in
    // at every opening, and that place is saved again.
    const QSize made = frame->size();
    const QSize stored = storedSize(frame, sec);
    if (stored != made) {
        const bool wasRestoring = g_restoring;
        g_restoring = true;
        frame->resize(stored);
        keepInside(frame);
        if (frame->size() == stored)
            frame->resize(made);
        g_restoring = wasRestoring;
    } else {
        keepInside(frame);
    }
    holdFramePosition(frame);
}

void RestoreWindowSize(QWidget* window, const QString& section)
{
    QWidget* frame = frameOf(window);
    if (!frame || !isSizable(frame))
        return;
    const QString sec = sectionFor(window, section);
    applyStoredState(frame, sec);
    if (!isNormal(frame))
        return;
    // Resize events caused by the restore must not write half-restored sizes.
    struct Restoring {
        Restoring() { g_restoring = true; }
        ~Restoring() { g_restoring = false; }
    } restoring;
    double v = 0;
    if (readNumber(sec, kWidth, &v))
        frame->resize(twipsToPixelsX(v), frame->height());
    if (readNumber(sec, kHeight, &v))
        frame->resize(frame->width(), twipsToPixelsY(v));
    keepInside(frame);
    holdFramePosition(frame);
}

void SaveWindowSize(QWidget* window, const QString& section)
{
    QWidget* frame = frameOf(window);
    if (!frame || g_restoring)
        return;
    const QString sec = sectionFor(window, section);
    if (isNormal(frame) && isSizable(frame)) {
        WriteIni(sec, kHeight, formatSingle(pixelsToTwipsY(frame->height())));
        WriteIni(sec, kWidth, formatSingle(pixelsToTwipsX(frame->width())));
    }
    WriteIni(sec, kWindowState, QString::number(stateValue(frame)));
}

void SaveWindowPosition(QWidget* window, const QString& section)
{
    QWidget* frame = frameOf(window);
    if (!frame)
        return;
    const QString sec = sectionFor(window, section);
    WriteIni(sec, kCaption, window->windowTitle());
    if (isNormal(frame)) {
        WriteIni(sec, kTop, formatSingle(pixelsToTwipsY(frame->y())));
        WriteIni(sec, kLeft, formatSingle(pixelsToTwipsX(frame->x())));
    }
}

void CenterOnScreen(QWidget* window)
{
    QWidget* frame = frameOf(window);
    if (!frame || (frame->windowState() & Qt::WindowMaximized))
        return;
    if (frame->windowState() & Qt::WindowMinimized)
        frame->setWindowState(frame->windowState() & ~Qt::WindowMinimized);
    // A window not shown yet has not taken its size: it takes the size it
    // will show with, and room for the frame the window system adds.
    if (!frame->isVisible() && !frame->testAttribute(Qt::WA_Resized))
        frame->adjustSize();
    const QRect area = centringArea(frame);
    const QMargins m = frameMargins(frame);
    const QSize size = frame->size().grownBy(m);
    frame->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    holdFramePosition(frame);
}

} // namespace ov
