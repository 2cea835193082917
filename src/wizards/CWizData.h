#pragma once
// The state of one wizard window: its steps, their texts and pictures, the
// captions of the finish button and the flags the framework reads.

#include <QString>

#include <array>

namespace ov {

class CWizData {
public:
    // A wizard window has six step pages.
    static constexpr int kMaxSteps = 6;

    short WIZ_NUMSTEPS = 0;
    QString mszWizardName;
    QString mszFinishString;
    QString mszFinishButton;
    short miCurrentStep = 0;
    bool mbKeepOpen = false;
    bool bIsDirty = false;

    // Steps count from 1; a step outside 1..6 is ignored by the setters and
    // gives an empty value.
    void SetBigMsg(int step, const QString& szMsg);
    void SetLittleMsg(int step, int iMsg);
    void SetBitmap(int step, const QString& szBitmap);

    QString BigMsg(int step) const;
    // The instruction text itself, loaded from the string table.
    QString LittleMsg(int step) const;
    int LittleMsgNumber(int step) const;
    QString BITMAP(int step) const;

private:
    static bool inRange(int step) { return step >= 1 && step <= kMaxSteps; }

    std::array<QString, kMaxSteps> m_bigMsg;
    std::array<int, kMaxSteps> m_littleMsg{};
    std::array<QString, kMaxSteps> m_bitmap;
};

} // namespace ov
