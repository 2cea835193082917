// The busy indicator: pointer and status panel saved and restored in turn.

#include "common/Hourglass.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace ov;

namespace {

class HourglassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook captures the fixture, so TearDown has to remove it before the object goes away.
        setStatusTextHook([this](const QString& t) {
            panel = t;
            ++repaints;
        });
        // The stack is shared between tests. Clearing also blanks the panel, so Ready has to be
        // set afterwards to be the text that the first Push saves.
        HourglassStack().Clear();
        ShowStatusText(QStringLiteral("Ready"));
    }
    void TearDown() override
    {
        HourglassStack().Clear();
        setStatusTextHook({});
    }
    static Qt::CursorShape overrideShape()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? c->shape() : Qt::BitmapCursor; // BitmapCursor: no override
    }
    QString panel;
    int repaints = 0;
};

} // namespace

TEST_F(HourglassTest, TwoPushesAndThreePops)
{
    clsWaiter& w = HourglassStack();
    w.Push(kHourglassPointer, QStringLiteral("Opening database..."));
    EXPECT_EQ(panel, QStringLiteral("Opening database..."));
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    // A push without a message still takes a slot and saves the panel text, so it needs its own
    // Pop.
    w.Push(kArrowHourglassPointer); // no message: the panel stays
    EXPECT_EQ(panel, QStringLiteral("Opening database..."));
    EXPECT_EQ(overrideShape(), Qt::BusyCursor);
    EXPECT_EQ(w.depth(), 2);

    w.Pop();
    EXPECT_EQ(overrideShape(), Qt::WaitCursor);
    EXPECT_EQ(panel, QStringLiteral("Opening database..."));
    w.Pop();
    EXPECT_EQ(w.currentPointer(), kDefaultPointer);
    EXPECT_EQ(overrideShape(), Qt::BitmapCursor);
    EXPECT_EQ(panel, QStringLiteral("Ready"));
    w.Pop(); // one too many: reset
    EXPECT_EQ(w.depth(), 0);
    EXPECT_EQ(w.currentPointer(), kDefaultPointer);
    EXPECT_EQ(overrideShape(), Qt::BitmapCursor);
    // A surplus Pop leaves the panel empty and does not bring Ready back. Clear, in the next test,
    // leaves a single space instead.
    EXPECT_EQ(panel, QString());
}

TEST_F(HourglassTest, ClearEmptiesTheStackAndBlanksThePanel)
{
    clsWaiter& w = HourglassStack();
    w.Push(kHourglassPointer, 9002);
    EXPECT_EQ(panel, LoadText(9002));
    w.Push(kHourglassPointer, QStringLiteral("Sorting"));
    w.Clear();
    EXPECT_EQ(w.depth(), 0);
    EXPECT_EQ(panel, QStringLiteral(" "));
    EXPECT_EQ(overrideShape(), Qt::BitmapCursor);
    // Another user of the override cursor is left alone.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    // The pair has to remove only the override it added itself, leaving the cross on top; the
    // restore at the end takes the cross away for later tests.
    w.Push();
    w.Pop();
    EXPECT_EQ(overrideShape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
}

TEST_F(HourglassTest, NestingStaysBalancedUpToTheSlots)
{
    clsWaiter& w = HourglassStack();
    // Each message is its own index, so every Pop can be checked. With three slots the pushes show
    // 0, 1, 2, the loop of pops shows 1 and 0, and the last Pop brings back Ready.
    for (int i = 0; i < clsWaiter::kSlots; ++i)
        w.Push(kHourglassPointer, QString::number(i));
    EXPECT_EQ(w.depth(), clsWaiter::kSlots);
    for (int i = clsWaiter::kSlots - 1; i > 0; --i) {
        w.Pop();
        EXPECT_EQ(panel, QString::number(i - 1));
    }
    w.Pop();
    EXPECT_EQ(panel, QStringLiteral("Ready"));
    EXPECT_EQ(overrideShape(), Qt::BitmapCursor);
}
