// The status panel text and help: both shown by windows that install hooks.

#include "common/Messages.h"

namespace ov {
namespace {

// The hooks start empty, and each is tested before it is called, so the routines below also work
// when no window has installed one.
struct State {
    std::function<void(const QString&)> setStatus;
    QString statusText;
    std::function<void(int, int)> showHelp;
    std::function<void()> closeHelp;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

void setStatusTextHook(std::function<void(const QString&)> setText)
{
    state().setStatus = std::move(setText);
}

QString StatusText()
{
    return state().statusText;
}

void ShowStatusText(const TextRef& textOrNumber, const QVariantList& args)
{
    // Stored before the hook runs, so StatusText() is current even without a hook or when called
    // from inside it. The false leaves a "\n" in the text as two characters.
    state().statusText = FormatMessageText(textOrNumber, args, false);
    if (state().setStatus)
        state().setStatus(state().statusText);
}

void setHelpHandlers(std::function<void(int command, int context)> show, std::function<void()> close)
{
    state().showHelp = std::move(show);
    state().closeHelp = std::move(close);
}

void ShowHelp(int command, const QVariant& context)
{
    bool ok = false;
    // " 12 " gives topic 12; "abc" or an invalid QVariant gives 0.
    int topic = context.isValid() ? context.toString().trimmed().toInt(&ok) : 0;
    if (!ok)
        topic = 0;
    if (state().showHelp)
        state().showHelp(command, topic);
}

void CloseHelp()
{
    if (state().closeHelp)
        state().closeHelp();
}

} // namespace ov
