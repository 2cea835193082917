#pragma once
// ovtool's prompter: no dialog is ever shown. A box's text goes to standard
// error as "ovtool: NNNNN: text" (its number, when it has one), and a
// question gets the answer that changes nothing (No, Cancel, no file).

#include "common/Prompter.h"

namespace ov::tool {

class ToolPrompter : public Prompter {
public:
    PromptAnswer message(const MessagePrompt& prompt) override;
    QString fileName(const FilePrompt& prompt) override;
    QString directory(const QString& title, const QString& startDirectory) override;
    bool warnOnce(const WarnOncePrompt& prompt) override;
    QVariant date(const QVariant& initialDate) override;

    // How many boxes of a warning or an error went by (a routine that reports
    // its failure only through a box is told apart this way).
    int problems() const { return m_problems; }

private:
    int m_problems = 0;
};

// "ovtool: text" on standard error, on one line.
void printError(const QString& text);

} // namespace ov::tool
