#include "base/DateText.h"

#include <QMutex>
#include <QMutexLocker>

namespace ov {

namespace {
QMutex& clockMutex()
{
    static QMutex m;
    return m;
}
QDateTime& fixedNow()
{
    static QDateTime dt;
    return dt;
}
} // namespace

QDateTime now()
{
    {
        QMutexLocker lock(&clockMutex());
        if (fixedNow().isValid())
            return fixedNow();
    }
    QDateTime dt = QDateTime::currentDateTime();
    // Stored dates carry whole seconds; so does "now", so that a value read
    // back compares equal to the one written.
    dt.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return dt;
}

QDate today()
{
    return now().date();
}

void setFixedNow(const QDateTime& dt)
{
    QMutexLocker lock(&clockMutex());
    fixedNow() = dt;
}

} // namespace ov
