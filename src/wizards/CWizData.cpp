/*
 * Stores the texts and pictures of the steps in arrays that count from 0, while callers count from
 * 1. The range check comes before each access: step 6 uses element 5, step 7 touches nothing.
 */
#include "wizards/CWizData.h"

#include "common/Messages.h"

namespace ov {

void CWizData::SetBigMsg(int step, const QString& szMsg)
{
    if (inRange(step))
        m_bigMsg[step - 1] = szMsg;
}

void CWizData::SetLittleMsg(int step, int iMsg)
{
    if (inRange(step))
        m_littleMsg[step - 1] = iMsg;
}

void CWizData::SetBitmap(int step, const QString& szBitmap)
{
    if (inRange(step))
        m_bitmap[step - 1] = szBitmap;
}

QString CWizData::BigMsg(int step) const
{
    return inRange(step) ? m_bigMsg[step - 1] : QString();
}

QString CWizData::LittleMsg(int step) const
{
    // Number 0 means no text and also comes back for a step out of range, so LoadText sees only
    // positive numbers.
    const int number = LittleMsgNumber(step);
    return number > 0 ? ConvertEscapes(LoadText(number)) : QString();
}

int CWizData::LittleMsgNumber(int step) const
{
    return inRange(step) ? m_littleMsg[step - 1] : 0;
}

QString CWizData::BITMAP(int step) const
{
    return inRange(step) ? m_bitmap[step - 1] : QString();
}

} // namespace ov
