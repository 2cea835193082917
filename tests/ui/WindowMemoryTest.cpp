/*
 * Checks how windows keep their place, size, state and stacking order in the INI file from one run
 * to the next. Saving writes a section named after the caption, or after a name passed in, with
 * measures in twips; restoring reads it back and fits the window into its area.
 * CheckScreenResolution compares the stored screen size with the present one, clears outdated
 * places and sets a global flag, which makes RestoreWindowPosition centre top-level windows and
 * leave MDI children alone. The tests share that flag and the INI path through global state, so
 * the fixture sets both anew around each test.
 */
#include "common/SettingsTestSupport.h"

#include "common/Hourglass.h"
#include "common/Messages.h"
#include "ui/OpenWindows.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "ui/WindowMemory.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace ov;
using ovtest::writeBytes;

namespace {

class WindowMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setIniFilePath(d.ini());
        // The flag is global, and a test that left it set would make later restores centre their
        // windows.
        setResolutionChanged(false);
    }
    void TearDown() override
    {
        // Takes the fixture's file out of use while its directory still exists.
        setIniFilePath(QString());
        setResolutionChanged(false);
    }
    QString ini(const QString& section, const char* key) { return ReadIni(section, key); }
    // Gives the measure as the text stored in the file, so the expectations hold for whatever
    // number of twips the screen has to a pixel.
    static QString twipsX(int px) { return formatSingle(pixelsToTwipsX(px)); }
    static QString twipsY(int px) { return formatSingle(pixelsToTwipsY(px)); }

    ovtest::IniDir d;
    ovtest::RecordingPrompter prompts;
};

// Saves its size from every resize event, as the windows do.
class SelfSavingWindow : public QWidget {
public:
    // Lets a test prove that resize events really arrived, without which it would show nothing
    // about saving from them.
    int resizes = 0;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        ++resizes;
        SaveWindowSize(this);
        QWidget::resizeEvent(e);
    }
};

// Works out the corner that centres a size in an area, in whole pixels: 300x200 in an 800x600 area
// at 0,0 gives 250,200.
QPoint centredOn(const QRect& area, const QSize& size)
{
    return {area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2};
}

// The sections whose places must go when the screen changes size. A window added to the clearing
// has to be added here as well.
const char* const kClearedSections[] = {"MainWindow",     "Location List", "Browser",         "Find",
                                        "Orvane Options", "Category List", "Location Wizard", "Edit Category"};

} // namespace

TEST_F(WindowMemoryTest, ScreenSizeChangeClearsTheEightSections)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // A size that has to differ from the screen of the test run, or no change would be noticed.
    QByteArray file = "[StartUP]\nResX=640\nResY=480\n";
    for (const char* s : kClearedSections)
        file +=
            QByteArray("[") + s + "]\nCaption=" + s + "\nTop=100\nLeft=200\nHeight=3000\nWidth=4000\nWindowState=0\n";
    file += "[Transfers]\nCaption=Transfers\nTop=100\nLeft=200\nHeight=3000\nWidth=4000\nWindowState=0\n";
    writeBytes(d.ini(), file);

    CheckScreenResolution();
    EXPECT_TRUE(resolutionChanged());
    EXPECT_EQ(ini("StartUp", "ResX"), QString::number(screen.width()));
    EXPECT_EQ(ini("StartUp", "ResY"), QString::number(screen.height()));
    for (const char* s : kClearedSections) {
        for (const char* key : {"Top", "Left", "Height", "Width", "WindowState"})
            EXPECT_EQ(ini(s, key), "") << s << " / " << key;
        // The caption outlives the clearing; the five keys for place, size and state are what
        // goes.
        EXPECT_EQ(ini(s, "Caption"), s);
    }
    EXPECT_EQ(ini("Transfers", "Top"), "100"); // not one of the eight
    EXPECT_TRUE(prompts.texts.isEmpty()); // the debug message needs DebugFlag

    // The next run finds the same screen: nothing changes.
    WriteIni("MainWindow", "Top", "555");
    CheckScreenResolution();
    // The first call stored the present size, so the second finds it equal. It also takes the flag
    // back to false, so the flag speaks for the latest check alone.
    EXPECT_FALSE(resolutionChanged());
    EXPECT_EQ(ini("MainWindow", "Top"), "555");

    // Only a stored size that equals the screen counts as unchanged.
    for (const QString& x : {QStringLiteral("abc"), QString(), QString::number(screen.width() + 1)}) {
        WriteIni("StartUp", "ResX", x);
        CheckScreenResolution();
        EXPECT_TRUE(resolutionChanged()) << qPrintable(x);
        EXPECT_EQ(ini("MainWindow", "Top"), "") << qPrintable(x);
        // Puts a place back for the next round to clear; otherwise Top would already be empty and
        // the check would prove nothing.
        WriteIni("MainWindow", "Top", "555");
    }
}

TEST_F(WindowMemoryTest, DebugFlagShowsTheClearingMessage)
{
    // No screen is one pixel wide and high, so the clearing is certain to happen.
    writeBytes(d.ini(), "[AppOptions]\nDebugFlag=-1\n[StartUp]\nResX=1\nResY=1\n");
    CheckScreenResolution();
    ASSERT_EQ(prompts.texts.size(), 1);
    EXPECT_EQ(prompts.texts[0], "Clearing all the Window Size info in the INI file");
}

TEST_F(WindowMemoryTest, SavedPlaceAndSizeComeBackInTwips)
{
    {
        // This window is gone before the other is made, so what the second one gets can come from
        // the file alone.
        QWidget w;
        w.setWindowTitle("User Preferences");
        w.setGeometry(120, 60, 400, 300);
        w.move(120, 60);
        SaveWindowSize(&w);
        SaveWindowPosition(&w);
    }
    EXPECT_EQ(ini("User Preferences", "Caption"), "User Preferences");
    // With 15 twips to a pixel, for example, 400 pixels would be stored as 6000.
    EXPECT_EQ(ini("User Preferences", "Width"), twipsX(400));
    EXPECT_EQ(ini("User Preferences", "Height"), twipsY(300));
    EXPECT_EQ(ini("User Preferences", "Left"), twipsX(120));
    EXPECT_EQ(ini("User Preferences", "Top"), twipsY(60));
    EXPECT_EQ(ini("User Preferences", "WindowState"), "0");

    QWidget again;
    again.setWindowTitle("User Preferences");
    // A size unlike the stored one, so the restore has something to change.
    again.resize(50, 50);
    RestoreWindowPosition(&again);
    RestoreWindowSize(&again);
    EXPECT_EQ(again.pos(), QPoint(120, 60));
    EXPECT_EQ(again.size(), QSize(400, 300));

    // A fixed section name wins over the caption.
    again.setWindowTitle("Orvane - Orvdesk.ovd");
    // The section is now MainWindow, while its Caption key still gets the window's real title.
    SaveWindowPosition(&again, "MainWindow");
    EXPECT_EQ(ini("MainWindow", "Caption"), "Orvane - Orvdesk.ovd");
    EXPECT_EQ(ini("MainWindow", "Left"), twipsX(120));
}

// Saved on a larger screen or by hand: the window comes back inside the work
// area, caption and close box on the screen; an MDI child inside its area.
TEST_F(WindowMemoryTest, ARestoredWindowNeverComesBackLargerThanItsArea)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Place and size are both out of bounds. In an 800x600 work area at 0,0 this gives left 759
    // and top 589, with a size of 1100x800, so shrinking alone or moving alone would not bring the
    // window inside.
    const QByteArray tooBig = "Caption=Preferences\nWindowState=0\nTop=" + twipsY(work.bottom() - 10).toLatin1()
                              + "\nLeft=" + twipsX(work.right() - 40).toLatin1()
                              + "\nWidth=" + twipsX(work.width() + 300).toLatin1()
                              + "\nHeight=" + twipsY(work.height() + 200).toLatin1() + "\n";
    writeBytes(d.ini(), "[Preferences]\n" + tooBig + "[Browser]\n" + tooBig);
    QWidget w;
    w.setWindowTitle("Preferences");
    w.resize(300, 200);
    RestoreWindowPosition(&w);
    RestoreWindowSize(&w);
    w.show();
    // The frame's size is known once the window system has shown the window, and the check is
    // about the frame, not just the contents.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(work.contains(w.frameGeometry())) << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
                                                  << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    EXPECT_GT(w.width(), 300); // as large as it can be

    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(600, 400);
    main.show();
    // The MDI area gets its final size when the main window is shown and laid out, and the child
    // is measured against it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    auto* browser = new QWidget;
    browser->setWindowTitle("Browser");
    // addSubWindow wraps the widget in a sub-window. The restore is called with the widget, but
    // the sub-window is what gets placed.
    QMdiSubWindow* sub = area->addSubWindow(browser);
    sub->show();
    RestoreWindowPosition(browser);
    RestoreWindowSize(browser);
    // A sub-window's geometry counts from the corner of the viewport, so the area starts at 0,0.
    const QRect inside(QPoint(0, 0), area->viewport()->size());
    EXPECT_TRUE(inside.contains(sub->geometry()))
        << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height();
}

TEST_F(WindowMemoryTest, FractionalAndBadValues)
{
    // Mixes fractions, text and an empty value to show that each key is judged by itself: a bad
    // Top does not stop Left from being used.
    writeBytes(d.ini(), "[Find]\nCaption=Find\nTop=abc\nLeft=1507.4\nWidth=\nHeight=4500.6\nWindowState=x\n");
    QWidget w;
    w.setWindowTitle("Find");
    w.setGeometry(10, 20, 200, 100);
    w.move(10, 20);
    RestoreWindowPosition(&w);
    RestoreWindowSize(&w);
    // Rounding happens twice, first to whole twips and then to pixels. With 15 twips to a pixel,
    // 1507.4 becomes 1507 and then 100 pixels; 4500.6 becomes 4501 and then 300.
    const int left = int(std::lround(1507.0 / twipsPerPixelX()));
    const int height = int(std::lround(4501.0 / twipsPerPixelY()));
    EXPECT_EQ(w.pos(), QPoint(left, 20)); // Top not numeric: kept
    EXPECT_EQ(w.size(), QSize(200, height)); // Width empty: kept
    // A state that is no number counts as normal.
    EXPECT_EQ(w.windowState(), Qt::WindowNoState);
}

TEST_F(WindowMemoryTest, NeverSavedOrScreenChangedCentresTopLevelWindows)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Not shown yet, the window has no frame: room is left for the caption
    // and borders the window system adds.
    const auto framed = [](const QWidget& window) { return window.size() + QSize(8, captionHeightPixels() + 8); };
    QWidget w;
    w.setWindowTitle("Edit Category");
    w.setGeometry(0, 0, 300, 200);
    RestoreWindowPosition(&w); // no Caption: never saved
    EXPECT_EQ(w.frameGeometry().topLeft(), centredOn(screen, framed(w)));

    writeBytes(d.ini(), "[Edit Category]\nCaption=Edit Category\nTop=0\nLeft=0\n");
    w.move(5, 5);
    // The file now holds a valid place, 0,0, but with the flag set it must not be used.
    setResolutionChanged(true);
    RestoreWindowPosition(&w);
    EXPECT_EQ(w.frameGeometry().topLeft(), centredOn(screen, framed(w)));

    // Laid out by its layout only when shown: centred with that size.
    QDialog dialog;
    dialog.setWindowTitle("Edit Category");
    auto* box = new QWidget(&dialog);
    box->setMinimumSize(420, 260);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    // The dialog has not been shown, so its layout has not sized it yet. The restore has to settle
    // the size first, or it would centre the dialog with the wrong one.
    RestoreWindowPosition(&dialog);
    EXPECT_GE(dialog.width(), 420);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), centredOn(screen, framed(dialog)));
    setResolutionChanged(false);
    // The same section as before: with the flag off, the stored 0,0 counts again.
    RestoreWindowPosition(&w);
    EXPECT_EQ(w.pos(), QPoint(0, 0));
}

TEST_F(WindowMemoryTest, MdiChildStaysPutAfterScreenChange)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    auto* browser = new QWidget;
    browser->setWindowTitle("Browser");
    QMdiSubWindow* sub = area->addSubWindow(browser);
    sub->setGeometry(30, 40, 300, 200);
    sub->show();

    SaveWindowPosition(browser); // the sub-window carries the place
    EXPECT_EQ(ini("Browser", "Left"), twipsX(30));
    EXPECT_EQ(ini("Browser", "Top"), twipsY(40));

    // Moved away from the saved 30,40 so that the two outcomes can be told apart: staying at 70,80
    // with the flag set, going back to 30,40 without it.
    sub->move(70, 80);
    setResolutionChanged(true);
    RestoreWindowPosition(browser);
    // Unlike a top-level window, the child is not centred.
    EXPECT_EQ(sub->pos(), QPoint(70, 80));
    setResolutionChanged(false);
    RestoreWindowPosition(browser);
    EXPECT_EQ(sub->pos(), QPoint(30, 40));
}

// A child window shown maximized for the first time would otherwise be
// restored to the size it had before it was ever shown.
TEST_F(WindowMemoryTest, AMaximizedMdiChildComesBackOverItsRememberedNormalPlace)
{
    QMainWindow main;
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(800, 600);
    main.show();
    const QString section =
        QStringLiteral("[Browser]\nCaption=Browser\nWindowState=2\nTop=%1\nLeft=%2\nWidth=%3\nHeight=%4\n")
            .arg(twipsY(40), twipsX(30), twipsX(360), twipsY(220));
    // Written once the main window is up, with state 2, maximized, next to the normal place that
    // must not be lost.
    writeBytes(d.ini(), section.toLatin1());
    auto* browser = new QWidget;
    browser->setWindowTitle("Browser");
    QMdiSubWindow* sub = area->addSubWindow(browser);
    // Both restores come before the first show, so the normal place and the maximized state have
    // to be waiting when the sub-window appears.
    RestoreWindowPosition(browser);
    RestoreWindowSize(browser);
    sub->show();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->size(), area->viewport()->size());
    sub->showNormal();
    // Leaving the maximized state must lead to the remembered rectangle, in pixels again.
    EXPECT_EQ(sub->geometry(), QRect(30, 40, 360, 220));
}

TEST_F(WindowMemoryTest, StoredStatesAreAppliedAndStopTheRest)
{
    // State 2 stands for maximized, and the four measures beside it are there to be ignored.
    writeBytes(d.ini(), "[Browser]\nCaption=Browser\nWindowState=2\nTop=1500\nLeft=1500\nWidth=1500\nHeight=1500\n");
    QWidget w;
    w.setWindowTitle("Browser");
    w.setGeometry(10, 10, 200, 200);
    RestoreWindowPosition(&w);
    RestoreWindowSize(&w);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // For a top-level window the stored state ends the restore, so the normal size is still the
    // 200x200 from before; an MDI child gets its stored normal place as well.
    EXPECT_EQ(w.normalGeometry().size(), QSize(200, 200));

    // A maximized window remembers only its state.
    WriteIni("Browser", "Width", "9");
    // The 9 written above serves as a marker: if saving touched Width, it would be replaced by a
    // real measure.
    SaveWindowSize(&w);
    SaveWindowPosition(&w);
    EXPECT_EQ(ini("Browser", "WindowState"), "2");
    EXPECT_EQ(ini("Browser", "Width"), "9");
    EXPECT_EQ(ini("Browser", "Top"), "1500");

    // A window that is not normal is not moved.
    w.setWindowState(Qt::WindowMinimized);
    WriteIni("Browser", "WindowState", "0");
    RestoreWindowPosition(&w);
    // The stored state is 0, normal, yet the minimized window is neither moved nor opened by the
    // restore of its position.
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    SaveWindowSize(&w);
    // Minimized is stored as 1, beside 0 for normal and 2 for maximized.
    EXPECT_EQ(ini("Browser", "WindowState"), "1");
}

TEST_F(WindowMemoryTest, ResizeEventsDuringRestoreDoNotWriteHalfSizes)
{
    SelfSavingWindow w;
    w.setWindowTitle("Location List");
    w.resize(200, 100);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Written after the window is up, because the resize events of showing it save its own 200x100
    // and would overwrite these values.
    writeBytes(d.ini(), "[Location List]\nCaption=Location List\nWindowState=0\nWidth=" + twipsX(500).toLatin1()
                            + "\nHeight=" + twipsY(350).toLatin1() + "\n");
    const int before = w.resizes;
    RestoreWindowSize(&w);
    // Delivers resize events that are still waiting, so that a late one also counts for the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_GT(w.resizes, before);
    // Had a resize event in the middle of the restore saved the size, the file could hold the new
    // width with the old height, and the window would end at neither size.
    EXPECT_EQ(w.size(), QSize(500, 350));
    // Outside the restore, resizing saves again.
    w.resize(420, 330);
    QCoreApplication::processEvents();
    EXPECT_EQ(ini("Location List", "Width"), twipsX(420));
    EXPECT_EQ(ini("Location List", "Height"), twipsY(330));
}

TEST_F(WindowMemoryTest, FixedDialogsKeepTheirSize)
{
    writeBytes(d.ini(), "[Location Wizard]\nCaption=Location Wizard\nWidth=9000\nHeight=9000\nWindowState=0\n");
    QDialog dlg;
    dlg.setWindowTitle("Location Wizard");
    dlg.setFixedSize(320, 240);
    RestoreWindowSize(&dlg);
    // The stored 9000 is passed over because the dialog's size is fixed.
    EXPECT_EQ(dlg.size(), QSize(320, 240));
    WriteIni("Location Wizard", "WindowState", "2");
    SaveWindowSize(&dlg);
    // Saving a fixed dialog leaves the stored measures as they are but does write the state, so
    // the 2 set above becomes 0.
    EXPECT_EQ(ini("Location Wizard", "Width"), "9000");
    EXPECT_EQ(ini("Location Wizard", "WindowState"), "0");
}

TEST_F(WindowMemoryTest, CenterOnScreenLeavesMaximizedAndRestoresMinimized)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget w;
    w.setGeometry(1, 1, 200, 100);
    w.setWindowState(Qt::WindowMaximized);
    CenterOnScreen(&w);
    EXPECT_EQ(w.windowState(), Qt::WindowMaximized);

    QWidget m;
    m.setGeometry(1, 1, 200, 100);
    m.setWindowState(Qt::WindowMinimized);
    CenterOnScreen(&m);
    // Centring brings a minimized window back to normal first; a maximized one keeps its state.
    EXPECT_EQ(m.windowState(), Qt::WindowNoState);
    // Here the frame's own size is used, without the allowance for a caption that
    // RestoreWindowPosition makes for windows not shown yet.
    EXPECT_EQ(m.frameGeometry().topLeft(), centredOn(screen, m.frameGeometry().size()));
}

namespace {

// The main window of a run: an MDI area whose children come from the registry.
struct Desk {
    QMainWindow main;
    // The main window takes ownership in the constructor, so the area is not deleted here.
    QMdiArea* area = new QMdiArea;
    // The order of loads, shows and the hiding of the splash, as the callbacks note it down.
    QStringList calls;

    Desk()
    {
        main.setCentralWidget(area);
        main.resize(800, 600);
        main.show();
    }
    QMdiSubWindow* open(const QString& caption)
    {
        auto* w = new QWidget;
        w->setWindowTitle(caption);
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->show();
        // Makes the new child the active one, so the window opened last is on top.
        area->setActiveSubWindow(sub);
        return sub;
    }
    // Builds the registry that RestoreOpenWindows works from: a caption, how to show the window
    // and, where needed, how to load it first. The callbacks hold a pointer to this Desk, so the
    // list must not be used after it is gone.
    RestorableWindows windows()
    {
        RestorableWindows list;
        for (const QString& c : {QStringLiteral("Location List"), QStringLiteral("Category List"),
                                 QStringLiteral("Transfers"), QStringLiteral("Browser")})
            list.push_back({c,
                            [this, c] {
                                calls << "show " + c;
                                open(c);
                            },
                            [this, c] { calls << "load " + c; }});
        list.push_back({"Find", [this] { calls << "show Find"; }}); // nothing to load first
        return list;
    }
    // A test's splash hook may refer to its Desk, so the hooks go when the Desk does.
    ~Desk() { setSplashHooks({}, {}); }
};

} // namespace

TEST_F(WindowMemoryTest, OpenWindowsComeBackInTheirStackingOrder)
{
    // Left over from a run with more windows: saving three must also empty F4 and F5, or the next
    // start would find names that are out of date.
    writeBytes(d.ini(), "[Zorder]\nF4=Stale\nF5=Stale\n");
    {
        Desk desk;
        desk.open("Location List");
        desk.open("Transfers");
        desk.open("Browser"); // active, so on top
        SaveWindowZOrder(&desk.main);
    }
    // F1 is the topmost window, and higher numbers lie further down.
    EXPECT_EQ(ini("Zorder", "F1"), "Browser");
    EXPECT_EQ(ini("Zorder", "F2"), "Transfers");
    EXPECT_EQ(ini("Zorder", "F3"), "Location List");
    EXPECT_EQ(ini("Zorder", "F4"), "");
    EXPECT_EQ(ini("Zorder", "F5"), "");

    // A name the registry does not know; it must be passed over without stopping the others.
    WriteIni("Zorder", "F4", "Not a window");
    Desk next;
    setSplashHooks(
        [&next] {
            next.calls << "hide splash";
            return true;
        },
        {});
    // Compared again after the restore: every hourglass put up on the way has to be taken down.
    const int depth = HourglassStack().depth();
    RestoreOpenWindows(next.windows());
    // The keys are worked from the highest number down, F3 to F1. All loads come first, then the
    // splash is hidden, then the windows are shown from the bottom up, so Browser, shown last,
    // ends on top and active.
    EXPECT_EQ(next.calls, (QStringList{"load Location List", "load Transfers", "load Browser", "hide splash",
                                       "show Location List", "show Transfers", "show Browser"}));
    ASSERT_NE(next.area->activeSubWindow(), nullptr);
    EXPECT_EQ(next.area->activeSubWindow()->widget()->windowTitle(), "Browser");
    EXPECT_EQ(HourglassStack().depth(), depth);
    // The status text must be back at message 9001 when the restore is done.
    EXPECT_EQ(StatusText(), LoadText(9001));
}

TEST_F(WindowMemoryTest, ZOrderWithoutChildrenOnlyEmptiesTheKeys)
{
    writeBytes(d.ini(), "[Zorder]\nF1=Browser\nF2=Find\n");
    Desk desk;
    // There are no children to write, but the old names must still go, or the next start would
    // open Browser and Find.
    SaveWindowZOrder(&desk.main);
    EXPECT_EQ(ini("Zorder", "F1"), "");
    EXPECT_EQ(ini("Zorder", "F2"), "");
    SaveWindowZOrder(nullptr); // no main window: no harm
}
