#pragma once
// The prompter of a tool that runs unattended: nothing is ever asked. Each
// box is written to standard error and counted; questions are answered No
// (a failed save is then given up instead of retried for ever), files,
// folders and dates as cancelled.

#include "common/Prompter.h"

namespace ovsample {

class SilentPrompter : public ov::Prompter {
public:
    ov::PromptAnswer message(const ov::MessagePrompt& prompt) override;
    QString fileName(const ov::FilePrompt& prompt) override;
    QString directory(const QString& title, const QString& startDirectory) override;
    bool warnOnce(const ov::WarnOncePrompt& prompt) override;
    QVariant date(const QVariant& initialDate) override;

    int shown() const { return m_shown; }

private:
    int m_shown = 0;
};

} // namespace ovsample
