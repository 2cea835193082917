#pragma once
// The message routines: every box the program shows takes a text or the
// number of a text of the string table, fills its "<%>" markers and goes
// through the Prompter. Also the status-bar text, help and the splash hooks
// that the windows install.

#include "common/Prompter.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QWidget;

namespace ov {

// Product name (title of every box) and application title.
inline constexpr const char* kBoxTitle = "Orvane";
inline constexpr const char* kApplicationTitle = "The Orvane";

// A text, given either by its number in the string table or as plain text.
class TextRef {
public:
    TextRef(int number) : m_number(number), m_isNumber(true) { }
    TextRef(const QString& text) : m_text(text) { }
    TextRef(const char* text) : m_text(QString::fromUtf8(text)) { }

    bool isNumber() const { return m_isNumber; }
    int number() const { return m_isNumber ? m_number : 0; }
    // The text itself: LoadText for a number (escapes not converted).
    QString resolve() const;
    // Help topic of a box showing this text: the text number, or 1.
    int helpContext() const { return m_isNumber ? m_number : 1; }

private:
    QString m_text;
    int m_number = 0;
    bool m_isNumber = false;
};

// --- The string table -------------------------------------------------------

// The text of a number, escapes as written ("\n", "\t" are two characters).
// A missing number shows the internal error "Invalid string resource
// requested: " + number and gives an empty text.
QString LoadText(int number);
// True when the table holds the number (no message).
bool HasText(int number);

// --- Text routines ----------------------------------------------------------

// The two-character escapes "\n" and "\t" turned into line feed and tab.
QString ConvertEscapes(const QString& text);
// Each argument, as text and not trimmed, replaces the next remaining "<%>"
// (markers inside inserted arguments are not touched). Extra arguments are
// ignored; markers without an argument stay.
QString SubstituteArgs(const QString& text, const QVariantList& args);
// As SubstituteArgs with every argument stripped of surrounding blanks: the
// form the message routines use.
QString SubstituteTrimmedArgs(const QString& text, const QVariantList& args);
// The final text of a box: resolved, arguments trimmed and put in, escapes
// converted when asked.
QString FormatMessageText(const TextRef& textOrNumber, const QVariantList& args, bool convertEscapes);

// Replaces the first occurrence; 1 when a replacement was made, else 0.
int ReplaceFirst(QString& text, const QString& find, const QString& replacement);
// Replaces every occurrence; the number of replacements. The search goes on
// from just after the start of the last replacement, so a match that begins
// inside a replacement and runs on into the following text is replaced too;
// a match lying wholly inside a replacement is not (that would never end).
int ReplaceAll(QString& text, const QString& find, const QString& replacement);

// --- Message boxes ------------------------------------------------------------

// Information icon, OK, Help (topic: the text number, or 1), foreground.
// Escapes converted. Hides the splash while shown; an open Find dialog is
// not topmost during the box.
void ShowMessage(const TextRef& textOrNumber, const QVariantList& args = {});
// Question icon, Yes and No; escapes converted; pending events run after.
PromptAnswer AskYesNo(const TextRef& textOrNumber, const QVariantList& args = {});
// Question icon, Yes, No and Cancel; escapes not converted.
PromptAnswer AskYesNoCancel(const TextRef& textOrNumber, const QVariantList& args = {});
// Question icon, OK and Cancel; a plain text only, shown as it is.
PromptAnswer AskOkCancel(const QString& text);
// Information icon, OK: the text, then "\n\nError: " number "\n" description
// of the pending error (0 and empty when none). Escapes not converted.
void ErrorMessage(const TextRef& textOrNumber, const QVariantList& args = {});
// Text 11001 (the support notice), the text, the pending error; logged as
// "Internal Error: " + text; title "Internal Error: Orvane"; Help button.
void InternalError(const TextRef& textOrNumber, const QVariantList& args = {});
// Title "Orvane Debug Message"; shown only when DebugFlagSet().
void DebugMessage(const TextRef& textOrNumber, const QVariantList& args = {});
// [AppOptions] DebugFlag, read at each call, is neither "0" nor empty.
bool DebugFlagSet();

// The warn-once box: shown until the user ticks "&Don't show this message
// again", which writes [Warnings] key = "Off". No "<%>" substitution.
void WarnOnce(const TextRef& textOrNumber);
// The [Warnings] key of a text (escapes already converted): the text up to
// the first line feed or tab, or the whole text without its last character.
QString WarnOnceKey(const QString& convertedText);

// --- Status bar -------------------------------------------------------------

// Trimmed arguments put in, no escapes; becomes the text of the main
// window's first status panel, repainted at once.
void ShowStatusText(const TextRef& textOrNumber, const QVariantList& args = {});
// The text last given to the status panel.
QString StatusText();
// The main window installs the panel; setText must repaint at once.
void setStatusTextHook(std::function<void(const QString&)> setText);

// --- Hooks the windows install -----------------------------------------------

// hideIfShown hides the splash window and returns true when it was shown;
// show shows it again.
void setSplashHooks(std::function<bool()> hideIfShown, std::function<void()> show);
// Hides the splash window through the hook; true when it was shown.
bool HideSplashIfShown();
// Takes the Find dialog, when it is open, out of the topmost layer (false)
// for a message box and puts it back (true) afterwards.
void setFindDialogHook(std::function<void(bool topmost)> setFindDialogTopmost);

// --- Help ----------------------------------------------------------------------

// command 1: a topic by context number; 3: the contents. The context is 0
// when missing or not numeric. Nothing happens until handlers are installed.
void ShowHelp(int command, const QVariant& context = QVariant());
void CloseHelp();
void setHelpHandlers(std::function<void(int command, int context)> show, std::function<void()> close);

} // namespace ov
