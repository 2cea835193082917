/*
 * Encodes QImages as BMP, ICO, CUR and PNG data held in byte arrays. The bmp24 and png functions
 * leave the encoding to Qt, while the others write headers field by field through a little-endian
 * QDataStream, where the integer type of each value fixes the width of its field. Icons and
 * cursors share one container writer and differ in the type number and two fields of each
 * directory entry.
 */
#include "ImageFiles.h"

#include <QBuffer>
#include <QDataStream>

namespace art {

namespace {

QDataStream& le(QDataStream& s)
{
    s.setByteOrder(QDataStream::LittleEndian);
    return s;
}

// Bottom-up BGRA rows, as BMP and ICO store them.
void writePixels(QDataStream& s, const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = img.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            s << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x])) << quint8(qAlpha(line[x]));
    }
}

// The 1-bit mask that older readers use instead of the alpha channel.
void writeAndMask(QDataStream& s, const QImage& image)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    // Mask rows are padded to whole 4-byte units: width 16 needs 4 bytes, width 48 needs 8. A set
    // bit means transparent, and the leftmost pixel is the highest bit.
    const int stride = ((img.width() + 31) / 32) * 4;
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        s.writeRawData(row.constData(), row.size());
    }
}

QByteArray dibForIcon(const QImage& img)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    // The height is doubled because the colour rows and the mask rows count as one stacked image:
    // 48 pixels is written as 96.
    s << quint32(40) << qint32(img.width()) << qint32(img.height() * 2) << quint16(1) << quint16(32) << quint32(0)
      << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    writePixels(s, img);
    writeAndMask(s, img);
    return out;
}

QByteArray iconFile(quint16 type, const QList<QImage>& images, QPoint hotSpot)
{
    QList<QByteArray> dibs;
    for (const QImage& img : images)
        dibs.push_back(dibForIcon(img));
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    s << quint16(0) << type << quint16(images.size());
    // Image data starts after the 6-byte header and one 16-byte entry per image, so at 54 for
    // three images. The images are encoded beforehand because each entry needs its length and
    // offset.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const QImage& img = images[i];
        // The size fields are one byte wide, so 256 is stored as 0.
        s << quint8(img.width() >= 256 ? 0 : img.width()) << quint8(img.height() >= 256 ? 0 : img.height()) << quint8(0)
          << quint8(0);
        if (type == 2)
            s << quint16(hotSpot.x()) << quint16(hotSpot.y());
        else
            s << quint16(1) << quint16(32);
        s << quint32(dibs[i].size()) << offset;
        offset += quint32(dibs[i].size());
    }
    for (const QByteArray& d : dibs)
        s.writeRawData(d.constData(), d.size());
    return out;
}

} // namespace

QByteArray bmp32(const QImage& image)
{
    constexpr quint32 headerSize = 124;
    const quint32 pixelBytes = quint32(image.width() * image.height() * 4);
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    le(s);
    s.writeRawData("BM", 2);
    // Pixels begin at byte 138, after the 14-byte file header and the 124-byte info header. A 16
    // by 16 image adds 1024 bytes, 1162 in all.
    s << quint32(14 + headerSize + pixelBytes) << quint16(0) << quint16(0) << quint32(14 + headerSize);
    s << headerSize << qint32(image.width()) << qint32(image.height()) << quint16(1) << quint16(32)
      << quint32(3 /* BI_BITFIELDS */) << pixelBytes << qint32(2835) << qint32(2835) << quint32(0) << quint32(0);
    s << quint32(0x00ff0000) << quint32(0x0000ff00) << quint32(0x000000ff) << quint32(0xff000000);
    s << quint32(0x73524742); // 'sRGB'
    for (int i = 0; i < 9; ++i)
        s << quint32(0); // endpoints
    s << quint32(0) << quint32(0) << quint32(0); // gamma
    s << quint32(4 /* LCS_GM_IMAGES */) << quint32(0) << quint32(0) << quint32(0);
    writePixels(s, image);
    return out;
}

QByteArray bmp24(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // Converting to RGB32 drops the alpha channel before Qt writes the file.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return out;
}

QByteArray ico(const QList<QImage>& images)
{
    return iconFile(1, images, {});
}

QByteArray cur(const QImage& image, QPoint hotSpot)
{
    return iconFile(2, {image}, hotSpot);
}

QByteArray png(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

} // namespace art
