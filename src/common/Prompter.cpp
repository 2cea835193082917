// The program-wide Prompter. Before one is installed (a tool without
// windows, an early failure) prompts are written to the debug output and
// answered with the cautious choice.

#include "common/Prompter.h"

#include <QDebug>

namespace ov {
namespace {

class FallbackPrompter final : public Prompter {
public:
    PromptAnswer message(const MessagePrompt& p) override
    {
        qWarning().noquote() << "[" << p.title << "]" << p.text;
        switch (p.buttons) {
        case PromptButtons::Ok: return PromptAnswer::Ok;
        case PromptButtons::YesNo: return PromptAnswer::No;
        case PromptButtons::OkCancel:
        case PromptButtons::YesNoCancel: return PromptAnswer::Cancel;
        }
        return PromptAnswer::Cancel;
    }
    QString fileName(const FilePrompt&) override { return QString(); }
    QString directory(const QString&, const QString&) override { return QString(); }
    bool warnOnce(const WarnOncePrompt& p) override
    {
        qWarning().noquote() << "[" << p.title << "]" << p.text;
        return false;
    }
    QVariant date(const QVariant&) override { return QVariant(); }
};

Prompter* g_installed = nullptr;

} // namespace

Prompter& prompter()
{
    static FallbackPrompter fallback;
    return g_installed ? *g_installed : fallback;
}

void installPrompter(Prompter* p)
{
    g_installed = p;
}

bool hasPrompter()
{
    return g_installed != nullptr;
}

} // namespace ov
