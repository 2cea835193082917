/*
 * Builds the main window's title from a database path; the two-argument form extends the
 * one-argument form, so an empty path gives the bare product name whatever readOnly says.
 */
#include "data/lifecycle/MainCaption.h"

#include "common/Files.h"
#include "common/Messages.h"

namespace ov {

QString MainCaption(const QString& databasePath)
{
    const QString product = QString::fromLatin1(kBoxTitle);
    if (databasePath.isEmpty())
        return product;
    return product + QStringLiteral(" - ") + FileNamePart(databasePath);
}

QString MainCaption(const QString& databasePath, bool readOnly)
{
    QString caption = MainCaption(databasePath);
    if (readOnly && !databasePath.isEmpty())
        caption += QStringLiteral(" (read-only)");
    return caption;
}

} // namespace ov
