/*
 * Builds an icon from an image resource's path; an empty path gives a null icon.
 */
#include "ui/DialogPictures.h"

#include "ui/resources/ImageResources.h"

namespace ov {

QIcon dialogPicture(const QString& name)
{
    const QString path = imageResourcePath(name);
    if (!path.isEmpty())
        return QIcon(path);
    return QIcon();
}

} // namespace ov
