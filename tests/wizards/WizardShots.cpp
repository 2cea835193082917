// Not a test: opens each wizard on a scratch database and saves a picture of
// its first step and of its summary (wizard_shots <folder>), for looking at
// the layout under different DPI settings.

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/SecretStore.h"
#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "ui/calendar/frmCalendar.h"
#include "filing/Locations.h"
#include "platform/ProgramDir.h"
#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/dlgXferWiz.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Runs twenty rounds of event handling with a 10 ms sleep after each, so at least 200 ms pass:
// queued layout, paint and timer events get their turn before a picture is taken.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
}

// The order matters: load, the NEW tag and show come first, then events are worked off before each
// grab, which could otherwise catch a half-drawn window. SSTab1 needs a page at index 1, the one
// saved as the summary.
void shoot(ov::WizardWindow& w, const QString& folder, const QString& name)
{
    w.load();
    w.setTag(QStringLiteral("NEW"));
    w.show();
    settle();
    w.grab().save(QDir(folder).filePath(name + QStringLiteral("_step1.png")));
    w.SSTab1->setCurrentIndex(1);
    settle();
    w.grab().save(QDir(folder).filePath(name + QStringLiteral("_summary.png")));
    // The variable counts as set whatever its value, even an empty one. The sleep handles no
    // events, so the window just stands still for two seconds.
    if (qEnvironmentVariableIsSet("OV_SHOT_PAUSE"))
        QThread::sleep(2);
    w.hide();
    w.unload();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QTemporaryDir dir;
    ov::setProgramDir(dir.path());
    for (const QString& f : QDir(QStringLiteral(OV_TEST_PROGRAM_DIR)).entryList({QStringLiteral("ovres.*")}))
        QFile::copy(QDir(QStringLiteral(OV_TEST_PROGRAM_DIR)).filePath(f), dir.filePath(f));
    // The store lives on the stack of main, so it is uninstalled again before main returns.
    ov::MemorySecretStore secrets;
    ov::installSecretStore(&secrets);
    const QString path = dir.filePath(QStringLiteral("shots.ovd"));
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path))
        return 1;
    ov::currentDatabase() =
        dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    const int loc = ov::SaveLocation(0, QStringLiteral("Cabinet"), QString(), 5, true, QString());
    ov::SetLocationCapacity(loc, 5);

    {
        ov::dlgLocationWiz w;
        shoot(w, folder, QStringLiteral("location"));
    }
    {
        ov::dlgItemWiz w;
        w.txtPosition->setText(QStringLiteral("1  Cabinet"));
        shoot(w, folder, QStringLiteral("item"));
    }
    {
        ov::dlgXferWiz w;
        shoot(w, folder, QStringLiteral("transfer"));
    }
    {
        ov::frmCalendar c;
        c.show();
        settle();
        c.grab().save(QDir(folder).filePath(QStringLiteral("calendar.png")));
    }
    // Closed and released while the scratch folder still exists; dir deletes the folder with its
    // contents when main ends.
    ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::installSecretStore(nullptr);
    return 0;
}
