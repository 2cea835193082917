#include "wizards/ContainerProgress.h"

#include <QLocale>

namespace ov {

namespace {

QString progressText(qint64 done, qint64 total)
{
    const QLocale english(QLocale::English);
    return QStringLiteral("Adding empty containers for location: %1 of %2")
        .arg(english.toString(done), english.toString(total));
}

} // namespace

ContainerProgress::ContainerProgress(QWidget* parent)
    : m_progress(parent, QStringLiteral("dlgContainerProgress"), kShowAfterMs, progressText)
{ }

CapacityProgress ContainerProgress::callback()
{
    return [this](int done, int total) { return m_progress.step(done, total); };
}

} // namespace ov
