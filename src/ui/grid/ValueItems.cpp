/*
 * Searches the pairs from first to last, so among duplicate values or texts the one added first
 * wins. The pointers returned lead into the list itself and must not be kept across add or clear.
 */
#include "ui/grid/ValueItems.h"

#include <algorithm>

namespace ov {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    // Text and numbers can match: the string "5.0" equals a stored 5, as both convert to 5.
    if (okA && okB)
        return da == db;
    return a.toString() == b.toString();
}

} // namespace

void ValueItems::add(const QVariant& value, const QString& text, const QIcon& picture)
{
    m_items.append(ValueItem{value, text, picture});
}

const ValueItem* ValueItems::findValue(const QVariant& value) const
{
    for (const ValueItem& item : m_items) {
        if (sameValue(item.value, value))
            return &item;
    }
    return nullptr;
}

const ValueItem* ValueItems::findText(const QString& text) const
{
    for (const ValueItem& item : m_items) {
        if (item.text.compare(text, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QStringList ValueItems::comboTexts() const
{
    QStringList texts;
    for (const ValueItem& item : m_items)
        texts << item.text;
    // The stable sort keeps texts that differ only in case in the order they were added.
    if (sorted)
        std::stable_sort(texts.begin(), texts.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return texts;
}

} // namespace ov
