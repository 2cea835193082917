// The date picker, driven with real keys and mouse clicks while it runs
// modally.

#include "ui/calendar/frmCalendar.h"
#include "ui/QtPrompter.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "support/TestEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the date picker through its modal loop with the clock pinned to 21 December 2026, so that
// the default day and the expected texts do not depend on the real date. ShowForm() blocks until
// the picker closes, so a test first queues an action with whenShown() and then opens the picker.
// The action runs inside the modal loop, sends keys or clicks to the day view or the buttons, and
// has to end by closing the picker, or the test would never return.
class CalendarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ov::setFixedNow(QDateTime(QDate(2026, 12, 21), QTime(9, 0)));
    }
    // The pinned time is not held by the fixture, so it is replaced with a null QDateTime here and
    // later tests do not inherit it.
    void TearDown() override { ov::setFixedNow(QDateTime()); }

    // Runs the action on the picker once it is shown modally.
    static void whenShown(std::function<void(ov::frmCalendar&)> action)
    {
        // Polls: the picker runs other events before its modal loop starts.
        auto* timer = new QTimer;
        timer->setInterval(5);
        // The action is copied into the lambda because the timer outlives this call. Locals that
        // the action itself captures by reference must live until ShowForm() returns.
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            // With no modal widget, or one of another type, the cast gives null and the timer
            // simply tries again 5 ms later.
            auto* picker = qobject_cast<ov::frmCalendar*>(QApplication::activeModalWidget());
            if (!picker || !picker->isVisible())
                return;
            // Stopped before the action runs, since the action handles events itself and another
            // tick could start it twice. The timer is inside its own signal here, so it is deleted
            // later rather than at once.
            timer->stop();
            timer->deleteLater();
            action(*picker);
        });
        timer->start();
    }
    // The calendar widget keeps its days in a child item view, and that view is what takes the
    // arrow keys, Enter and Esc.
    static QAbstractItemView* days(ov::frmCalendar& picker) { return picker.SSMonth1->findChild<QAbstractItemView*>(); }

    ovtest::TestProgramDir dir;
};

TEST_F(CalendarTest, CancelGivesNullOrTheStartingDateReformatted)
{
    // init goes into ShowForm(), expected is what Cancel must give back, and shown is the day
    // selected while the picker is open. "03/05/2026" opens on 5 March and comes back as "3/5/26".
    // A text that is no date opens on the pinned today and comes back unchanged.
    struct Case {
        QVariant init;
        QVariant expected;
        QDate shown;
    } cases[] = {
        {QVariant(), QVariant(), QDate(2026, 12, 21)},
        {QStringLiteral("03/05/2026"), QStringLiteral("3/5/26"), QDate(2026, 3, 5)},
        {QDate(1999, 7, 4), QStringLiteral("7/4/99"), QDate(1999, 7, 4)},
        {QStringLiteral("not a date"), QStringLiteral("not a date"), QDate(2026, 12, 21)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.init.toString().toStdString());
        ov::frmCalendar picker;
        QDate shown;
        whenShown([&shown](ov::frmCalendar& p) {
            shown = p.SSMonth1->selectedDate();
            QTest::mouseClick(p.btnCancel, Qt::LeftButton);
        });
        const QVariant result = picker.ShowForm(c.init);
        EXPECT_EQ(shown, c.shown);
        // A null QVariant and an empty string both give an empty toString(), so nullness is
        // compared separately.
        EXPECT_EQ(result.isNull(), c.expected.isNull());
        EXPECT_EQ(result.toString(), c.expected.toString());
        EXPECT_EQ(picker.tag(), QStringLiteral("CANCEL"));
    }
}

TEST_F(CalendarTest, KeysAndMouseChooseOrCancel)
{
    // Without a starting date the picker opens on 21 December 2026. Right therefore gives the
    // 22nd, and Down moves one week to the 28th. In the Esc case Left has already moved the day,
    // yet the result is still null.
    struct Case {
        const char* name;
        std::function<void(ov::frmCalendar&, QAbstractItemView*)> act;
        QVariant expected;
    } cases[] = {
        {"Right then Enter",
         [](ov::frmCalendar&, QAbstractItemView* v) {
             QTest::keyClick(v, Qt::Key_Right);
             QTest::keyClick(v, Qt::Key_Return);
         },
         QStringLiteral("12/22/26")},
        {"double-click on the day",
         [](ov::frmCalendar&, QAbstractItemView* v) {
             QTest::keyClick(v, Qt::Key_Down);
             // The cell is looked up after Down has moved the current index. visualRect() is in
             // viewport coordinates, which is why the double-click goes to the viewport and not to
             // the view.
             const QPoint day = v->visualRect(v->currentIndex()).center();
             QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, day);
         },
         QStringLiteral("12/28/26")},
        {"OK button", [](ov::frmCalendar& p, QAbstractItemView*) { QTest::mouseClick(p.btnOK, Qt::LeftButton); },
         QStringLiteral("12/21/26")},
        {"Esc",
         [](ov::frmCalendar&, QAbstractItemView* v) {
             QTest::keyClick(v, Qt::Key_Left);
             QTest::keyClick(v, Qt::Key_Escape);
         },
         QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ov::frmCalendar picker;
        whenShown([&c](ov::frmCalendar& p) {
            QAbstractItemView* v = days(p);
            ASSERT_NE(v, nullptr);
            v->setFocus();
            c.act(p, v);
        });
        const QVariant result = picker.ShowForm();
        EXPECT_EQ(result.isNull(), c.expected.isNull());
        EXPECT_EQ(result.toString(), c.expected.toString());
        EXPECT_FALSE(picker.isVisible());
    }
}

TEST_F(CalendarTest, InstalledAsThePrompterDatePicker)
{
    ov::QtPrompter qt;
    ov::installCalendarDatePicker(qt);
    whenShown([](ov::frmCalendar& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Select a date"));
        // One day after 31 January crosses into the next month. Key_Enter is the keypad key, while
        // the test above presses Key_Return.
        QTest::keyClick(days(p), Qt::Key_Right);
        QTest::keyClick(days(p), Qt::Key_Enter);
    });
    EXPECT_EQ(qt.date(QStringLiteral("1/31/26")).toString(), QStringLiteral("2/1/26"));
}

TEST_F(CalendarTest, F1OpensThePickersHelpTopic)
{
    int topic = 0;
    ov::setHelpHandlers([&topic](int, int context) { topic = context; }, {});
    ov::frmCalendar picker;
    EXPECT_EQ(picker.property("helpContext").toInt(), 56);
    whenShown([](ov::frmCalendar& p) {
        // F1 has to leave the picker open, because the Esc that follows is what closes it and lets
        // ShowForm() return.
        QTest::keyClick(days(p), Qt::Key_F1);
        QTest::keyClick(days(p), Qt::Key_Escape);
    });
    picker.ShowForm();
    EXPECT_EQ(topic, 56);
    // The handler holds a reference to the local topic, so it is removed before the test ends.
    ov::setHelpHandlers({}, {});
}

TEST_F(CalendarTest, TheButtonsSitUnderTheCalendarAtEverySizeAndFont)
{
    // The font belongs to the whole application. It is kept here and put back at the end so that
    // later tests see the usual one.
    const QFont normal = QApplication::font();
    for (qreal points : {9.0, 18.0}) {
        SCOPED_TRACE(points);
        QFont f = normal;
        f.setPointSizeF(points);
        QApplication::setFont(f);
        // Built after the font is set, so its minimum size and layout are worked out for that
        // font.
        ov::frmCalendar picker;
        // The minimum size is the tightest case. The larger one checks that the extra room does
        // not pull the parts over each other.
        for (QSize size : {picker.minimumSize(), picker.minimumSize() + QSize(200, 150)}) {
            picker.resize(size);
            const QRect ok = picker.btnOK->geometry();
            const QRect cancel = picker.btnCancel->geometry();
            const QRect calendar = picker.SSMonth1->geometry();
            EXPECT_TRUE(picker.rect().contains(ok));
            EXPECT_TRUE(picker.rect().contains(cancel));
            EXPECT_TRUE(picker.rect().contains(calendar));
            // QRect::bottom() is the last pixel row inside the rectangle, so a strict comparison
            // is enough to rule out an overlap.
            EXPECT_LT(calendar.bottom(), ok.top());
            EXPECT_FALSE(ok.intersects(cancel));
            EXPECT_EQ(ok.top(), cancel.top());
            EXPECT_GE(calendar.height(), picker.SSMonth1->minimumSizeHint().height());
            EXPECT_GE(ok.width(), picker.btnOK->sizeHint().width());
        }
    }
    QApplication::setFont(normal);
}

} // namespace
