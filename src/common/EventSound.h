#pragma once
// Event sounds: [Sounds] names a wave file per event, played without waiting
// when [AppOptions] PlaySounds is -1. Sounds never report an error.

#include <QString>

#include <functional>

namespace ov {

void PlayEventSound(const QString& event);

// Replaces the player (tests; an empty function restores the Qt Multimedia
// one). The player gets the full path of an existing file.
void setEventSoundPlayer(std::function<void(const QString& path)> player);

} // namespace ov
