#pragma once
// What every benchmark shares: the median of its passes, and a Prompter that
// takes any box in a measured run for a failure of the run.

#include "common/Prompter.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ovbench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A box is told and counted; a question is answered No, a warning that can
// be turned off is left on.
class QuietPrompter : public ov::Prompter {
public:
    explicit QuietPrompter(bool& failed) : m_failed(failed) { }
    ov::PromptAnswer message(const ov::MessagePrompt& p) override
    {
        std::fprintf(stderr, "unexpected box: %s\n", p.text.toLocal8Bit().constData());
        m_failed = true;
        return p.buttons == ov::PromptButtons::Ok ? ov::PromptAnswer::Ok : ov::PromptAnswer::No;
    }
    QString fileName(const ov::FilePrompt&) override { return QString(); }
    QString directory(const QString&, const QString&) override { return QString(); }
    bool warnOnce(const ov::WarnOncePrompt&) override { return false; }
    QVariant date(const QVariant&) override { return QVariant(); }

private:
    bool& m_failed;
};

} // namespace ovbench
