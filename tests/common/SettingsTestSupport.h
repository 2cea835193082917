#pragma once
// Small helpers shared by the settings tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

// Readable failure output for file contents and texts.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << QString::fromLatin1(bytes).replace("\r", "\\r").replace("\n", "\\n\n").toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ovtest {

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A scratch folder with the settings file path inside it.
struct IniDir {
    QTemporaryDir dir;
    QString ini() const { return dir.filePath(QStringLiteral("orvdesk.ini")); }
};

// Entry of the child process that writes settings until it is killed.
int runSettingsWriter(const QString& iniFile);
QByteArray writerValue(int round);

} // namespace ovtest

#include "common/Prompter.h"

#include <QStringList>

namespace ovtest {

// Records every box; answers OK. Any other kind of prompt fails the test.
class RecordingPrompter : public ov::Prompter {
public:
    RecordingPrompter() : m_previous(ov::hasPrompter() ? &ov::prompter() : nullptr) { ov::installPrompter(this); }
    ~RecordingPrompter() override { ov::installPrompter(m_previous); }

    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        titles << p.title;
        texts << p.text;
        return ov::PromptAnswer::Ok;
    }
    QString fileName(const ov::FilePrompt&) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return QString();
    }
    QString directory(const QString&, const QString&) override
    {
        ADD_FAILURE() << "unexpected folder dialog";
        return QString();
    }
    bool warnOnce(const ov::WarnOncePrompt& p) override
    {
        ADD_FAILURE() << "unexpected warn-once box: " << qPrintable(p.text);
        return false;
    }
    QVariant date(const QVariant&) override
    {
        ADD_FAILURE() << "unexpected date picker";
        return QVariant();
    }

    QStringList titles;
    QStringList texts;

private:
    ov::Prompter* m_previous;
};

} // namespace ovtest
