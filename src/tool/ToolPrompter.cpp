/*
 * Answers prompts without waiting for anyone. Message and warning texts go to standard error as
 * one line each, while requests for a file, folder or date print nothing and return an empty
 * value. message() also counts warnings and errors, and problems() hands that count out.
 */
#include "tool/ToolPrompter.h"

#include <cstdio>

namespace ov::tool {

namespace {

QString oneLine(const QString& text)
{
    // simplified() also turns line breaks and tabs into single spaces.
    return text.simplified();
}

} // namespace

void printError(const QString& text)
{
    std::fprintf(stderr, "ovtool: %s\n", oneLine(text).toUtf8().constData());
    std::fflush(stderr);
}

PromptAnswer ToolPrompter::message(const MessagePrompt& prompt)
{
    // Counted before the answer is chosen, so it holds whatever the buttons are.
    if (prompt.icon == PromptIcon::Warning || prompt.icon == PromptIcon::Critical)
        ++m_problems;
    // A numbered text brings its number as its help topic; plain texts have 1.
    if (prompt.helpContext > 1)
        printError(QStringLiteral("%1: %2").arg(prompt.helpContext, 5, 10, QLatin1Char('0')).arg(prompt.text));
    else
        printError(prompt.text);
    switch (prompt.buttons) {
    case PromptButtons::Ok: return PromptAnswer::Ok;
    case PromptButtons::YesNo: return PromptAnswer::No;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
    }
    // Reached when the value matches no case above.
    return PromptAnswer::Cancel;
}

QString ToolPrompter::fileName(const FilePrompt&)
{
    return QString();
}

QString ToolPrompter::directory(const QString&, const QString&)
{
    return QString();
}

bool ToolPrompter::warnOnce(const WarnOncePrompt& prompt)
{
    printError(prompt.text);
    return false;
}

QVariant ToolPrompter::date(const QVariant&)
{
    return QVariant();
}

} // namespace ov::tool
