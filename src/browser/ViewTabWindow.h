#pragma once
// The inner tab strip shows a window of at most five consecutive tabs:
// first shown index F, last shown index L, shown count N. Moving the
// selection off either end scrolls the window; stepping left from the first
// tab wraps to the last, right from the last wraps to the first.

namespace ov {

class ViewTabWindow {
public:
    static constexpr int kMaxShown = 5;

    // A strip of count tabs, the window at its start.
    void reset(int count);
    int count() const { return m_count; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    int shown() const { return m_shown; }
    bool isShown(int index) const { return index >= m_first && index <= m_last; }

    // The window for a move of the selection from tab T to tab S, with V the
    // last tab there is. Returns true when the window moved.
    bool move(int from, int to);

private:
    int m_count = 0;
    int m_first = 0;
    int m_last = -1;
    int m_shown = 0;
};

} // namespace ov
