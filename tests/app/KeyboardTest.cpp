// The main window by keyboard alone: the active child window's own letters,
// the menu bar by Alt and F10, where the focus goes when a menu, dialog or
// window closes, and F6 and Ctrl+K to the fast-find box; and the Find dialog
// under a modal window. Real key events go the window system's way (shortcut
// override, shortcut map, focus widget), offscreen.

#include "app/MainMenus.h"
#include "app/Toolbar.h"
#include "app/frmMain.h"
#include "common/Settings.h"
#include "support/ModalDriver.h"
#include "support/TestEnvironment.h"
#include "app/dlgPreferences.h"
#include "ui/MainWindowParts.h"
#include "ui/WindowRoutines.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QPointer>

namespace {

const QByteArray kIni = "[StartUp]\r\nFirstTime=2026-01-01 10:00:00\r\n[Files]\r\nRootPath=/tmp\r\n"
                        "[AppOptions]\r\nSkipOpenRepair=-1\r\nShowToolTips=0\r\nShowStatusBar=-1\r\n";

// A child window with the browser's buttons and an edit box, counting clicks.
class ButtonWindow : public QWidget {
public:
    explicit ButtonWindow(const QStringList& captions)
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        for (const QString& caption : captions) {
            auto* b = new QPushButton(caption, this);
            b->setFocusPolicy(Qt::TabFocus);
            layout->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, this, [this, caption] { clicks << caption; });
            buttons << b;
        }
    }
    QLineEdit* edit;
    QList<QPushButton*> buttons;
    QStringList clicks;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<ovtest::TestProgramDir>(kIni);
        ov::options() = ov::Options();
        ov::LoadOptions();
        m_window = std::make_unique<ov::frmMain>();
        m_window->SetMenusDatabaseOpen();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        m_window->closeFromCode();
        m_window.reset();
        m_dir.reset();
        ov::options() = ov::Options();
    }

    ButtonWindow* openChild(const QStringList& captions)
    {
        auto* child = new ButtonWindow(captions);
        child->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = m_window->mdiArea()->addSubWindow(child);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        m_window->mdiArea()->setActiveSubWindow(sub);
        child->edit->setFocus();
        QApplication::processEvents();
        return child;
    }

    // A key as the window system delivers it: to the focus widget of the
    // active window, after the shortcut override.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWindow* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                            : m_window->windowHandle();
        QTest::keyClick(target, key, mods);
        QApplication::processEvents();
    }

    void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(m_window->windowHandle(), Qt::Key(c.toUpper().unicode()), Qt::NoModifier);
        QApplication::processEvents();
    }

    bool inFastFindBox() const
    {
        QWidget* focus = QApplication::focusWidget();
        QComboBox* box = m_window->cboFastFind();
        return focus && (focus == box || box->isAncestorOf(focus));
    }

    QMenu* openMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    std::unique_ptr<ovtest::TestProgramDir> m_dir;
    std::unique_ptr<ov::frmMain> m_window;
};

const QStringList kBrowserButtons{QStringLiteral("&New"),  QStringLiteral("&Edit"),  QStringLiteral("T&ransfer"),
                                  QStringLiteral("&Toss"), QStringLiteral("&Print"), QStringLiteral("&Close")};

// Each of these letters is also a title of the menu bar, shown (Edit,
// Reports) or hidden with its list window (Transfers, Categories).
TEST_F(KeyboardTest, TheActiveChildsLettersPressItsButtonsOnTheFirstPress)
{
    ButtonWindow* child = openChild(kBrowserButtons);
    const struct {
        Qt::Key key;
        const char* pressed;
    } table[] = {
        {Qt::Key_E, "&Edit"},  {Qt::Key_E, "&Edit"}, {Qt::Key_R, "T&ransfer"}, {Qt::Key_T, "&Toss"},
        {Qt::Key_C, "&Close"}, {Qt::Key_N, "&New"},  {Qt::Key_P, "&Print"},
    };
    for (const auto& row : table) {
        child->clicks.clear();
        press(row.key, Qt::AltModifier);
        EXPECT_EQ(openMenu(), nullptr) << row.pressed << " opened a menu";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !child->clicks.isEmpty(); }, 1000)) << row.pressed;
        EXPECT_EQ(child->clicks, QStringList{QString::fromLatin1(row.pressed)});
        EXPECT_EQ(QApplication::focusWidget(), child->edit) << row.pressed << " moved the focus";
    }

    // A letter the child does not use is the menu bar's.
    press(Qt::Key_F, Qt::AltModifier);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuFile"));
    press(Qt::Key_Escape);

    // A disabled or hidden button leaves its letter to the menu bar.
    child->clicks.clear();
    child->buttons.at(1)->setEnabled(false);
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuEdit"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(child->clicks.isEmpty());
}

TEST_F(KeyboardTest, TwoControlsWithOneLetterTakeTurnsAndALabelGoesToItsBox)
{
    ButtonWindow* child = openChild({QStringLiteral("&Delete"), QStringLiteral("&Done"), QStringLiteral("&Keep")});
    auto* label = new QLabel(QStringLiteral("&Name:"), child);
    auto* name = new QLineEdit(child);
    label->setBuddy(name);
    child->layout()->addWidget(label);
    child->layout()->addWidget(name);
    label->show();
    name->show();
    QApplication::processEvents();

    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), child->buttons.at(0));
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), child->buttons.at(1));
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), child->buttons.at(0));
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), name);
    QTest::qWait(150);
    EXPECT_TRUE(child->clicks.isEmpty()) << qPrintable(child->clicks.join(QLatin1Char(',')));
}

TEST_F(KeyboardTest, MenuBarByAltAloneAndF10AndSharedLettersInAMenu)
{
    ButtonWindow* child = openChild(kBrowserButtons);
    QMenuBar* bar = m_window->menuBar();
    // F10: the bar holds the keyboard, its first title marked; its letters
    // are the menus' now, also one the child uses.
    QAction* fileTitle = m_window->menus()->menu("mnuFile")->menuAction();
    const auto titleImage = [bar, fileTitle] { return bar->grab(bar->actionGeometry(fileTitle)).toImage(); };
    const QImage unmarked = titleImage();
    press(Qt::Key_F10);
    EXPECT_TRUE(bar->hasFocus());
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction(), fileTitle);
    // And shows it: the title is marked while no menu is open.
    EXPECT_NE(titleImage(), unmarked);
    press(Qt::Key_E);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(openMenu()->objectName(), QStringLiteral("mnuEdit"));
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), child->edit);

    // Alt pressed and let go alone does the same.
    QTest::keyPress(m_window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(m_window->windowHandle(), Qt::Key_Alt, Qt::NoModifier);
    QApplication::processEvents();
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_NE(titleImage(), unmarked);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), child->edit);
    EXPECT_EQ(titleImage(), unmarked);

    // Two entries of a menu that share a letter (made so here: the menus
    // give each entry a letter of its own), "&Export ..." and "&Empty the
    // Trash ...": each press moves to the next, none runs; also while Export
    // is disabled.
    QAction* emptyTrash = m_window->menus()->action("mnuEmptyTrash");
    const QString emptyTrashCaption = emptyTrash->text();
    emptyTrash->setText(QStringLiteral("&Empty the Trash ..."));
    int emptied = 0;
    QObject::connect(m_window->menus()->action("mnuEmptyTrash"), &QAction::triggered, [&emptied] { ++emptied; });
    {
        const bool exportThere = m_window->menus()->action("mnuExport")->isEnabled();
        press(Qt::Key_F, Qt::AltModifier);
        QMenu* file = openMenu();
        ASSERT_NE(file, nullptr);
        const QStringList expected =
            exportThere
                ? QStringList{QStringLiteral("mnuExport"), QStringLiteral("mnuEmptyTrash"), QStringLiteral("mnuExport")}
                : QStringList{QStringLiteral("mnuEmptyTrash"), QStringLiteral("mnuEmptyTrash")};
        for (const QString& name : expected) {
            press(Qt::Key_E);
            ASSERT_EQ(openMenu(), file) << exportThere;
            ASSERT_NE(file->activeAction(), nullptr) << exportThere;
            EXPECT_EQ(file->activeAction()->objectName(), name) << exportThere;
        }
        press(Qt::Key_Escape);
    }
    EXPECT_EQ(emptied, 0);
    emptyTrash->setText(emptyTrashCaption);

    // A letter of one entry alone runs it.
    int shownPreferences = 0;
    ovtest::ModalDriver<ov::dlgPreferences> preferences([&shownPreferences](ov::dlgPreferences& d) {
        ++shownPreferences;
        d.reject();
    });
    press(Qt::Key_V, Qt::AltModifier);
    ASSERT_NE(openMenu(), nullptr);
    press(Qt::Key_E);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(shownPreferences, 1);
    EXPECT_TRUE(child->clicks.isEmpty());
}

// After Esc the keys are the window's again: Tab moves in the child, not
// along the menu bar.
TEST_F(KeyboardTest, EscOutOfAMenuGivesTheKeyboardBackToTheWindow)
{
    ButtonWindow* child = openChild(kBrowserButtons);
    QMenuBar* bar = m_window->menuBar();
    for (Qt::Key letter : {Qt::Key_F, Qt::Key_V, Qt::Key_H}) {
        press(letter, Qt::AltModifier);
        ASSERT_NE(openMenu(), nullptr);
        press(Qt::Key_Escape);
        EXPECT_EQ(openMenu(), nullptr);
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), child->edit);
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), child->buttons.first());
    press(Qt::Key_Down);
    EXPECT_EQ(openMenu(), nullptr);

    // A submenu's Esc goes back to its menu only; the next one to the window.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    press(Qt::Key_F, Qt::AltModifier);
    QMenu* file = openMenu();
    ASSERT_NE(file, nullptr);
    press(Qt::Key_N); // &New
    ASSERT_NE(openMenu(), file);
    press(Qt::Key_Escape);
    EXPECT_EQ(openMenu(), file);
    press(Qt::Key_Escape);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), focus);
}

// A child window with a grid and buttons; its dialog hides the button that
// opened it, so the focus it held is gone when the dialog closes.
TEST_F(KeyboardTest, TheFocusLandsOnAVisibleControlWhenADialogOrWindowCloses)
{
    auto* child = new QWidget;
    child->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(child);
    auto* grid = new QTableView(child);
    auto* model = new QStandardItemModel(3, 2, child);
    grid->setModel(model);
    auto* report = new QPushButton(QStringLiteral("&Report"), child);
    report->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(report);
    layout->addWidget(grid);
    QObject::connect(report, &QPushButton::clicked, child, [report] {
        QDialog dialog(report->window());
        QTimer::singleShot(0, &dialog, [&dialog, report] {
            report->hide();
            dialog.accept();
        });
        dialog.exec();
        // What the window manager does when the dialog has gone.
        report->window()->activateWindow();
    });
    QMdiSubWindow* sub = m_window->mdiArea()->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    m_window->mdiArea()->setActiveSubWindow(sub);
    report->setFocus();
    QApplication::processEvents();

    press(Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return report->isHidden(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == grid; }, 1000));
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The last child window closes: typing goes to the fast-find box.
    press(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->mdiArea()->subWindowList().isEmpty(); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return inFastFindBox(); }, 1000));
    type(QStringLiteral("tax"));
    EXPECT_EQ(m_window->cboFastFind()->currentText(), QStringLiteral("tax"));
}

// A window manager now and then activates nothing when a modal window
// closes: the program activates the window the dialog was over itself, so
// the keys go somewhere.
TEST_F(KeyboardTest, AModalWindowThatClosesLeavesItsWindowActive)
{
    {
        QDialog dialog(m_window.get());
        QTimer::singleShot(0, &dialog, [&dialog] {
            QApplication::setActiveWindow(&dialog);
            dialog.accept();
            // What such a window manager does: no window is active.
            QApplication::setActiveWindow(nullptr);
        });
        dialog.exec();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == m_window.get(); }, 1000))
        << "active: "
        << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
    EXPECT_TRUE(QTest::qWaitFor([&] { return inFastFindBox(); }, 1000));

    // A dialog closed while the user is in another window does not take
    // the user back.
    QWidget other;
    other.show();
    {
        QDialog dialog(m_window.get());
        QTimer::singleShot(0, &dialog, [&dialog, &other] {
            QApplication::setActiveWindow(&other);
            dialog.accept();
        });
        dialog.exec();
    }
    QTest::qWait(50);
    EXPECT_NE(QApplication::activeWindow(), m_window.get());
}

TEST_F(KeyboardTest, F6AndCtrlKReachTheFastFindBox)
{
    QComboBox* box = m_window->cboFastFind();
    box->setEditText(QStringLiteral("lease"));
    ButtonWindow* child = openChild(kBrowserButtons);
    press(Qt::Key_F6);
    EXPECT_TRUE(inFastFindBox());
    press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), child->edit);

    // Ctrl+K: straight to the box, its text selected so that typing replaces it.
    child->buttons.at(2)->setFocus();
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(inFastFindBox());
    type(QStringLiteral("tax"));
    EXPECT_EQ(box->currentText(), QStringLiteral("tax"));
    press(Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), child->buttons.at(2));
    EXPECT_TRUE(ov::ToolbarStrip::fastFindBoxToolTip().contains(QStringLiteral("Ctrl+K")));

    // With no database the box is gone and the keys leave the focus alone.
    m_window->SetMenusNoDatabase();
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(inFastFindBox());
}

// A topmost window such as the Find dialog would stand above a modal window
// opened after it (an item wizard, its question) and hide it.
TEST_F(KeyboardTest, TopmostWindowsGiveWayWhileAModalWindowIsUp)
{
    QDialog find;
    find.setWindowTitle(QStringLiteral("Find"));
    find.show();
    ov::MakeTopmost(&find);
    ASSERT_TRUE(find.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // It belongs to the frame, so stays above it also when not topmost.
    ASSERT_NE(find.windowHandle(), nullptr);
    EXPECT_EQ(find.windowHandle()->transientParent(), m_window->windowHandle());

    bool loweredWhileUp = false, stayedLowered = false, aboveTheFrame = false, ran = false;
    QDialog wizard(m_window.get());
    QTimer::singleShot(50, &wizard, [&] {
        ran = true;
        QApplication::processEvents();
        loweredWhileUp = QTest::qWaitFor([&] { return !find.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 1000);
        // Something makes it topmost again while the wizard is still up (a
        // message of the wizard that was shown and answered).
        ov::MakeTopmost(&find);
        stayedLowered = QTest::qWaitFor([&] { return !find.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 1000);
        aboveTheFrame = find.windowHandle() && find.windowHandle()->transientParent() == m_window->windowHandle();
        EXPECT_EQ(QApplication::activeModalWidget(), &wizard);
        wizard.accept();
    });
    wizard.exec();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(loweredWhileUp);
    EXPECT_TRUE(stayedLowered);
    EXPECT_TRUE(aboveTheFrame);
    // The wizard gone: the Find dialog is topmost again, above the main window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return find.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }, 1000));
    EXPECT_TRUE(find.isVisible());
}

} // namespace
