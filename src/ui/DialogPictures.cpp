#include "shell/dialogs/DialogPictures.h"

#ifdef OV_DIALOGS_WITH_RESOURCES
#include "shell/resources/ImageResources.h"
#endif

namespace ov {

QIcon dialogPicture(const QString& name)
{
#ifdef OV_DIALOGS_WITH_RESOURCES
    const QString path = imageResourcePath(name);
    if (!path.isEmpty())
        return QIcon(path);
#else
    Q_UNUSED(name);
#endif
    return QIcon();
}

} // namespace ov
