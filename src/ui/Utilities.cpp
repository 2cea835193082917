// The small shared routines of the windows.

#include "ui/Utilities.h"

#include "base/DateText.h"
#include "common/Messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace ov {
namespace {

constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kEnter = 13;

// These pass both key filters; otherwise Backspace, Tab and Enter would be swallowed in a filtered
// box.
bool isControlKey(int k)
{
    return k == kBackspace || k == kTab || k == kEnter;
}

// Zero is the filters' word for a rejected key; KeyFilter then stops the event.
int dropKey()
{
    QApplication::beep();
    return 0;
}

// Filters typed characters of an edit box; navigation keys pass untouched.
class KeyFilter final : public QObject {
public:
    KeyFilter(QObject* parent, int (*filter)(int)) : QObject(parent), m_filter(filter) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Esc is no typed character: it goes on to cancel the window.
            if (key->key() == Qt::Key_Escape)
                return QObject::eventFilter(watched, event);
            // Keys that type nothing, such as the arrows, have empty text and pass. Ctrl and Alt
            // combinations pass too, so pasted text is not checked here.
            if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                const int code = text[0].unicode();
                if (m_filter(code) == 0)
                    return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int (*m_filter)(int);
};

} // namespace

void ShowControl(QWidget* control)
{
    if (control)
        control->setVisible(true);
}

void HideControl(QWidget* control)
{
    if (control)
        control->setVisible(false);
}

void FocusIfPossible(QWidget* control)
{
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus();
}

QString NullToText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QVariant FieldValueOrZero(const QVariant& value)
{
    return value.isNull() ? QVariant(0) : value;
}

// Ticked is -1, unticked or no box is 0; SetCheckBox takes any non-zero flag as ticked, so the
// value can be handed back.
int CheckBoxIsTicked(const QCheckBox* box)
{
    return box && box->isChecked() ? -1 : 0;
}

void SetCheckBox(QCheckBox* box, int flag)
{
    if (box)
        box->setChecked(flag != 0);
}

// -1 stands for no selection, so item data of -1 could not be told apart from it.
QVariant SelectedItemData(const QComboBox* list)
{
    if (!list || list->currentIndex() < 0)
        return -1;
    return list->itemData(list->currentIndex());
}

// A list can have a current item that is not selected, which counts as no selection; with several
// selected, the current one decides.
QVariant SelectedItemData(const QListWidget* list)
{
    if (!list || !list->currentItem() || !list->currentItem()->isSelected())
        return -1;
    return list->currentItem()->data(Qt::UserRole);
}

// Case must match, the first of equal entries wins, and no match clears the selection.
void SelectComboText(QComboBox* list, const QString& text)
{
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == text) {
            list->setCurrentIndex(i);
            return;
        }
    }
    list->setCurrentIndex(-1);
}

int DateKeyFilter(int keyAscii)
{
    // '/' is 47 and directly precedes '0' at 48, so one range covers the slash and the ten digits;
    // '.' at 46 is dropped.
    if (isControlKey(keyAscii) || keyAscii == '-' || (keyAscii >= '/' && keyAscii <= '9'))
        return keyAscii;
    return dropKey();
}

int DigitKeyFilter(int keyAscii)
{
    if (isControlKey(keyAscii) || (keyAscii >= '0' && keyAscii <= '9'))
        return keyAscii;
    return dropKey();
}

void InstallDateKeyFilter(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new KeyFilter(box, &DateKeyFilter));
}

void InstallDigitKeyFilter(QLineEdit* box)
{
    if (box)
        box->installEventFilter(new KeyFilter(box, &DigitKeyFilter));
}

bool CheckDateField(QLineEdit* box)
{
    if (!box)
        return true;
    const QString text = box->text().trimmed();
    // Blank counts as valid, and leftover spaces are cleared.
    if (text.isEmpty()) {
        box->setText(QString());
        return true;
    }
    if (const auto date = parseDate(text)) {
        box->setText(formatShortDate(*date));
        return true;
    }
    box->selectAll();
    ShowMessage(10007);
    // Focus is set after the message, since its box may have taken it.
    box->setFocus();
    return false;
}

QString BytesToText(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

bool TableExists(const QString& name, const QStringList& tableNames)
{
    return tableNames.contains(name, Qt::CaseInsensitive);
}

void RememberFastFindText(QComboBox* box)
{
    if (!box)
        return;
    // Read before the removal, which can change the edit text. A repeated text moves up instead of
    // appearing twice: C in A, B, C gives C, A, B.
    const QString text = box->currentText();
    const int existing = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (existing >= 0)
        box->removeItem(existing);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
    box->setEditText(text);
}

} // namespace ov
