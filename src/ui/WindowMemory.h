#pragma once
// Window memory: where each window stood, how large it was, and what happens
// when the screen size changed since the last run. Each window keeps its
// place in a section named by the caller or, by default, by its caption.
// Positions and sizes are stored in twips.
//
// A widget that sits in a QMdiSubWindow is handled through its sub-window
// (an MDI child window).

#include <QString>

class QWidget;

namespace ov {

// Set once per run by CheckScreenResolution; while set, no remembered
// position is applied.
bool resolutionChanged();
void setResolutionChanged(bool changed);

// Compares [StartUP] ResX/ResY with the screen; on a change writes the new
// size, sets the flag and clears all window settings.
void CheckScreenResolution();

// Empties Top, Left, Height, Width and WindowState of the section; Caption stays.
void ClearWindowSettings(const QString& section);
// ClearWindowSettings for the main windows and dialogs of the program.
void ClearAllWindowSettings();

// Called in this order when a window is set up or shown. A missing or
// non-numeric value leaves the window as it is. A window in the normal state
// is then kept inside its area (the work area of its screen, or its MDI
// area): never larger than it, and moved in until its caption shows whole.
void RestoreWindowPosition(QWidget* window, const QString& section = QString());
void RestoreWindowSize(QWidget* window, const QString& section = QString());

// From the window's resize handling and at close: Height and Width (normal,
// sizable windows only) and WindowState. Does nothing during RestoreWindowSize.
void SaveWindowSize(QWidget* window, const QString& section = QString());
// When the window is unloaded: Caption, and Top and Left when it is normal.
void SaveWindowPosition(QWidget* window, const QString& section = QString());

// A maximized window stays; a minimized one is made normal first. Top-level
// windows are centred on their screen, MDI children in their MDI area.
void CenterOnScreen(QWidget* window);

} // namespace ov
