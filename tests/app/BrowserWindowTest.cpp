// The browser in the running program: where the keyboard is after a search
// from the fast-find box or the Find dialog and after the browser closes,
// and how the browser comes back at the next start (maximized, at its place,
// or shrunk to the workspace). The program starts and ends as it does for a
// user, twice in one process where a test needs the next start. Real key
// events go the window system's way (to the active window's focus widget),
// offscreen.

#include "app/Startup.h"
#include "app/frmMain.h"
#include "base/DateText.h"
#include "lists/ListWindows.h"
#include "browser/frmBrowser.h"
#include "browser/frmFind2.h"
#include "lists/frmLocList.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "support/WholeProgram.h"
#include "ui/MainWindowParts.h"
#include "ui/grid/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BrowserWindowTest : public ovtest::WholeProgramTest {
protected:
    BrowserWindowTest()
        : WholeProgramTest(QByteArray("[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n"
                                      "[Files]\r\nRootPath=/tmp\r\n"
                                      "[AppOptions]\r\nShowOpenItems=-1\r\nShowStatusBar=-1\r\n"
                                      "[Browser]\r\nWindowState=2\r\nCaption=Browser\r\n"))
    { }
    void SetUp() override
    {
        WholeProgramTest::SetUp();
        // The screen as the first run found it: the remembered places hold.
        const QSize screen = ov::screenSizePixels();
        ov::WriteIni(QStringLiteral("StartUP"), QStringLiteral("ResX"), QString::number(screen.width()));
        ov::WriteIni(QStringLiteral("StartUP"), QStringLiteral("ResY"), QString::number(screen.height()));
        ovtest::CabinetFile file;
        ASSERT_TRUE(ovtest::makeCabinetDatabase(data.path(), file));
        dbPath = file.path;
    }
    void TearDown() override
    {
        endProgram();
        WholeProgramTest::TearDown();
    }

    void startProgram()
    {
        int rc = -1;
        ov::StartupOptions startOptions;
        startOptions.singleInstance = false;
        if (!m_warnedOnce)
            prompts->expectWarnOnce(true); // the note about the sample database, once
        m_warnedOnce = true;
        ASSERT_TRUE(ov::StartUp(dbPath, startOptions, rc));
        ASSERT_NE(main(), nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main()));
        ASSERT_TRUE(ov::isDatabaseOpen());
        QApplication::setActiveWindow(main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
        QApplication::processEvents();
    }

    // Exit as the user's File > Exit does it, then the program's state as a
    // new process has it.
    void endProgram()
    {
        if (ov::mainWindow())
            ov::ShutDown();
        QApplication::processEvents();
        ov::ResetStartupState();
        QApplication::processEvents();
        if (ov::currentDatabase())
            ov::currentDatabase()->Close();
        ov::currentDatabase().reset();
        ov::CurrentDatabasePath().clear();
    }

    static ov::frmMain* main() { return ov::mainWindow(); }
    static QMdiArea* area() { return main()->mdiArea(); }
    static QMdiSubWindow* browserFrame()
    {
        ov::frmBrowser* b = ov::browserWindow();
        return b ? qobject_cast<QMdiSubWindow*>(b->parentWidget()) : nullptr;
    }
    static QWidget* browserRows() { return ov::browserWindow() ? ov::browserWindow()->Grid1->view() : nullptr; }

    // A key as the window system delivers it: to the focus widget of the
    // active window.
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* active = QApplication::activeWindow();
        ASSERT_NE(active, nullptr) << "no active window for the key";
        QTest::keyClick(active->windowHandle(), key, mods);
        QApplication::processEvents();
    }
    static void type(const QString& text)
    {
        for (QChar c : text) {
            QWidget* active = QApplication::activeWindow();
            ASSERT_NE(active, nullptr);
            QTest::keyClick(active->windowHandle(), c.toLatin1());
        }
        QApplication::processEvents();
    }
    static bool inFastFindBox()
    {
        QWidget* focus = QApplication::focusWidget();
        QComboBox* box = main()->cboFastFind();
        return focus && (focus == box || box->isAncestorOf(focus));
    }
    // The browser is the active child window with the keyboard on its rows.
    static bool browserHasTheKeys()
    {
        QMdiSubWindow* frame = browserFrame();
        return frame && area()->activeSubWindow() == frame && QApplication::activeWindow() == main()
               && QApplication::focusWidget() == browserRows();
    }
    static QString focusName()
    {
        QWidget* w = QApplication::focusWidget();
        if (!w)
            return QStringLiteral("nothing");
        QString name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            name += QLatin1Char(' ') + button->text();
        return name;
    }

    QString dbPath;
    bool m_warnedOnce = false;
};

// Enter in the fast-find box: the rows found have the keyboard, so the
// browser's letters and Ctrl+F4 work on the next key; when it closes, the
// keys go to the child below, else to the box.
TEST_F(BrowserWindowTest, AFastFindLeavesTheKeysWithTheRowsFound)
{
    startProgram();
    for (const char* closeBy : {"Alt+C", "Ctrl+F4"}) {
        press(Qt::Key_K, Qt::ControlModifier);
        ASSERT_TRUE(inFastFindBox()) << closeBy;
        type(QStringLiteral("lease"));
        press(Qt::Key_Return);
        ASSERT_NE(ov::browserWindow(), nullptr) << closeBy;
        EXPECT_EQ(ov::browserWindow()->viewTypeShown(), QStringLiteral("SEARCH RESULTS"));
        EXPECT_TRUE(QTest::qWaitFor([] { return browserHasTheKeys(); }, 1000))
            << closeBy << ": " << qPrintable(focusName());
        QTest::qWait(50); // whatever the search left to run afterwards
        EXPECT_TRUE(browserHasTheKeys()) << closeBy << ": " << qPrintable(focusName());
        // Maximizing and restoring hide the frame for a moment; the keys
        // stay with the rows.
        for (bool maximize : {false, true}) {
            if (maximize)
                browserFrame()->showMaximized();
            else
                browserFrame()->showNormal();
            QApplication::processEvents();
            EXPECT_TRUE(browserHasTheKeys())
                << closeBy << (maximize ? " maximized: " : " restored: ") << qPrintable(focusName());
        }
        if (QLatin1String(closeBy) == QLatin1String("Alt+C")) {
            press(Qt::Key_C, Qt::AltModifier);
        } else {
            prompts->expectWarnOnce(true); // the user's own close says the file stays open
            press(Qt::Key_F4, Qt::ControlModifier);
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return ov::browserWindow() == nullptr; }, 1000)) << closeBy;
        // No child window is left: typing goes to the fast-find box.
        EXPECT_TRUE(QTest::qWaitFor([] { return inFastFindBox(); }, 1000))
            << closeBy << ": " << qPrintable(focusName());
        type(QStringLiteral("x"));
        EXPECT_EQ(main()->cboFastFind()->currentText(), QStringLiteral("x")) << closeBy;
    }

    // Over the location list, the browser's close hands the keys to the
    // list's rows.
    ov::ShowLocationList();
    ASSERT_NE(ov::locationListWindow(), nullptr);
    press(Qt::Key_K, Qt::ControlModifier);
    type(QStringLiteral("warranty"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return browserHasTheKeys(); }, 1000)) << qPrintable(focusName());
    press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return ov::browserWindow() == nullptr; }, 1000));
    QAbstractItemView* listRows = ov::locationListWindow()->findChild<QAbstractItemView*>();
    ASSERT_NE(listRows, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([listRows] { return QApplication::focusWidget() == listRows; }, 1000))
        << qPrintable(focusName());
}

// The Find dialog stays open after its search and keeps the keyboard, so
// that the next key refines the search; the browser's rows have the keys as
// soon as the user goes to the main window, or closes the dialog.
TEST_F(BrowserWindowTest, AFindLeavesTheKeysWithTheDialogThenWithTheRowsFound)
{
    startProgram();
    for (const char* leaveBy : {"switch", "Esc"}) {
        press(Qt::Key_F, Qt::ControlModifier);
        ov::frmFind2* find = ov::findDialog();
        ASSERT_NE(find, nullptr) << leaveBy;
        ASSERT_TRUE(QTest::qWaitForWindowActive(find)) << leaveBy;
        EXPECT_EQ(QApplication::focusWidget(), find->txtTarget[0]);
        find->txtTarget[0]->clear();
        type(QStringLiteral("lease"));
        press(Qt::Key_Return); // the default button: Find
        ASSERT_NE(ov::browserWindow(), nullptr) << leaveBy;
        EXPECT_EQ(ov::browserWindow()->Grid1->rowCount(), 1);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeWindow(), find) << leaveBy;
        EXPECT_TRUE(find->isAncestorOf(QApplication::focusWidget())) << leaveBy << ": " << qPrintable(focusName());

        if (QLatin1String(leaveBy) == QLatin1String("switch")) {
            // What the window manager does when the user goes to the frame.
            QApplication::setActiveWindow(main());
            ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
        } else {
            press(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([] { return ov::findDialog() == nullptr; }, 1000));
            // The window manager activates the frame the dialog belonged to.
            QApplication::setActiveWindow(main());
        }
        EXPECT_TRUE(QTest::qWaitFor([] { return browserHasTheKeys(); }, 1000))
            << leaveBy << ": " << qPrintable(focusName());
        if (QLatin1String(leaveBy) == QLatin1String("switch"))
            prompts->expectWarnOnce(true); // the user's own close says the file stays open
        press(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(QTest::qWaitFor([] { return ov::browserWindow() == nullptr; }, 1000)) << leaveBy;
        if (ov::frmFind2* still = ov::findDialog())
            still->close();
        QApplication::processEvents();
    }
}

// The next start shows the browser as this run left it. The first start
// shows it maximized (the settings a new file holds).
TEST_F(BrowserWindowTest, TheBrowserComesBackAsItWasLeft)
{
    enum class Left { Maximized, Normal, TooLarge };
    const struct {
        Left left;
        const char* name;
    } table[] = {
        {Left::Maximized, "maximized"}, {Left::Normal, "normal"}, {Left::TooLarge, "larger than the workspace"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ov::WriteIni(QStringLiteral("Browser"), QStringLiteral("WindowState"), QStringLiteral("2"));
        for (const char* key : {"Top", "Left", "Width", "Height"})
            ov::WriteIni(QStringLiteral("Browser"), QLatin1String(key), QString());
        startProgram();
        ov::ShowBrowserForm();
        ASSERT_NE(browserFrame(), nullptr);
        QApplication::processEvents();
        EXPECT_TRUE(browserFrame()->isMaximized()) << "the first start";
        {
            // Restored, it shows a good part of the workspace, not the few
            // rows of its smallest size.
            const QSize room = area()->viewport()->size();
            browserFrame()->showNormal();
            QApplication::processEvents();
            EXPECT_GE(browserFrame()->width(), room.width() * 2 / 3);
            EXPECT_GE(browserFrame()->height(), room.height() * 2 / 3);
            browserFrame()->showMaximized();
            QApplication::processEvents();
        }

        // The user's doing: maximized, or a normal window at a place.
        const QRect normalPlace(40, 30, 600, 380);
        browserFrame()->showNormal();
        QApplication::processEvents();
        browserFrame()->setGeometry(normalPlace);
        QApplication::processEvents();
        if (row.left == Left::Maximized)
            browserFrame()->showMaximized();
        QApplication::processEvents();
        const QSize workspace = area()->viewport()->size();
        endProgram();
        EXPECT_EQ(ov::ReadIni(QStringLiteral("Zorder"), QStringLiteral("F1")), QStringLiteral("Browser"));
        if (row.left == Left::TooLarge) {
            // Remembered on a larger workspace than the next start has.
            ov::WriteIni(QStringLiteral("Browser"), QStringLiteral("Width"),
                         QString::number(ov::pixelsToTwipsX(workspace.width() * 2)));
            ov::WriteIni(QStringLiteral("Browser"), QStringLiteral("Height"),
                         QString::number(ov::pixelsToTwipsY(workspace.height() * 2)));
        }

        startProgram();
        QMdiSubWindow* frame = browserFrame();
        ASSERT_NE(frame, nullptr) << "the browser was not reopened";
        QApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([] { return browserHasTheKeys(); }, 1000)) << qPrintable(focusName());
        const QSize now = area()->viewport()->size();
        switch (row.left) {
        case Left::Maximized:
            EXPECT_TRUE(frame->isMaximized());
            EXPECT_EQ(frame->size(), now);
            // Restored, it has the size it had before it was maximized.
            frame->showNormal();
            QApplication::processEvents();
            EXPECT_EQ(frame->size(), normalPlace.size());
            EXPECT_TRUE(browserHasTheKeys()) << qPrintable(focusName());
            frame->showMaximized();
            QApplication::processEvents();
            EXPECT_TRUE(browserHasTheKeys()) << qPrintable(focusName());
            break;
        case Left::Normal:
            EXPECT_FALSE(frame->isMaximized());
            EXPECT_EQ(frame->geometry(), normalPlace);
            break;
        case Left::TooLarge:
            EXPECT_FALSE(frame->isMaximized());
            EXPECT_LE(frame->width(), now.width());
            EXPECT_LE(frame->height(), now.height());
            EXPECT_GE(frame->width(), now.width() - 2);
            EXPECT_GE(frame->height(), now.height() - 2);
            EXPECT_EQ(frame->pos(), QPoint(0, 0));
            break;
        }
        endProgram();
    }
}

} // namespace
