// The string table, compiled into the program as a Qt resource.

#include "common/Messages.h"

#include <QFile>
#include <QHash>

static void initStringResource()
{
    // The resource lives in a static library: register it explicitly so the
    // linker keeps it.
    Q_INIT_RESOURCE(ov_strings);
}

namespace ov {
namespace {

QHash<int, QString> readTable()
{
    initStringResource();
    QHash<int, QString> table;
    QFile file(QStringLiteral(":/ov/strings/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString all = QString::fromUtf8(file.readAll());
    for (QString line : all.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        if (ok)
            table.insert(number, line.mid(tab + 1)); // not trimmed: 9001 is one blank
    }
    return table;
}

const QHash<int, QString>& table()
{
    static const QHash<int, QString> t = readTable();
    return t;
}

} // namespace

bool HasText(int number)
{
    return table().contains(number);
}

QString LoadText(int number)
{
    const auto it = table().constFind(number);
    if (it != table().constEnd())
        return *it;
    // InternalError loads 11001 itself; never report a missing text twice over.
    static bool reporting = false;
    if (!reporting) {
        reporting = true;
        InternalError(QStringLiteral("Invalid string resource requested: ") + QString::number(number));
        reporting = false;
    }
    return QString();
}

QString TextRef::resolve() const
{
    return m_isNumber ? LoadText(m_number) : m_text;
}

} // namespace ov
