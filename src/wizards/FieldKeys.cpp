#include "wizards/FieldKeys.h"

#include "ui/Utilities.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace ov {
namespace {

class EnterMovesOn final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (auto* w = qobject_cast<QWidget*>(watched)) {
                    // Through the window, so the next control is the one after
                    // this field in the tab order.
                    QWidget* next = w->nextInFocusChain();
                    while (next && next != w
                           && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled()))
                        next = next->nextInFocusChain();
                    if (next && next != w)
                        next->setFocus(Qt::TabFocusReason);
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class SilentDigits final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // Backspace gives a control character, which is not printable, and the arrow keys give
            // no text, so both pass. A letter or a space is dropped. With Ctrl or Alt held nothing
            // is dropped, which keeps shortcuts working.
            if (text.size() == 1 && text[0].isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && !(text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class ComboDateKeys final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            // A result of 0 from DateKeyFilter drops the key. Keys without text and combinations
            // with Ctrl or Alt are not put to it.
            if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                && DateKeyFilter(text[0].unicode()) == 0)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void InstallComboDateKeyFilter(QComboBox* box)
{
    if (!box)
        return;
    box->installEventFilter(new ComboDateKeys(box));
    if (box->lineEdit())
        InstallDateKeyFilter(box->lineEdit());
}

void InstallEnterMovesOn(QWidget* field)
{
    if (field)
        field->installEventFilter(new EnterMovesOn(field));
}

void InstallSilentDigitFilter(QLineEdit* field)
{
    if (field)
        field->installEventFilter(new SilentDigits(field));
}

} // namespace ov

#include <QPlainTextEdit>
#include <QTextDocument>

#include <cmath>

namespace ov {

void SetTextBoxLines(QPlainTextEdit* box, int lines)
{
    if (!box)
        return;
    const int text = box->fontMetrics().lineSpacing() * lines;
    // The margin counts twice, above and below the text, and is rounded up so that a fraction does
    // not cut into the last line.
    const int margins = int(std::ceil(box->document()->documentMargin() * 2));
    const QMargins contents = box->contentsMargins();
    // With 3 lines of 16 pixels, a document margin of 4, a frame of 1 and no contents margins: 48
    // + 8 + 2 + 2 = 60 pixels.
    box->setFixedHeight(text + margins + contents.top() + contents.bottom() + 2 * box->frameWidth() + 2);
}

} // namespace ov
