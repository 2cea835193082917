#pragma once
// The splash window: borderless, white, no title bar or task-bar entry, one
// picture that gives the window its size.

#include <QWidget>

class QLabel;

namespace ov {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
};

// Show and hide the one splash window. Hiding a splash that is not shown
// has no visible effect.
void ShowSplash();
void HideSplash();
bool SplashVisible();
void RepaintSplash();

} // namespace ov
