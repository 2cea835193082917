#pragma once
// The catalogue of every picture the program ships: name, size and how to
// draw it. The names are the ones the windows ask for.

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

namespace art {

struct Bitmap {
    QString name; // as the windows ask for it, e.g. "next.bmp"
    QImage image;
    bool transparent; // glyphs keep their alpha; pictures are opaque
};

struct Icon {
    QString name; // e.g. "ovicon.ico"
    QList<QImage> sizes; // one image per size, smallest first
};

// An icon of the desktop's hicolor theme: one PNG per size, under
// hicolor/<size>x<size>/<context>/<name>.png.
struct ThemeIcon {
    QString name; // e.g. "orvane"
    QString context; // "apps" or "mimetypes"
    QList<std::pair<int, QImage>> sizes;
};

struct Cursor {
    QString name;
    QImage image;
    QPoint hotSpot;
};

struct WizardBitmap {
    int id; // fixed number for lookups by number; never reused
    QString name;
    QImage image;
};

QList<Bitmap> programBitmaps();
QList<Icon> programIcons();
QList<ThemeIcon> themeIcons();
Cursor sortCursor();
QList<WizardBitmap> wizardBitmaps();

// Pictures the program's own resources share with the resource library.
QImage wizardPicture(const QString& name);
QImage aboutPicture();
QImage splashPicture();

} // namespace art
