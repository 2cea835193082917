#pragma once
// The program's prompter while it ends without a user to ask (a signal at the
// end of the session): every box and dialog is answered at once, without
// being shown, with the answer that changes nothing (No, Cancel, no file, no
// date); a box that only tells something is written to the log instead.
// Until then it passes everything to the prompter it stands in front of.

#include "common/Prompter.h"

namespace ov {

class UnattendedPrompter : public Prompter {
public:
    explicit UnattendedPrompter(Prompter& shown) : m_shown(shown) { }

    void setUnattended(bool on) { m_unattended = on; }
    bool unattended() const { return m_unattended; }
    Prompter& shown() const { return m_shown; }

    PromptAnswer message(const MessagePrompt& prompt) override;
    QString fileName(const FilePrompt& prompt) override;
    QString directory(const QString& title, const QString& startDirectory) override;
    bool warnOnce(const WarnOncePrompt& prompt) override;
    QVariant date(const QVariant& initialDate) override;

    // The answer given without the user: Ok to a box that only tells, else
    // No or Cancel.
    static PromptAnswer answerWithoutUser(PromptButtons buttons);

private:
    Prompter& m_shown;
    bool m_unattended = false;
};

} // namespace ov
