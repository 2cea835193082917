#pragma once
// Event sounds: [Sounds] names a wave file per event, played without waiting
// when [AppOptions] PlaySounds is -1. Sounds never report an error.

#include <QString>

#include <functional>

namespace ov {

void PlayEventSound(const QString& event);

// The program's player, installed by the windows (the Qt Multimedia one);
// without one every sound is silent. The player gets the full path of an
// existing file.
void setDefaultEventSoundPlayer(std::function<void(const QString& path)> player);
// Stands in for the program's player (tests; an empty function restores it).
void setEventSoundPlayer(std::function<void(const QString& path)> player);

} // namespace ov
