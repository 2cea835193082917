/*
 * Finds pictures and texts compiled into the program and turns the pictures into Qt objects. A
 * picture name goes through imageResourcePath, which checks it and gives an empty path for an
 * unknown one; readResource turns that into empty bytes, and the loaders turn those into a null
 * result. So a failure travels silently down to LoadImageResource, the one place that reports it.
 * The public lookups call ensureResources before they touch a resource path.
 */
#include "ui/resources/ImageResources.h"

#include "common/Messages.h"
#include "ui/resources/IconFile.h"

#include <QDir>
#include <QFile>

#include <mutex>

// rcc's initialiser must be called from the global namespace; a static
// library would otherwise drop the resources at link time.
static void initOvImages()
{
    Q_INIT_RESOURCE(ov_images);
}

namespace ov {

namespace {

const QString kImagePrefix = QStringLiteral(":/ov/images/");
const QString kTextPrefix = QStringLiteral(":/ov/text/");

// Registers the resources once, even when several threads ask at the same time. A lookup made
// before this would find nothing.
void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initOvImages);
}

// A name may not reach outside its folder of the resources.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QByteArray readResource(const QString& path)
{
    if (path.isEmpty())
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QPixmap loadBitmap(const QString& name)
{
    QPixmap pm;
    const QString path = imageResourcePath(name);
    if (!path.isEmpty())
        pm.loadFromData(readResource(path));
    return pm;
}

// Adds each image as its own pixmap, so the icon can offer every size in the file. When nothing
// could be read the icon has no sizes, which is what LoadImageResource tests.
QIcon loadIcon(const QString& name)
{
    QIcon icon;
    for (const QImage& img : readIconImages(readResource(imageResourcePath(name))))
        icon.addPixmap(QPixmap::fromImage(img));
    return icon;
}

// On failure the caller's cursor is left as it was.
bool loadCursor(const QString& name, QCursor& cursor)
{
    const CursorImage c = readCursorImage(readResource(imageResourcePath(name)));
    if (c.image.isNull())
        return false;
    cursor = QCursor(QPixmap::fromImage(c.image), c.hotSpot.x(), c.hotSpot.y());
    return true;
}

} // namespace

QPixmap Picture::pixmap() const
{
    // kind() is the index of the variant's alternative, so the enum and the variant's type list
    // must keep the same order, or std::get would throw here.
    switch (kind()) {
    case Kind::Bitmap: return std::get<QPixmap>(m_value);
    case Kind::Icon: {
        const QIcon& icon = std::get<QIcon>(m_value);
        const QList<QSize> sizes = icon.availableSizes();
        // The last size is the largest because loadIcon adds the images in order of rising width.
        return sizes.isEmpty() ? QPixmap() : icon.pixmap(sizes.last());
    }
    case Kind::Cursor: return std::get<QCursor>(m_value).pixmap();
    case Kind::None: break;
    }
    return {};
}

QIcon Picture::icon() const
{
    if (kind() == Kind::Icon)
        return std::get<QIcon>(m_value);
    const QPixmap pm = pixmap();
    return pm.isNull() ? QIcon() : QIcon(pm);
}

QCursor Picture::cursor() const
{
    return kind() == Kind::Cursor ? std::get<QCursor>(m_value) : QCursor();
}

QString imageResourcePath(const QString& name)
{
    ensureResources();
    if (!plainName(name))
        return {};
    // Every picture is stored under its name in lower case.
    const QString path = kImagePrefix + name.toLower();
    return QFile::exists(path) ? path : QString();
}

QStringList imageResourceNames()
{
    ensureResources();
    return QDir(kImagePrefix).entryList(QDir::Files, QDir::Name);
}

// Makes QPixmap, QIcon and QCursor objects, so the GUI application object must exist first.
Picture LoadImageResource(const QString& name)
{
    // "About.bmp" gives ".BMP"; a name shorter than four characters gives the whole name, which
    // ends up in the bitmap branch.
    const QString ending = name.right(4).toUpper();
    Picture picture;
    if (ending == QLatin1String(".ICO")) {
        const QIcon icon = loadIcon(name);
        if (!icon.availableSizes().isEmpty())
            picture = Picture(icon);
    } else if (ending == QLatin1String(".CUR")) {
        QCursor cursor;
        if (loadCursor(name, cursor))
            picture = Picture(cursor);
    } else {
        if (ending != QLatin1String(".BMP"))
            DebugMessage(QStringLiteral("Invalid bitmap resource requested: ") + name);
        const QPixmap pm = loadBitmap(name);
        if (!pm.isNull())
            picture = Picture(pm);
    }
    // Catches the failures of all three branches, since each sets the picture only on success.
    if (picture.isNull())
        InternalError(QStringLiteral("Could not load the bitmap: <%>"), {name});
    return picture;
}

QByteArray LoadTextResource(const QString& name)
{
    ensureResources();
    if (!plainName(name))
        return {};
    const QStringList names = QDir(kTextPrefix).entryList(QDir::Files);
    // The match ignores case, but the path is built from the stored name n, because the resource
    // path itself is case-sensitive.
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return readResource(kTextPrefix + n);
    return {};
}

QString GetGettingStartedText()
{
    // The page is plain ASCII (RTF escapes for anything else), so one
    // character per byte reads it exactly.
    return QString::fromLatin1(LoadTextResource(QStringLiteral("GETTING_STARTED_RTF")));
}

} // namespace ov
