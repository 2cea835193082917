/*
 * Carries out cut, copy and paste on the control handed in and sets the matching menu states. Each
 * command finds the real edit box through textTarget and then tries QLineEdit, QTextEdit and
 * QPlainTextEdit; null or another kind of control falls through unchanged. Cut and copy share
 * SelectedTextOf and leave the clipboard alone when nothing is selected.
 */
#include "app/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ov {
namespace {

// An editable list edits in its edit box.
QWidget* textTarget(QWidget* control)
{
    // A list that cannot be edited gives null, and qobject_cast passes null on, so callers treat
    // it as a control without text.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return control;
}

QString clipboardText()
{
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->text() : QString();
}

void setClipboardText(const QString& text)
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(text);
}

} // namespace

QWidget* ActiveControl()
{
    return QApplication::focusWidget();
}

// Tells the kind of control, not whether text is marked: an edit box with nothing selected still
// gives true.
bool HasTextSelection(QWidget* control)
{
    QWidget* t = textTarget(control);
    return qobject_cast<QLineEdit*>(t) || qobject_cast<QTextEdit*>(t) || qobject_cast<QPlainTextEdit*>(t);
}

QString SelectedTextOf(QWidget* control)
{
    QWidget* t = textTarget(control);
    if (auto* line = qobject_cast<QLineEdit*>(t))
        return line->selectedText();
    if (auto* text = qobject_cast<QTextEdit*>(t))
        return text->textCursor().selectedText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(t))
        return plain->textCursor().selectedText();
    return QString();
}

void UpdateEditMenu(QWidget* control, QAction* cut, QAction* copy, QAction* paste)
{
    paste->setEnabled(!clipboardText().isEmpty());
    if (HasTextSelection(control)) {
        const bool selected = !SelectedTextOf(control).isEmpty();
        cut->setEnabled(selected);
        copy->setEnabled(selected);
    }
}

void CopySelection(QWidget* control)
{
    const QString selected = SelectedTextOf(control);
    if (!selected.isEmpty())
        setClipboardText(selected);
}

void CutSelection(QWidget* control)
{
    const QString selected = SelectedTextOf(control);
    if (selected.isEmpty())
        return;
    setClipboardText(selected);
    // A read-only box gives its text but keeps it.
    QWidget* t = textTarget(control);
    if (auto* line = qobject_cast<QLineEdit*>(t)) {
        // del() would remove the next character if nothing were selected; the empty check above
        // rules that out.
        if (!line->isReadOnly())
            line->del();
    } else if (auto* text = qobject_cast<QTextEdit*>(t)) {
        // textCursor() returns a copy, but edits through it change the document itself, so it need
        // not be set back.
        if (!text->isReadOnly())
            text->textCursor().removeSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(t)) {
        if (!plain->isReadOnly())
            plain->textCursor().removeSelectedText();
    }
}

void PasteIntoSelection(QWidget* control)
{
    const QString text = clipboardText();
    if (text.isEmpty())
        return;
    QWidget* t = textTarget(control);
    if (auto* line = qobject_cast<QLineEdit*>(t)) {
        // insert() replaces the selected text, if there is any.
        if (!line->isReadOnly())
            line->insert(text);
    } else if (auto* edit = qobject_cast<QTextEdit*>(t)) {
        if (!edit->isReadOnly())
            edit->textCursor().insertText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(t)) {
        if (!plain->isReadOnly())
            plain->textCursor().insertText(text);
    }
    // Pending events run here and may delete the control, so nothing may use it after this line.
    QCoreApplication::processEvents();
}

} // namespace ov
