/*
 * Plays the user's part in prompts. The expect methods append answers to a queue; each prompt
 * method fills a record of what it was asked and hands it to take(), which stores the record and
 * pops the front answer when its kind fits. A prompt that finds no fitting answer fails the test
 * but still returns a default, so the code under test can run on to its end. ScopedPrompter
 * installs such a prompter for the program and puts the earlier one back.
 */
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace ovtest {

const char* kindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Message: return "message box";
    case PromptKind::File: return "file dialog";
    case PromptKind::Directory: return "folder picker";
    case PromptKind::WarnOnce: return "warn-once dialog";
    case PromptKind::Date: return "date picker";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so a
    // compiler can warn when a new kind is given no name.
    return "?";
}

ScriptedPrompter::~ScriptedPrompter()
{
    // Three answers queued and two prompts shown fails here, so a prompt that no longer comes is
    // noticed.
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " queued answer(s) were never asked for; the first for a "
                      << kindName(m_answers.front().kind);
}

void ScriptedPrompter::expectMessage(ov::PromptAnswer answer)
{
    Answer a;
    a.kind = PromptKind::Message;
    a.message = answer;
    m_answers.push_back(a);
}

void ScriptedPrompter::expectFile(const QString& chosenPath)
{
    Answer a;
    a.kind = PromptKind::File;
    a.path = chosenPath;
    m_answers.push_back(a);
}

void ScriptedPrompter::expectDirectory(const QString& chosenFolder)
{
    Answer a;
    a.kind = PromptKind::Directory;
    a.path = chosenFolder;
    m_answers.push_back(a);
}

void ScriptedPrompter::expectWarnOnce(bool tickDontShowAgain)
{
    Answer a;
    a.kind = PromptKind::WarnOnce;
    a.tick = tickDontShowAgain;
    m_answers.push_back(a);
}

void ScriptedPrompter::expectDate(const QVariant& picked)
{
    Answer a;
    a.kind = PromptKind::Date;
    a.date = picked;
    m_answers.push_back(a);
}

void ScriptedPrompter::answerAllMessages(std::optional<ov::PromptAnswer> answer)
{
    // An empty optional turns the standing answer off again.
    m_answerAll = answer;
}

int ScriptedPrompter::count(PromptKind kind) const
{
    int n = 0;
    for (const PromptRecord& r : m_prompts)
        n += r.kind == kind ? 1 : 0;
    return n;
}

PromptRecord ScriptedPrompter::last() const
{
    if (m_prompts.isEmpty()) {
        ADD_FAILURE() << "no prompt was shown";
        return PromptRecord();
    }
    return m_prompts.constLast();
}

// One entry for each prompt, in order; it is empty for file, folder and date prompts, whose
// records carry no text.
QStringList ScriptedPrompter::texts() const
{
    QStringList list;
    for (const PromptRecord& r : m_prompts)
        list << r.text;
    return list;
}

// The standing answer set by answerAllMessages() stays in force.
void ScriptedPrompter::clear()
{
    m_prompts.clear();
    m_answers.clear();
}

std::optional<ScriptedPrompter::Answer> ScriptedPrompter::take(PromptKind kind, const PromptRecord& record)
{
    // Recorded before the checks, so prompts() also shows a prompt that failed the test.
    m_prompts.append(record);
    if (m_answers.empty()) {
        // The standing answer counts only while the queue is empty. With a file answer still
        // queued, a message box is a mismatch and fails below.
        if (kind == PromptKind::Message && m_answerAll) {
            Answer a;
            a.kind = PromptKind::Message;
            a.message = *m_answerAll;
            return a;
        }
        ADD_FAILURE() << "unexpected " << kindName(kind) << ": [" << record.title.toStdString() << "] "
                      << record.text.toStdString();
        return std::nullopt;
    }
    // On a mismatch the answer stays queued: a later prompt of its kind can still take it, and if
    // none comes the destructor reports it as well.
    if (m_answers.front().kind != kind) {
        ADD_FAILURE() << "expected a " << kindName(m_answers.front().kind) << " but got a " << kindName(kind) << ": ["
                      << record.title.toStdString() << "] " << record.text.toStdString();
        return std::nullopt;
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

ov::PromptAnswer ScriptedPrompter::message(const ov::MessagePrompt& prompt)
{
    PromptRecord r;
    r.kind = PromptKind::Message;
    r.title = prompt.title;
    r.text = prompt.text;
    r.icon = prompt.icon;
    r.buttons = prompt.buttons;
    r.helpContext = prompt.helpContext;
    r.bringToForeground = prompt.bringToForeground;
    const auto a = take(PromptKind::Message, r);
    // After a failure the program gets the answer that agrees to least: Ok where the box has only
    // that, No for Yes/No, Cancel for the others.
    if (!a)
        return prompt.buttons == ov::PromptButtons::Ok      ? ov::PromptAnswer::Ok
               : prompt.buttons == ov::PromptButtons::YesNo ? ov::PromptAnswer::No
                                                            : ov::PromptAnswer::Cancel;
    return a->message;
}

QString ScriptedPrompter::fileName(const ov::FilePrompt& prompt)
{
    PromptRecord r;
    r.kind = PromptKind::File;
    r.title = prompt.title;
    r.file = prompt;
    r.startDirectory = prompt.startDirectory;
    const auto a = take(PromptKind::File, r);
    return a ? a->path : QString();
}

QString ScriptedPrompter::directory(const QString& title, const QString& startDirectory)
{
    PromptRecord r;
    r.kind = PromptKind::Directory;
    r.title = title;
    r.startDirectory = startDirectory;
    const auto a = take(PromptKind::Directory, r);
    return a ? a->path : QString();
}

bool ScriptedPrompter::warnOnce(const ov::WarnOncePrompt& prompt)
{
    PromptRecord r;
    r.kind = PromptKind::WarnOnce;
    r.title = prompt.title;
    r.text = prompt.text;
    const auto a = take(PromptKind::WarnOnce, r);
    return a ? a->tick : false;
}

QVariant ScriptedPrompter::date(const QVariant& initialDate)
{
    PromptRecord r;
    r.kind = PromptKind::Date;
    r.initialDate = initialDate;
    const auto a = take(PromptKind::Date, r);
    return a ? a->date : QVariant();
}

// The current prompter is asked for only when one is installed; otherwise null is remembered and
// put back later.
ScopedPrompter::ScopedPrompter() : m_previous(ov::hasPrompter() ? &ov::prompter() : nullptr)
{
    ov::installPrompter(&m_prompter);
}

ScopedPrompter::~ScopedPrompter()
{
    // Runs before m_prompter is destroyed, so the program is not left pointing at it. Unused
    // answers are reported just after this.
    ov::installPrompter(m_previous);
}

} // namespace ovtest
