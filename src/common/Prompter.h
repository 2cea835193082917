#pragma once
// Every message box, question, file dialog, directory picker, warn-once box
// and date picker of the program goes through one Prompter. The application
// installs the Qt one; tests install a scripted one that records each prompt
// and answers from a queue.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace ov {

enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct MessagePrompt {
    QString title; // "Orvane" unless a routine says otherwise
    QString text; // final text, escapes already converted
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    int helpContext = -1; // >= 0 shows a Help button opening that topic
    bool bringToForeground = false;
};

struct FilePrompt {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    QString title;
    QStringList filters; // Qt form: "Database (*.ovd)", "All Files (*)"
    int selectedFilter = 0;
    QString startDirectory;
    QString defaultName;
    QString defaultSuffix; // without the dot; empty for none
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool confirmOverwrite = false;
};

struct WarnOncePrompt {
    QString title;
    QString text;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const MessagePrompt& prompt) = 0;
    // Full path of the chosen file, or empty when cancelled.
    virtual QString fileName(const FilePrompt& prompt) = 0;
    // Chosen folder, or empty when cancelled.
    virtual QString directory(const QString& title, const QString& startDirectory) = 0;
    // Shows the warn-once box; returns true when the user ticked
    // "do not show this again".
    virtual bool warnOnce(const WarnOncePrompt& prompt) = 0;
    // Date picker: the picked date, or a null QVariant when cancelled.
    virtual QVariant date(const QVariant& initialDate) = 0;
};

// The program-wide Prompter. Never null once the program (or a test) has
// installed one; installPrompter does not take ownership.
Prompter& prompter();
void installPrompter(Prompter* p);
bool hasPrompter();

} // namespace ov
