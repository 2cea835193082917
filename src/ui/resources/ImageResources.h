#pragma once
// The program's own pictures (bitmaps, icons, the sort cursor) and the
// getting-started page, compiled into the program and looked up by name
// without regard to case ("About.BMP" finds "about.bmp").

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <variant>

namespace ov {

// What LoadImageResource gives: a bitmap, an icon or a cursor, or nothing.
class Picture {
public:
    enum class Kind { None, Bitmap, Icon, Cursor };

    Picture() = default;
    explicit Picture(const QPixmap& bitmap) : m_value(bitmap) { }
    explicit Picture(const QIcon& icon) : m_value(icon) { }
    explicit Picture(const QCursor& cursor) : m_value(cursor) { }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::None; }

    // The bitmap; an icon's largest image; a cursor's image. Null for none.
    QPixmap pixmap() const;
    // The icon; a bitmap or cursor image made into an icon.
    QIcon icon() const;
    // The cursor; the default arrow when this is not a cursor.
    QCursor cursor() const;

private:
    std::variant<std::monostate, QPixmap, QIcon, QCursor> m_value;
};

// Chosen by the name's last four characters: ".BMP" a bitmap, ".ICO" an
// icon, ".CUR" a cursor. Any other ending gives the debug message "Invalid
// bitmap resource requested: " + name and a bitmap is tried. A picture that
// cannot be loaded gives the internal error "Could not load the bitmap: <%>"
// and an empty picture.
Picture LoadImageResource(const QString& name);

// The resource path (":/ov/images/...") of a picture, empty when there is
// none of that name. No message.
QString imageResourcePath(const QString& name);
// Every picture name, in lower case.
QStringList imageResourceNames();

// A text resource by name ("GETTING_STARTED_RTF"), case-insensitive; empty
// when there is none.
QByteArray LoadTextResource(const QString& name);
// The getting-started page (RTF), one character per byte.
QString GetGettingStartedText();

} // namespace ov
