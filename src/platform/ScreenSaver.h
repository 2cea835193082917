#pragma once
// Keeping the screen saver away while a presentation plays (the tutorial).
// The session's screen-saver service is asked over D-Bus
// (org.freedesktop.ScreenSaver Inhibit) when there is one; otherwise the
// xdg-screensaver tool is asked to suspend for the window. Where neither is
// there, suspend() simply reports false and nothing changes.

#include <QString>

#include <memory>

namespace ov {

class ScreenSaverInhibitor {
public:
    enum class Method {
        Auto, // D-Bus first, then the tool
        DBus, // only the session's screen-saver service
        XdgTool, // only xdg-screensaver (needs a native window id)
        None, // never suspend (suspend() reports false)
    };

    explicit ScreenSaverInhibitor(Method method = Method::Auto);
    ~ScreenSaverInhibitor(); // resumes when still suspended
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // True when the screen saver is now held off. windowId is the native id
    // of the window that plays (QWidget::winId()); 0 when there is none.
    // A second call while suspended changes nothing and reports true.
    bool suspend(unsigned long long windowId, const QString& reason);
    // True when a suspension was lifted; false when there was none.
    bool resume();
    bool isSuspended() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ov
