#include "app/UnattendedPrompter.h"

#include "common/Log.h"

namespace ov {

PromptAnswer UnattendedPrompter::answerWithoutUser(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
    }
    return PromptAnswer::Cancel;
}

PromptAnswer UnattendedPrompter::message(const MessagePrompt& prompt)
{
    if (!m_unattended)
        return m_shown.message(prompt);
    // The log's own trouble (no log file) comes back here as a box: it is
    // not logged again.
    static bool logging = false;
    if (!logging) {
        logging = true;
        WriteLog(QStringLiteral("Not shown while the program ends: ") + prompt.text);
        logging = false;
    }
    return answerWithoutUser(prompt.buttons);
}

QString UnattendedPrompter::fileName(const FilePrompt& prompt)
{
    return m_unattended ? QString() : m_shown.fileName(prompt);
}

QString UnattendedPrompter::directory(const QString& title, const QString& startDirectory)
{
    return m_unattended ? QString() : m_shown.directory(title, startDirectory);
}

bool UnattendedPrompter::warnOnce(const WarnOncePrompt& prompt)
{
    // Not ticked: a note the user never saw stays on.
    return m_unattended ? false : m_shown.warnOnce(prompt);
}

QVariant UnattendedPrompter::date(const QVariant& initialDate)
{
    return m_unattended ? QVariant() : m_shown.date(initialDate);
}

} // namespace ov
