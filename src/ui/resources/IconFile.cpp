/*
 * Takes the bytes of an icon or cursor file apart and turns its entries into images. Both public
 * readers get their entries from readDirectory and pass them one by one to decodeEntry, which
 * tries PNG, then the plain 32-bit form, then Qt's own reader. A failed entry shows as a null
 * image: the icon reader drops it, the cursor reader goes on to the next.
 */
#include "ui/resources/IconFile.h"

#include <QtEndian>

#include <algorithm>

namespace ov {

namespace {

struct Entry {
    int width;
    int height;
    QPoint hotSpot;
    QByteArray bytes;
};

// Does no bounds check: the caller must know that two bytes exist at this position.
quint16 u16(const QByteArray& d, qsizetype at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}
quint32 u32(const QByteArray& d, qsizetype at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

// type 1 icon, 2 cursor; entries whose data lies outside the file are skipped.
QList<Entry> readDirectory(const QByteArray& d, quint16 wantedType)
{
    QList<Entry> entries;
    if (d.size() < 6 || u16(d, 0) != 0 || u16(d, 2) != wantedType)
        return entries;
    const int count = u16(d, 4);
    if (d.size() < 6 + 16 * qsizetype(count))
        return entries;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = 6 + 16 * qsizetype(i);
        const quint32 size = u32(d, at + 8);
        const quint32 offset = u32(d, at + 12);
        // Compared by subtraction, so that offset + size cannot wrap round in 32 bits. In a file
        // of 1000 bytes, offset 900 leaves 100, so a size of 200 is skipped.
        if (offset > quint32(d.size()) || size > quint32(d.size()) - offset)
            continue;
        // The size has one byte, in which 0 stands for 256.
        const int w = quint8(d[at]) ? quint8(d[at]) : 256;
        const int h = quint8(d[at + 1]) ? quint8(d[at + 1]) : 256;
        // Only a cursor keeps its hot spot in these two fields; in an icon they hold the colour
        // planes and the bit count, so hotSpot means nothing there.
        entries.push_back({w, h, QPoint(u16(d, at + 4), u16(d, at + 6)), d.mid(offset, size)});
    }
    return entries;
}

// A 32-bit uncompressed DIB: the form our own icons take.
QImage decodeDib32(const QByteArray& b)
{
    if (b.size() < 40 || u32(b, 0) < 40)
        return {};
    const qint32 w = qint32(u32(b, 4));
    const qint32 h2 = qint32(u32(b, 8));
    const quint16 bits = u16(b, 14);
    const quint32 compression = u32(b, 16);
    if (bits != 32 || compression != 0 || w <= 0 || w > 1024 || h2 <= 0 || h2 > 2048)
        return {};
    // The header's height counts colour rows and mask rows together: 64 means an image 32 high.
    const int h = h2 / 2;
    const qsizetype pixels = qsizetype(u32(b, 0));
    // One bit per pixel, each row padded to four bytes: a width of 48 gives (79 / 32) * 4 = 8
    // bytes.
    const qsizetype maskStride = ((w + 31) / 32) * 4;
    if (b.size() < pixels + qsizetype(w) * h * 4)
        return {};
    const bool hasMask = b.size() >= pixels + qsizetype(w) * h * 4 + maskStride * h;
    QImage img(w, h, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom up, and pixels as blue, green, red, alpha.
        const auto* src = reinterpret_cast<const uchar*>(b.constData()) + pixels + qsizetype(h - 1 - y) * w * 4;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            dst[x] = qRgba(src[4 * x + 2], src[4 * x + 1], src[4 * x], src[4 * x + 3]);
            anyAlpha = anyAlpha || src[4 * x + 3] != 0;
        }
    }
    if (!anyAlpha) {
        // An icon without alpha: the AND mask tells what is transparent.
        const auto* mask = reinterpret_cast<const uchar*>(b.constData()) + pixels + qsizetype(w) * h * 4;
        for (int y = 0; y < h; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
            const uchar* row = mask + qsizetype(h - 1 - y) * maskStride;
            for (int x = 0; x < w; ++x) {
                const bool transparent = hasMask && (row[x / 8] & (0x80 >> (x % 8)));
                dst[x] = transparent ? 0 : (dst[x] | 0xff000000u);
            }
        }
    }
    return img;
}

QImage decodeEntry(const Entry& e)
{
    if (e.bytes.startsWith("\x89PNG"))
        return QImage::fromData(e.bytes, "PNG");
    QImage img = decodeDib32(e.bytes);
    if (!img.isNull())
        return img;
    // The bit count is read from offset 14 below, so data without a full header must stop here.
    if (e.bytes.size() < 40)
        return {};
    // Anything else (palettes, fewer bits): let Qt's icon reader have it as
    // a one-entry icon file.
    QByteArray one(22, '\0');
    qToLittleEndian<quint16>(1, one.data() + 2);
    qToLittleEndian<quint16>(1, one.data() + 4);
    // A width of 256 becomes 0 here, the same convention readDirectory undoes.
    one[6] = char(e.width & 0xff);
    one[7] = char(e.height & 0xff);
    qToLittleEndian<quint16>(1, one.data() + 10);
    qToLittleEndian<quint16>(u16(e.bytes, 14), one.data() + 12);
    qToLittleEndian<quint32>(quint32(e.bytes.size()), one.data() + 14);
    // The picture data follows the 6-byte header and the single 16-byte entry, hence 22.
    qToLittleEndian<quint32>(22, one.data() + 18);
    return QImage::fromData(one + e.bytes, "ICO");
}

} // namespace

QList<QImage> readIconImages(const QByteArray& data)
{
    QList<QImage> images;
    for (const Entry& e : readDirectory(data, 1)) {
        const QImage img = decodeEntry(e);
        if (!img.isNull())
            images.push_back(img);
    }
    std::sort(images.begin(), images.end(), [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    return images;
}

CursorImage readCursorImage(const QByteArray& data)
{
    for (const Entry& e : readDirectory(data, 2)) {
        const QImage img = decodeEntry(e);
        if (!img.isNull())
            return {img, e.hotSpot};
    }
    return {};
}

} // namespace ov
