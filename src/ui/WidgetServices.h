#pragma once
// What the layers below the windows leave to the widgets: the sound player
// and the caption height of the style. The program installs them once at
// start-up, before the settings are first written.

class QString;

namespace ov {

void InstallWidgetServices();

// The Qt Multimedia player of event sounds: one effect for the program, a
// new sound cutting off the one still playing; never waits.
void PlayWithQtMultimedia(const QString& path);

} // namespace ov
