#pragma once
// Pictures of the dialogs by resource name, with no message when missing
// (the dialog then goes on without the picture).

#include <QIcon>
#include <QString>

namespace ov {

QIcon dialogPicture(const QString& name);

} // namespace ov
