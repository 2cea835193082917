/*
 * Holds the list of review frequencies and turns a frequency plus a base date into an action date.
 * ComputeActionDate takes a text that is itself a date first, then empty and "None", then the
 * steps of kSteps, and last the two period ends; IsValidReviewFreq accepts the same texts, so a
 * frequency that passes it can be computed. DefaultActionDateForLocation feeds a location's stored
 * frequency into that path, and actionDateValue turns the resulting text into a value for the
 * database.
 */
#include "filing/ReviewFreq.h"

#include "data/access/CurrentDatabase.h"
#include "data/access/Recordsets.h"
#include "data/access/SqlText.h"
#include "engine/Dao.h"
#include "base/DateText.h"
#include "common/Messages.h"

namespace ov {

namespace {

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("M/d/yyyy"));
}

bool readsAsDate(const QString& text)
{
    return !text.trimmed().isEmpty() && parseDateText(text).has_value();
}

// Number of calendar months a list entry adds, or -1 for one that adds days
// or none.
struct Step {
    // Must be in upper case, because findStep compares it exactly with text already converted.
    const char* upper;
    int days;
    int months;
};

// An entry has either days or months, never both. A new step must also be added to reviewFreqList,
// or the user is not offered it.
constexpr Step kSteps[] = {
    {"1 WEEK", 7, 0},   {"2 WEEKS", 14, 0}, {"1 MONTH", 0, 1},  {"3 MONTHS", 0, 3},  {"6 MONTHS", 0, 6},
    {"1 YEAR", 0, 12},  {"2 YEARS", 0, 24}, {"3 YEARS", 0, 36}, {"4 YEARS", 0, 48},  {"5 YEARS", 0, 60},
    {"6 YEARS", 0, 72}, {"7 YEARS", 0, 84}, {"8 YEARS", 0, 96}, {"9 YEARS", 0, 108}, {"10 YEARS", 0, 120},
};

// The pointer leads into the constant table, so it stays valid and needs no release.
const Step* findStep(const QString& upper)
{
    for (const Step& s : kSteps) {
        if (upper == QLatin1String(s.upper))
            return &s;
    }
    return nullptr;
}

} // namespace

const QStringList& reviewFreqList()
{
    static const QStringList list = {
        QStringLiteral("None"),     QStringLiteral("Specific date"), QStringLiteral("1 week"),
        QStringLiteral("2 weeks"),  QStringLiteral("1 month"),       QStringLiteral("3 months"),
        QStringLiteral("6 months"), QStringLiteral("end of month"),  QStringLiteral("end of year"),
        QStringLiteral("1 year"),   QStringLiteral("2 years"),       QStringLiteral("3 years"),
        QStringLiteral("4 years"),  QStringLiteral("5 years"),       QStringLiteral("6 years"),
        QStringLiteral("7 years"),  QStringLiteral("8 years"),       QStringLiteral("9 years"),
        QStringLiteral("10 years"),
    };
    return list;
}

void FillReviewFreqList(ReviewFreqListTarget& box)
{
    box.clear();
    for (const QString& entry : reviewFreqList())
        box.addItem(entry);
}

// "Specific date" is in the displayed list but in none of these tests, so it is refused until a
// real date replaces it.
bool IsValidReviewFreq(const QString& text)
{
    if (readsAsDate(text))
        return true;
    const QString upper = text.trimmed().toUpper();
    return upper.isEmpty() || upper == QLatin1String("NONE") || upper == QLatin1String("END OF MONTH")
           || upper == QLatin1String("END OF YEAR") || findStep(upper) != nullptr;
}

QDate actionDateBase(const QVariant& base)
{
    QDate d;
    if (base.isValid() && !base.isNull()) {
        if (base.typeId() == QMetaType::QDate)
            d = base.toDate();
        else if (base.typeId() == QMetaType::QDateTime)
            d = base.toDateTime().date();
        else if (const auto parsed = parseDateText(base.toString()))
            d = parsed->date();
    }
    // Covers a Null base, an unreadable text and an invalid date alike.
    return d.isValid() ? d : today();
}

QString ComputeActionDate(const QVariant& base, const QString& freq)
{
    if (readsAsDate(freq))
        return freq;
    const QString upper = freq.trimmed().toUpper();
    if (upper.isEmpty() || upper == QLatin1String("NONE"))
        return QString();
    const QDate b = actionDateBase(base);
    // addMonths keeps to the end of a shorter month: 1/31/2025 plus "1 month" gives 2/28/2025.
    if (const Step* s = findStep(upper))
        return dateText(s->days ? b.addDays(s->days) : b.addMonths(s->months));
    // Goes to the first of the next month and one day back, which handles leap years and December:
    // 2/10/2024 gives 2/29/2024. A base already on the last day gives that same day.
    if (upper == QLatin1String("END OF MONTH"))
        return dateText(QDate(b.year(), b.month(), 1).addMonths(1).addDays(-1));
    if (upper == QLatin1String("END OF YEAR"))
        return dateText(QDate(b.year(), 12, 31));
    ShowMessage(10010, {freq});
    return QString();
}

QString DefaultActionDateForLocation(const QString& locName, const QVariant& base)
{
    if (!currentDatabase())
        return QString();
    // Names are checked to hold no apostrophe when saved, but older files may
    // not have been, so the name is quoted all the same.
    std::unique_ptr<dao::Recordset> rs =
        OpenSnapshot(QStringLiteral("SELECT ReviewFreqString FROM Locations Where LocName=") + SQLQuote(locName));
    // The engine error is cleared here because a missing default is not reported to the user.
    if (!rs) {
        dao::Err().Clear();
        return QString();
    }
    if (rs->EOF_())
        return QString();
    const QString freq = rs->value(QStringLiteral("ReviewFreqString")).toString().trimmed().toUpper();
    rs->Close();
    if (freq.isEmpty())
        return QString();
    if (readsAsDate(freq))
        return freq;
    // A stored frequency that is not known brings up message 10010 from here.
    return ComputeActionDate(base, freq);
}

QVariant actionDateValue(const QString& dateText)
{
    if (dateText.trimmed().isEmpty())
        return QVariant();
    const auto parsed = parseDateText(dateText);
    if (!parsed)
        return QVariant();
    // A time of day in the text is dropped, so equal days compare as equal values.
    return QDateTime(parsed->date(), QTime(0, 0));
}

} // namespace ov
