#pragma once
// The verifier's own seam for its message boxes, so tests can answer them.

#include <QString>

class QWidget;

namespace ov::verify {

class VerifyPrompter {
public:
    virtual ~VerifyPrompter() = default;
    // An information box with an OK button, titled with the product name.
    virtual void message(QWidget* parent, const QString& text) = 0;
};

class QtVerifyPrompter : public VerifyPrompter {
public:
    void message(QWidget* parent, const QString& text) override;
};

} // namespace ov::verify
