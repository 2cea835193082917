/*
 * Makes SQL literals in which apostrophes cannot end the text early: O'Brien becomes 'O''Brien'.
 */
#include "data/access/SqlText.h"

namespace ov {

QString DoubleApostrophes(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString SQLQuote(const QString& text)
{
    return QLatin1Char('\'') + DoubleApostrophes(text) + QLatin1Char('\'');
}

} // namespace ov
