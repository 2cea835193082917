/*
 * Synthesises four short sounds in memory and packs each one as a WAV file. The generators work in
 * doubles and need not care about absolute loudness, because toWav fades the ends, scales the peak
 * and converts to 16 bits. soundWav picks a generator by name and hands its samples to toWav. The
 * random generators have fixed seeds, so the noise repeats on every run.
 */
#include "Sounds.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {

namespace {

using Samples = std::vector<double>;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

Samples silence(double seconds)
{
    return Samples(std::size_t(seconds * kSampleRate), 0.0);
}

double t(std::size_t i)
{
    return double(i) / kSampleRate;
}

// A spring: a low tone whose pitch wobbles and settles as it dies away.
Samples boing()
{
    Samples s = silence(0.75);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = t(i);
        const double f =
            140.0 * (1.0 + 0.6 * std::exp(-5.0 * x)) + 45.0 * std::sin(kTwoPi * 11.0 * x) * std::exp(-2.5 * x);
        // The pitch changes from sample to sample, so the phase is summed step by step; sin(kTwoPi
        // * f * x) would bend the pitch wrongly. f starts at 224 Hz and settles towards 140 Hz.
        phase += kTwoPi * f / kSampleRate;
        s[i] = (std::sin(phase) + 0.25 * std::sin(2 * phase)) * std::exp(-3.2 * x);
    }
    return s;
}

// A short, soft tick.
Samples click()
{
    Samples s = silence(0.035);
    QRandomGenerator rng(7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = t(i);
        s[i] = (std::sin(kTwoPi * 1900.0 * x) + 0.3 * (rng.generateDouble() * 2 - 1)) * std::exp(-x / 0.004);
    }
    return s;
}

// A small bell: a few inharmonic partials, the high ones fading first.
Samples ding()
{
    Samples s = silence(1.3);
    const double f0 = 1046.5;
    const double ratio[] = {1.0, 2.0, 2.76, 5.4};
    const double amp[] = {1.0, 0.35, 0.3, 0.1};
    const double decay[] = {0.55, 0.35, 0.22, 0.08};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = t(i);
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += amp[k] * std::sin(kTwoPi * f0 * ratio[k] * x) * std::exp(-x / decay[k]);
        s[i] = v * std::min(1.0, x / 0.003);
    }
    return s;
}

// A friendly growl: a low buzzing tone with breath noise, swelling and
// falling in pitch, softened by a low-pass filter.
Samples roar()
{
    Samples s = silence(1.4);
    QRandomGenerator rng(11);
    double phase = 0, low = 0, noise = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double x = t(i);
        const double f = 120.0 - 45.0 * x / 1.4 + 6.0 * std::sin(kTwoPi * 5.0 * x);
        // Here phase counts cycles, not radians, so its fraction alone gives the sawtooth from -1
        // to 1.
        phase += f / kSampleRate;
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        noise = 0.9 * noise + 0.1 * (rng.generateDouble() * 2 - 1);
        const double growl = 1.0 - 0.35 * (0.5 + 0.5 * std::sin(kTwoPi * 23.0 * x));
        // Both ramps rely on the 1.4 s length above; with a longer buffer the last factor would
        // turn negative.
        const double env = std::min(1.0, x / 0.25) * std::min(1.0, (1.4 - x) / 0.5);
        const double raw = (saw + 1.6 * noise) * growl * env;
        low += 0.18 * (raw - low);
        s[i] = low;
    }
    return s;
}

QByteArray toWav(Samples s)
{
    // Short fades keep the ends from clicking; the peak sits at -3 dB.
    const std::size_t fade = std::min<std::size_t>(s.size() / 4, kSampleRate / 200);
    // fade is 110 samples, about 5 ms; the quarter limit keeps the two ramps apart and makes the
    // loop skip buffers under four samples.
    for (std::size_t i = 0; i < fade; ++i) {
        s[i] *= double(i) / fade;
        s[s.size() - 1 - i] *= double(i) / fade;
    }
    double peak = 0;
    for (double v : s)
        peak = std::max(peak, std::abs(v));
    // A silent buffer gets gain 0 instead of a division by zero.
    const double gain = peak > 0 ? 0.7 / peak : 0;

    QByteArray out;
    QDataStream d(&out, QIODevice::WriteOnly);
    d.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(s.size() * 2);
    d.writeRawData("RIFF", 4);
    // The RIFF size leaves out the file's first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's head make 36.
    d << quint32(36 + dataBytes);
    d.writeRawData("WAVEfmt ", 8);
    d << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2) << quint16(2)
      << quint16(16);
    d.writeRawData("data", 4);
    d << dataBytes;
    for (double v : s)
        d << qint16(std::lround(std::clamp(v * gain, -1.0, 1.0) * 32767.0));
    return out;
}

} // namespace

QStringList soundNames()
{
    return {QStringLiteral("boing"), QStringLiteral("click"), QStringLiteral("ding"), QStringLiteral("roar")};
}

// Names are compared with case, and each one listed in soundNames needs its branch here.
QByteArray soundWav(const QString& name)
{
    if (name == QLatin1String("boing"))
        return toWav(boing());
    if (name == QLatin1String("click"))
        return toWav(click());
    if (name == QLatin1String("ding"))
        return toWav(ding());
    if (name == QLatin1String("roar"))
        return toWav(roar());
    return {};
}

} // namespace art
