#pragma once
// The event sounds, synthesised: mono 16-bit PCM at 22050 Hz.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace art {

constexpr int kSampleRate = 22050;

QStringList soundNames(); // "boing", "click", "ding", "roar"
QByteArray soundWav(const QString& name); // a complete WAV file, empty for an unknown name

} // namespace art
