#pragma once
// A column's translation table: pairs of a stored value and the text (and
// optionally a picture) shown for it, with an optional drop-down of the pairs.

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ov {

struct ValueItem {
    QVariant value;
    QString text;
    QIcon picture; // shown beside (or instead of) the text; may be null
};

class ValueItems {
public:
    void clear() { m_items.clear(); }
    void add(const QVariant& value, const QString& text, const QIcon& picture = QIcon());
    int count() const { return int(m_items.size()); }
    const ValueItem& item(int index) const { return m_items.at(index); }
    const QList<ValueItem>& items() const { return m_items; }

    // Translation on: cells show the text of their value.
    bool translate = false;
    // Editing offers the pairs as a drop-down list.
    bool presentAsCombo = false;
    // The drop-down is sorted by text.
    bool sorted = false;
    // Entries the drop-down shows without scrolling.
    int maxComboItems = 10;
    // Only the texts of the table may be stored.
    bool restrictToList = false;

    // The pair of a stored value; values compare as numbers when both are
    // numeric, else as text. Null matches only a null value.
    const ValueItem* findValue(const QVariant& value) const;
    // The pair whose text equals text, ignoring case.
    const ValueItem* findText(const QString& text) const;
    // The drop-down's texts, in the order shown.
    QStringList comboTexts() const;

private:
    QList<ValueItem> m_items;
};

} // namespace ov
