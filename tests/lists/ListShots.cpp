// Not a test: opens the location list, the category list, the transfers
// window, the category dialog, the User Preferences dialog (each tab) and
// the directory picker over a scratch database inside the real main window,
// and saves a picture of the whole screen for each (list_shots <folder>),
// for looking at the layout under a window manager at different DPI
// settings. It also prints each dialog's Tab order and what Enter and Esc
// did.

#include "app/dlgPickDirectory.h"
#include "app/dlgPreferences.h"
#include "app/Startup.h"
#include "app/frmMain.h"
#include "lists/ListWindows.h"
#include "lists/dlgEditCategory.h"
#include "browser/frmBrowser.h"
#include "lists/frmCatList.h"
#include "lists/frmLocList.h"
#include "lists/frmTransfers.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "filing/Transfers.h"
#include "platform/ProgramDir.h"
#include "ui/MainWindowParts.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

// Where shoot puts the pictures. main sets it once before the first shot, and the folder has to
// exist already, since saving a picture does not create it.
QString g_folder;

// Runs the event loop for a while so that windows can appear, paint and answer the window manager.
// Each round sleeps 10 ms, so the default 30 rounds take at least 0.3 seconds.
void settle(int rounds = 30)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// Window 0 stands for the whole screen, so the picture also holds the window frames and anything
// else in front. It takes what is visible at that moment, hence the wait before it.
void shoot(const QString& name)
{
    settle();
    QApplication::primaryScreen()->grabWindow(0).save(QDir(g_folder).filePath(name + QStringLiteral(".png")));
}

// The Tab order from the first control, by object name (or class).
void printTabOrder(const char* what, QWidget* first, int steps)
{
    first->setFocus(Qt::TabFocusReason);
    settle(5);
    std::printf("%s tab order:", what);
    // The Tab order is a ring, so only the step count ends the walk; with more steps than controls
    // the first names appear again. The key goes to whichever control has the focus now, so one
    // that keeps Tab for itself would be printed repeatedly.
    for (int i = 0; i < steps; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            break;
        std::printf(" %s", f->objectName().isEmpty() ? f->metaObject()->className() : qPrintable(f->objectName()));
        QTest::keyClick(f, Qt::Key_Tab);
        settle(2);
    }
    std::printf("\n");
}

// Puts a paper into a container that already exists: the row is edited, not added, so the location
// must have been given its capacity and the number must lie within it. Returns the row's ID, which
// TransferItem takes later.
int makeFiled(int locID, int number, const QString& name, int catID)
{
    auto rs = ov::GetContainer(locID, number);
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), 1);
    rs->setValue(QStringLiteral("ItemName"), name);
    rs->setValue(QStringLiteral("CatID"), catID);
    rs->Update();
    return rs->value(QStringLiteral("ID")).toInt();
}

} // namespace

// The order of the steps matters. The folders and options come first, then the prompter and the
// secret store, then the database and its sample papers, and only then the main window and the
// lists that show them. The dialogs are opened with show() and not run modally, so this function
// can go on sending keys and taking pictures while they are up. At the end the windows close
// before the database does.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Holds the settings file and the database, and is deleted with its contents when main
    // returns. It is declared early so that it outlives what uses it.
    QTemporaryDir dir;
    ov::setProgramDir(dir.path());
    ov::setIniFilePath(dir.filePath(QStringLiteral("orvdesk.ini")));
    // Has to be written before LoadOptions reads the file, as the picture of the button tip
    // further down depends on tips being on.
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowToolTips"), QStringLiteral("-1"));
    ov::LoadOptions();
    ov::LoadDirectories();
    ov::QtPrompter prompter;
    ov::installPrompter(&prompter);
    // Keeps secrets in memory only, so a run leaves nothing in the user's own store. It is a local
    // object and is therefore uninstalled again before main ends.
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    const QString path = dir.filePath(QStringLiteral("shots.ovd"));
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
        return 1;
    // The two false arguments open the database shared and writable; the password goes in the
    // connect string.
    ov::currentDatabase() =
        dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    ov::CurrentDatabasePath() = path;
    ov::CreateStoredQueries(*ov::currentDatabase());
    const int cabinet = ov::SaveLocation(0, QStringLiteral("Filing cabinet, top drawer"),
                                         QStringLiteral("Bank statements, insurance and the house papers; the key "
                                                        "hangs in the hall."),
                                         40, true, QStringLiteral("Every 6 months"));
    ov::SetLocationCapacity(cabinet, 40);
    const int box = ov::SaveLocation(0, QStringLiteral("Archive box"), QString(), 12, false, QString());
    ov::SetLocationCapacity(box, 12);
    const int desk = ov::SaveLocation(0, QStringLiteral("Desk"), QString(), 6, true, QStringLiteral("Monthly"));
    ov::SetLocationCapacity(desk, 6);
    const int taxes = ov::AddCategory(QStringLiteral("Taxes"), QStringLiteral("Returns, receipts and notices"), true);
    const int bills = ov::AddCategory(QStringLiteral("Bills"), QString(), false);
    ov::AddCategory(QStringLiteral("Insurance"), QStringLiteral("Policies and claims"), true);
    // Fills all six containers of the Desk, while the cabinet gets only three papers for its 40,
    // so the location list shows both a full and a nearly empty location.
    for (int n = 1; n <= 6; ++n)
        makeFiled(desk, n, QStringLiteral("Desk paper %1").arg(n), bills);
    const int lease = makeFiled(cabinet, 1, QStringLiteral("Lease"), 0);
    const int ret = makeFiled(cabinet, 2, QStringLiteral("Tax return 2025"), taxes);
    makeFiled(cabinet, 3, QStringLiteral("Power bill"), bills);
    ov::TransferItem(lease, box, false, true);
    ov::TransferItem(ret, box, false, false);

    ov::InstallWindowServices();
    ov::frmMain main;
    main.SetMenusDatabaseOpen();
    main.setWindowTitle(QStringLiteral("Orvane - shots.ovd"));
    main.resize(1180, 760);
    main.move(10, 10);
    main.show();
    settle();

    ov::ShowLocationList();
    ov::locationListWindow()->frame()->move(10, 10);
    shoot(QStringLiteral("location_list"));
    // The delayed tip of a button: two seconds after the pointer came.
    QPushButton* print = ov::locationListWindow()->btnButton(ov::frmLocList::Print);
    // The pointer is moved and an Enter event is also sent by hand, so the button is told of the
    // pointer in any case. sendEvent delivers at once and does not take ownership, so the event
    // can live on the stack.
    QTest::mouseMove(print);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(print, &enter);
    // 250 rounds of 10 ms make at least 2.5 seconds, longer than the two-second delay of the tip.
    settle(250);
    shoot(QStringLiteral("location_list_print_tip"));
    // Tells the button that the pointer has gone, so its tip does not stay for the next pictures.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(print, &leave);

    ov::ShowCategoryList();
    // Each list is placed 50 pixels further right and down than the one before, so the title bars
    // of the earlier ones stay visible.
    ov::categoryListWindow()->frame()->move(60, 60);
    shoot(QStringLiteral("category_list"));
    ov::ShowTransfersForm();
    ov::transfersWindow()->frame()->move(110, 110);
    shoot(QStringLiteral("transfers"));
    main.mdiArea()->tileSubWindows();
    shoot(QStringLiteral("tiled"));

    {
        ov::dlgEditCategory d(&main);
        d.loadCategory(taxes);
        d.show();
        settle();
        printTabOrder("Edit Category", d.txtName, 7);
        // The walk through the Tab order left the focus elsewhere; the picture should show it in
        // the name box.
        d.txtName->setFocus();
        shoot(QStringLiteral("edit_category"));
        QTest::keyClick(d.txtName, Qt::Key_Escape);
        settle(5);
        std::printf("Edit Category: Esc %s the dialog\n", d.isVisible() ? "did not close" : "closed");
        // Shown again because the Esc before may have closed it, and the next key needs a visible
        // dialog.
        d.show();
        settle(5);
        d.txtNotes->setFocus();
        QTest::keyClick(d.txtNotes, Qt::Key_Return);
        settle(5);
        // The description loaded for Taxes is a single line, so a count of 2 means that Enter
        // started a new line and 1 that it did not.
        std::printf("Edit Category: Enter in the description %s (text now %d lines)\n",
                    d.isVisible() ? "kept the dialog open" : "closed the dialog", int(d.txtNotes->blockCount()));
        d.hide();
    }
    {
        ov::dlgPreferences d(&main);
        d.fill(ov::ReadPreferences());
        d.show();
        settle();
        printTabOrder("Preferences (General)", d.chkEditGrids, 11);
        // File names by tab index. They must stay in the order of the tabs, and there must be at
        // least as many names as tabs, because the loop runs to the tab count.
        const char* names[] = {"general", "startup", "shutdown", "directories", "sounds", "confirmations"};
        for (int t = 0; t < d.SSTab1->count(); ++t) {
            d.SSTab1->setCurrentIndex(t);
            shoot(QStringLiteral("preferences_") + QString::fromLatin1(names[t]));
        }
        // The loop ended on the last tab. The Sounds page has to be in front before its controls
        // can take the focus and the Esc.
        d.SSTab1->setCurrentIndex(ov::dlgPreferences::Sounds);
        settle(5);
        printTabOrder("Preferences (Sounds)", d.chkPlaySounds, 26);
        QTest::keyClick(d.txtSound[0], Qt::Key_Escape);
        settle(5);
        std::printf("Preferences: Esc %s the dialog\n", d.isVisible() ? "did not close" : "closed");
    }
    {
        ov::dlgPickDirectory picker(&main);
        picker.setPath(dir.path());
        picker.show();
        settle(60);
        shoot(QStringLiteral("pick_directory"));
        printTabOrder("Pick a directory", picker.Dir1, 5);
        picker.Dir1->setFocus();
        QTest::keyClick(picker.Dir1, Qt::Key_Return);
        settle(5);
        // Read after Enter, the tag and the path show how the picker ended and which folder it
        // would hand back.
        std::printf("Pick a directory: Enter gave %s with %s\n", qPrintable(picker.tag()), qPrintable(picker.path()));
    }

    // subWindowList returns a copy, so windows can be closed while the loop runs over it.
    for (QMdiSubWindow* w : main.mdiArea()->subWindowList())
        w->close();
    settle();
    main.closeFromCode();
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    // The program must not keep a pointer to the local store once main has returned.
    ov::installSecretStore(nullptr);
    return 0;
}
