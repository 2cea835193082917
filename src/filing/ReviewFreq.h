#pragma once
// Review frequencies and action dates: the fixed list of frequencies, the
// check of a typed frequency and the action date a frequency gives.
//
// A frequency is stored as typed or chosen; comparisons trim it and compare
// in upper case. Besides the list, empty means no frequency and any text that
// reads as a date means that date.
//
// Computed dates are given as "M/d/yyyy" text: four-digit years, because the
// two-digit window (1930-2029) would read "10 years" from now back a century
// early.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ov {

// Second entry of the list: picking it opens the date picker; it is not a value.
inline constexpr const char* kSpecificDateEntry = "Specific date";
// The transfer wizard's first entry, and the toss's marker: keep the item's date.
inline constexpr const char* kUseCurrentActionDate = "Use the item's current action date";
inline constexpr const char* kKeepActionDateMarker = "-1";

// The 19 entries in the order the lists show them.
const QStringList& reviewFreqList();

// Anything that can be cleared and filled with texts, so the rule stays free
// of widget code: a window hands in its combo box through a small adapter, or
// uses the template below directly on a QComboBox (clear() and addItem()).
class ReviewFreqListTarget {
public:
    virtual ~ReviewFreqListTarget() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString& text) = 0;
};

void FillReviewFreqList(ReviewFreqListTarget& box);

template <class ComboLike>
void FillReviewFreqList(ComboLike& box)
{
    box.clear();
    for (const QString& entry : reviewFreqList())
        box.addItem(entry);
}

// True for an accepted frequency: a date, empty, or a list entry other than
// "Specific date" (blanks and case ignored).
bool IsValidReviewFreq(const QString& text);

template <class ComboLike>
bool IsValidReviewFreqBox(const ComboLike& box)
{
    return IsValidReviewFreq(box.currentText());
}

// The action date a frequency gives from a base date, as date text, or empty.
// A text that reads as a date is returned as it is; "None" and an empty text
// give empty; an unknown text shows message 10010 and gives empty.
//
// base: a QDate, QDateTime or date text. A null or unreadable base (an item
// without an action date) counts as today, everywhere the program computes
// a date from a frequency.
QString ComputeActionDate(const QVariant& base, const QString& freq);

// The base a frequency is applied to: the date of base, or today.
QDate actionDateBase(const QVariant& base);

// The action date of a location's default frequency, or empty: no such
// location, no frequency, or an engine error. Reads the open database.
QString DefaultActionDateForLocation(const QString& locName, const QVariant& base);

// A date text as the value stored in ActionDate (midnight of that day), or
// Null for an empty or unreadable text.
QVariant actionDateValue(const QString& dateText);

} // namespace ov
