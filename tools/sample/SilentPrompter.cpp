/*
 * Answers prompts at once with fixed refusals, except a plain Ok box; main reads the m_shown count
 * afterwards and, if above zero, deletes the database and fails.
 */
#include "SilentPrompter.h"

#include <cstdio>

namespace ovsample {

ov::PromptAnswer SilentPrompter::message(const ov::MessagePrompt& prompt)
{
    ++m_shown;
    std::fprintf(stderr, "mksample: %s\n", prompt.text.toLocal8Bit().constData());
    switch (prompt.buttons) {
    case ov::PromptButtons::Ok: return ov::PromptAnswer::Ok;
    case ov::PromptButtons::OkCancel: return ov::PromptAnswer::Cancel;
    case ov::PromptButtons::YesNo: return ov::PromptAnswer::No;
    case ov::PromptButtons::YesNoCancel: return ov::PromptAnswer::Cancel;
    }
    // Reached only when buttons holds none of the four values above.
    return ov::PromptAnswer::Cancel;
}

QString SilentPrompter::fileName(const ov::FilePrompt&)
{
    ++m_shown;
    return QString();
}

QString SilentPrompter::directory(const QString&, const QString&)
{
    ++m_shown;
    return QString();
}

bool SilentPrompter::warnOnce(const ov::WarnOncePrompt& prompt)
{
    // Leaves m_shown alone, so a warning by itself does not fail the run.
    std::fprintf(stderr, "mksample: %s\n", prompt.text.toLocal8Bit().constData());
    return false;
}

QVariant SilentPrompter::date(const QVariant&)
{
    // Counted but not printed.
    ++m_shown;
    return QVariant();
}

} // namespace ovsample
