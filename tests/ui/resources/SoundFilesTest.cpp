// The shipped event sounds are valid, short, unclipped PCM wave files.

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <cstdlib>

namespace {

struct Wave {
    quint16 format = 0, channels = 0, bits = 0, blockAlign = 0;
    quint32 rate = 0, byteRate = 0;
    QByteArray samples;
};

// Reads a RIFF/WAVE file chunk by chunk; false on any structural fault.
bool readWave(const QByteArray& f, Wave& w)
{
    // The length is tested first, so the reads at offsets 4 and 8 stay inside the data.
    if (f.size() < 12 || !f.startsWith("RIFF") || f.mid(8, 4) != "WAVE")
        return false;
    // The RIFF size leaves out its own 8-byte header: a file of 1044 bytes must say 1036.
    if (qFromLittleEndian<quint32>(f.constData() + 4) != quint32(f.size() - 8))
        return false;
    bool haveFmt = false, haveData = false;
    // Chunks follow the 12-byte file header. A tail too short for an 8-byte chunk header ends the
    // loop without a fault.
    for (qsizetype at = 12; at + 8 <= f.size();) {
        const QByteArray id = f.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(f.constData() + at + 4);
        if (at + 8 + qsizetype(size) > f.size())
            return false;
        const char* body = f.constData() + at + 8;
        // The fields read below reach up to byte 16 of the chunk. A shorter one is skipped, which
        // leaves haveFmt false.
        if (id == "fmt " && size >= 16) {
            w.format = qFromLittleEndian<quint16>(body);
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = qFromLittleEndian<quint32>(body + 4);
            w.byteRate = qFromLittleEndian<quint32>(body + 8);
            w.blockAlign = qFromLittleEndian<quint16>(body + 12);
            w.bits = qFromLittleEndian<quint16>(body + 14);
            haveFmt = true;
        } else if (id == "data") {
            // This copies the bytes, so the samples stay valid after the file's contents are gone.
            w.samples = QByteArray(body, size);
            haveData = true;
        }
        // Chunks are padded to an even length, and the stored size leaves the padding out: a size
        // of 5 moves on by 8 + 5 + 1 = 14. Unknown chunks are passed over the same way.
        at += 8 + size + (size & 1);
    }
    return haveFmt && haveData;
}

TEST(SoundFiles, AreShortPleasantPcm)
{
    const QString dir = QStringLiteral(OV_SOUNDS_DIR);
    for (const char* name : {"boing", "click", "ding", "roar"}) {
        SCOPED_TRACE(name);
        QFile file(dir + "/" + name + ".wav");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        Wave w;
        ASSERT_TRUE(readWave(file.readAll(), w));
        EXPECT_EQ(w.format, 1); // PCM
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050u);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.blockAlign, 2);
        // Follows from the values above: 22050 samples of 2 bytes on one channel.
        EXPECT_EQ(w.byteRate, 44100u);
        ASSERT_EQ(w.samples.size() % 2, 0);
        const qsizetype count = w.samples.size() / 2;
        const double seconds = double(count) / w.rate;
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 2.0);
        int peak = 0;
        // Each sample is widened to int before abs, so -32768 becomes 32768 and fails the clipping
        // check below instead of overflowing.
        for (qsizetype i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(w.samples.constData() + 2 * i))));
        EXPECT_GT(peak, 32767 / 4) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
        // Starts and ends at silence, so it does not click.
        EXPECT_LT(std::abs(int(qFromLittleEndian<qint16>(w.samples.constData()))), 200);
        EXPECT_LT(std::abs(int(qFromLittleEndian<qint16>(w.samples.constData() + w.samples.size() - 2))), 200);
    }
}

} // namespace
