// The shown range of the inner tab strip.

#include "browser/ViewTabWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewTabWindow, SevenTabsScrollFiveAtATime)
{
    ov::ViewTabWindow w;
    w.reset(7);
    EXPECT_EQ(w.shown(), 5);
    EXPECT_EQ(w.first(), 0);
    EXPECT_EQ(w.last(), 4);
    struct Step {
        int from, to, first, last;
    };
    const Step steps[] = {
        {0, 3, 0, 4}, // inside the range
        {4, 5, 1, 5}, // one step right off the range
        {5, 6, 2, 6}, {6, 0, 0, 4}, // wraps forwards
        {0, 6, 2, 6}, // wraps backwards: the last five
        {2, 1, 1, 5}, // one step left off the range
        {1, 0, 0, 4},
    };
    for (const Step& s : steps) {
        w.move(s.from, s.to);
        EXPECT_EQ(w.first(), s.first) << s.from << "->" << s.to;
        EXPECT_EQ(w.last(), s.last) << s.from << "->" << s.to;
    }
}

TEST(ViewTabWindow, FewTabsNeverScroll)
{
    ov::ViewTabWindow w;
    w.reset(3);
    EXPECT_EQ(w.shown(), 3);
    EXPECT_FALSE(w.move(0, 2));
    EXPECT_FALSE(w.move(2, 0));
    EXPECT_EQ(w.first(), 0);
    EXPECT_EQ(w.last(), 2);
    w.reset(0);
    EXPECT_EQ(w.shown(), 0);
    EXPECT_FALSE(w.move(0, 0));
}

} // namespace
