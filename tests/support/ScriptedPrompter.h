#pragma once
// A Prompter for tests: records every prompt, answers from a queue that the
// test fills, and fails the test on a prompt nobody expected.
//
//   ovtest::ScopedPrompter p;                  // installed until scope end
//   p->expectMessage(ov::PromptAnswer::Yes);
//   RunSomething();
//   EXPECT_EQ(p->last().text, "...");

#include "common/Prompter.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <deque>
#include <optional>

namespace ovtest {

enum class PromptKind { Message, File, Directory, WarnOnce, Date };

const char* kindName(PromptKind kind);

// One prompt as it was shown.
struct PromptRecord {
    PromptKind kind = PromptKind::Message;
    QString title;
    QString text; // message or warn-once text
    ov::PromptIcon icon = ov::PromptIcon::None;
    ov::PromptButtons buttons = ov::PromptButtons::Ok;
    int helpContext = -1;
    bool bringToForeground = false;
    ov::FilePrompt file; // kind File
    QString startDirectory; // kinds File and Directory
    QVariant initialDate; // kind Date
};

class ScriptedPrompter : public ov::Prompter {
public:
    ScriptedPrompter() = default;
    // Fails the test when queued answers were never asked for.
    ~ScriptedPrompter() override;

    // Queue the answers, in the order the prompts will come.
    void expectMessage(ov::PromptAnswer answer = ov::PromptAnswer::Ok);
    void expectFile(const QString& chosenPath); // empty: cancelled
    void expectDirectory(const QString& chosenFolder); // empty: cancelled
    void expectWarnOnce(bool tickDontShowAgain);
    void expectDate(const QVariant& picked); // null: cancelled

    // Message boxes that come without a queued answer get this answer
    // instead of failing the test (for code that shows many boxes).
    void answerAllMessages(std::optional<ov::PromptAnswer> answer);

    const QList<PromptRecord>& prompts() const { return m_prompts; }
    int count() const { return int(m_prompts.size()); }
    int count(PromptKind kind) const;
    // The last prompt (an empty record, and a test failure, when none).
    PromptRecord last() const;
    QStringList texts() const;
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear(); // forgets prompts and queued answers

    ov::PromptAnswer message(const ov::MessagePrompt& prompt) override;
    QString fileName(const ov::FilePrompt& prompt) override;
    QString directory(const QString& title, const QString& startDirectory) override;
    bool warnOnce(const ov::WarnOncePrompt& prompt) override;
    QVariant date(const QVariant& initialDate) override;

private:
    struct Answer {
        PromptKind kind = PromptKind::Message;
        ov::PromptAnswer message = ov::PromptAnswer::Ok;
        QString path;
        bool tick = false;
        QVariant date;
    };
    // The next answer when it is of this kind; a failure otherwise.
    std::optional<Answer> take(PromptKind kind, const PromptRecord& record);

    QList<PromptRecord> m_prompts;
    std::deque<Answer> m_answers;
    std::optional<ov::PromptAnswer> m_answerAll;
};

// Installs a ScriptedPrompter for the scope and puts back the one before.
class ScopedPrompter {
public:
    ScopedPrompter();
    ~ScopedPrompter();
    ScopedPrompter(const ScopedPrompter&) = delete;
    ScopedPrompter& operator=(const ScopedPrompter&) = delete;

    ScriptedPrompter* operator->() { return &m_prompter; }
    ScriptedPrompter& get() { return m_prompter; }

private:
    ScriptedPrompter m_prompter;
    ov::Prompter* m_previous = nullptr;
};

} // namespace ovtest
