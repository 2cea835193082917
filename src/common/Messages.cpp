// The message boxes of the program, all through the Prompter.

#include "common/Messages.h"

#include "base/Err.h"
#include "common/Log.h"
#include "common/Settings.h"
#include "common/Events.h"

namespace ov {
namespace {

// Used when [AppOptions] SupportPhone is empty.
const char* const kDefaultSupportPhone = "1-800-555-0142";

// Each hook is empty until a window installs it, so every call tests it first; boxes then still
// work before any window exists.
struct Hooks {
    std::function<bool()> hideSplash;
    std::function<void()> showSplash;
    std::function<void(bool)> findDialogTopmost;
};

// A function-local static is built on first use, so a hook can be set at any time, even during
// static initialisation.
Hooks& hooks()
{
    static Hooks h;
    return h;
}

// With no hook the answer is false, "was not shown", so a caller that restores the splash on true
// leaves it alone.
bool hideSplash()
{
    return hooks().hideSplash ? hooks().hideSplash() : false;
}

void showSplash()
{
    if (hooks().showSplash)
        hooks().showSplash();
}

// Fills the fields the boxes share; callers change the title or other fields on the returned copy
// before showing it.
MessagePrompt box(const QString& text, PromptIcon icon, PromptButtons buttons, int helpContext = -1)
{
    MessagePrompt p;
    p.title = QString::fromLatin1(kBoxTitle);
    p.text = text;
    p.icon = icon;
    p.buttons = buttons;
    p.helpContext = helpContext;
    return p;
}

struct PendingError {
    int number = 0;
    QString description;
};

// Takes a copy, so the text built from it stays the same whatever happens to dao::Err()
// afterwards. With nothing pending it gives 0 and an empty description.
PendingError capturePendingError()
{
    const dao::ErrObject& e = dao::Err();
    PendingError p;
    if (e.pending()) {
        p.number = e.Number;
        p.description = e.Description;
    }
    return p;
}

} // namespace

bool HideSplashIfShown()
{
    return hideSplash();
}

// Both hooks are replaced together; passing empty functions removes them.
void setSplashHooks(std::function<bool()> hideIfShown, std::function<void()> show)
{
    hooks().hideSplash = std::move(hideIfShown);
    hooks().showSplash = std::move(show);
}

void setFindDialogHook(std::function<void(bool topmost)> setFindDialogTopmost)
{
    hooks().findDialogTopmost = std::move(setFindDialogTopmost);
}

void ShowMessage(const TextRef& textOrNumber, const QVariantList& args)
{
    MessagePrompt p = box(FormatMessageText(textOrNumber, args, true), PromptIcon::Information, PromptButtons::Ok,
                          textOrNumber.helpContext());
    p.bringToForeground = true;

    const bool splashWasShown = hideSplash();
    // A reference to the stored hook, not a copy: if the hook is replaced while the box is open,
    // the second test and call use the new one.
    const auto& findTopmost = hooks().findDialogTopmost;
    if (findTopmost)
        findTopmost(false);
    prompter().message(p);
    if (findTopmost)
        findTopmost(true);
    if (splashWasShown)
        showSplash();
}

PromptAnswer AskYesNo(const TextRef& textOrNumber, const QVariantList& args)
{
    const PromptAnswer answer = prompter().message(
        box(FormatMessageText(textOrNumber, args, true), PromptIcon::Question, PromptButtons::YesNo));
    // The answer is already stored, but pending events run before the caller sees it, so state the
    // caller read before asking may have changed.
    DoEvents();
    return answer;
}

PromptAnswer AskYesNoCancel(const TextRef& textOrNumber, const QVariantList& args)
{
    return prompter().message(
        box(FormatMessageText(textOrNumber, args, false), PromptIcon::Question, PromptButtons::YesNoCancel));
}

PromptAnswer AskOkCancel(const QString& text)
{
    return prompter().message(box(text, PromptIcon::Question, PromptButtons::OkCancel));
}

void ErrorMessage(const TextRef& textOrNumber, const QVariantList& args)
{
    // Captured before the text is looked up and formatted, so that this work cannot alter the
    // error being reported.
    const PendingError err = capturePendingError();
    QString text = FormatMessageText(textOrNumber, args, false);
    text += QStringLiteral("\n\nError: ") + QString::number(err.number) + QLatin1Char('\n') + err.description;
    hideSplash();
    prompter().message(box(text, PromptIcon::Information, PromptButtons::Ok));
}

void InternalError(const TextRef& textOrNumber, const QVariantList& args)
{
    const PendingError err = capturePendingError();
    QString text = FormatMessageText(textOrNumber, args, true);
    // Logged before the box opens, so the entry does not depend on the user closing it. It holds
    // neither the support notice nor the pending error, which are added to the text below.
    WriteLog(QStringLiteral("Internal Error: ") + text);
    // Unlike ErrorMessage, which prints "Error: 0" when nothing is pending, this leaves the error
    // part out.
    if (err.number != 0)
        text += QStringLiteral("\n\nError: ") + QString::number(err.number) + QLatin1Char('\n') + err.description;

    QString phone = ReadIni(QStringLiteral("AppOptions"), QStringLiteral("SupportPhone"));
    if (phone.isEmpty())
        phone = QString::fromLatin1(kDefaultSupportPhone);
    // Escapes are converted before the phone number goes in, so a backslash in the setting is
    // shown as typed.
    const QString notice = SubstituteTrimmedArgs(ConvertEscapes(LoadText(11001)), {phone});
    text = notice + QStringLiteral("\n\n") + text;

    MessagePrompt p = box(text, PromptIcon::Information, PromptButtons::Ok, textOrNumber.helpContext());
    p.title = QStringLiteral("Internal Error: ") + QString::fromLatin1(kBoxTitle);
    const bool splashWasShown = hideSplash();
    prompter().message(p);
    if (splashWasShown)
        showSplash();
}

bool DebugFlagSet()
{
    const QString flag = ReadIni(QStringLiteral("AppOptions"), QStringLiteral("DebugFlag"));
    // Only the exact text "0" or an empty value turns the flag off; "00" or "no" turns it on.
    return !flag.isEmpty() && flag != QLatin1String("0");
}

void DebugMessage(const TextRef& textOrNumber, const QVariantList& args)
{
    hideSplash();
    if (!DebugFlagSet())
        return;
    MessagePrompt p = box(FormatMessageText(textOrNumber, args, false), PromptIcon::Information, PromptButtons::Ok);
    p.title = QString::fromLatin1(kBoxTitle) + QStringLiteral(" Debug Message");
    prompter().message(p);
}

QString WarnOnceKey(const QString& convertedText)
{
    const qsizetype lf = convertedText.indexOf(QLatin1Char('\n'));
    const qsizetype tab = convertedText.indexOf(QLatin1Char('\t'));
    // A missing character has index -1, so when at most one is present qMax picks it: line feed -1
    // and tab 12 give 12. With neither, end stays -1.
    qsizetype end = -1;
    if (lf >= 0 && tab >= 0)
        end = qMin(lf, tab);
    else
        end = qMax(lf, tab);
    // "Disk full\nFree some space" gives "Disk full", and so does "Disk full." without a break. A
    // text that begins with a line feed or tab gives an empty key.
    if (end >= 0)
        return convertedText.left(end);
    // Keys of existing settings files were made this way.
    return convertedText.left(convertedText.size() - 1);
}

void WarnOnce(const TextRef& textOrNumber)
{
    const QString text = ConvertEscapes(textOrNumber.resolve());
    const QString key = WarnOnceKey(text);
    const QString section = QStringLiteral("Warnings");
    // Any non-empty value silences the box, not just "Off". Texts with the same key are silenced
    // together, and rewording the part that forms the key makes the box appear again.
    if (!key.isEmpty() && !ReadIni(section, key).isEmpty())
        return; // turned off by the user

    WarnOncePrompt p;
    p.title = QString::fromLatin1(kApplicationTitle);
    p.text = text;
    const bool turnOff = prompter().warnOnce(p);
    // With an empty key the choice is not stored, so such a text is shown every time.
    if (turnOff && !key.isEmpty())
        WriteIni(section, key, QStringLiteral("Off"));
    DoEvents();
}

} // namespace ov
