/*
 * Turns a text into a URL and hands it to the desktop, turning down beforehand what cannot be
 * opened.
 */
#include "platform/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace ov {

QUrl shellUrl(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return {};

    // Two letters at least, so that a drive letter ("C:/...") stays a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    // "mailto:someone" matches, while "C:/a.txt" has one letter before the colon and stays a path.
    // A relative file name such as "notes:1.txt" also matches and is taken for a URL.
    if (scheme.match(text).hasMatch()) {
        const QUrl url(text, QUrl::TolerantMode);
        return url.isValid() ? url : QUrl();
    }
    return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

bool shellOpen(const QString& pathOrUrl)
{
    const QUrl url = shellUrl(pathOrUrl);
    if (!url.isValid())
        return false;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return false;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace ov
