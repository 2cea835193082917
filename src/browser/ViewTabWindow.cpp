/*
 * Keeps the range of visible tabs around the selection, with m_last equal to m_first + m_shown - 1
 * throughout; reset must set the count before move can scroll.
 */
#include "browser/ViewTabWindow.h"

#include <algorithm>

namespace ov {

void ViewTabWindow::reset(int count)
{
    m_count = std::max(0, count);
    m_shown = std::min(m_count, kMaxShown);
    m_first = 0;
    m_last = m_shown - 1;
}

bool ViewTabWindow::move(int from, int to)
{
    if (m_count == 0 || to < 0 || to >= m_count)
        return false;
    const int v = m_count - 1;
    const int n = m_shown;
    const int oldFirst = m_first;
    // With 8 tabs, 5 shown, 0 to 7 gives tabs 3 to 7; from 0 to 4, a step to 5 gives 1 to 5.
    if (from == 0 && to == v && v > 0) {
        // Wrapped backwards.
        m_first = to >= n ? to - n + 1 : 0;
        m_last = m_first + n - 1;
    } else if (from == m_first && to + 1 == from) {
        m_first = m_first - 1;
        m_last = m_first + n - 1;
    } else if (from == v && to == 0) {
        m_first = 0;
        m_last = n - 1;
    } else if (to > m_last) {
        m_first = to - n + 1;
        m_last = m_first + n - 1;
    } else if (to < m_first) {
        m_first = to;
        m_last = m_first + n - 1;
    }
    return m_first != oldFirst;
}

} // namespace ov
