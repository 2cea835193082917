#pragma once
// Records every message box the verifier would show.

#include "verify/VerifyPrompter.h"

#include <QStringList>

namespace ovtest {

class ScriptedPrompter : public ov::verify::VerifyPrompter {
public:
    void message(QWidget*, const QString& text) override { shown.append(text); }
    QStringList shown;
};

} // namespace ovtest
