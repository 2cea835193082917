#pragma once
// Opening a document or a web address with the handler the desktop has for
// it (the user's browser, the viewer for a file type).

#include <QString>
#include <QUrl>

namespace ov {

// The address for a text: a URL when it starts with a scheme of two or more
// letters ("https:", "mailto:", "file:"), otherwise a local file path, made
// absolute against the current directory. Empty text gives an invalid URL.
QUrl shellUrl(const QString& pathOrUrl);

// True when the desktop accepted the request. A local file that does not
// exist, an invalid address or a program without a GUI application gives
// false without asking the desktop.
bool shellOpen(const QString& pathOrUrl);

} // namespace ov
