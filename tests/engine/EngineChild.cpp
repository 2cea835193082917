// A second process for the engine's tests. Modes:
//   hold <path> <exclusive> <connect>   open and wait for stdin to close
//   lock <path> <ms>                    hold a write transaction for ms
//   writer <path> <firstId> <count>     insert rows, one transaction each
//   bigtx <path>                        insert rows in one transaction until killed
//   rekey <path> <password>             open exclusively and set a password
// Prints "ready" when the state the test waits for is reached.

#include "engine/Dao.h"

#include <QThread>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void say(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

int fail()
{
    std::printf("error %d %s\n", dao::Err().Number, dao::Err().Description.toUtf8().constData());
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    const QString path = QString::fromLocal8Bit(argv[2]);
    dao::Workspace* ws = dao::Workspaces(0);
    if (mode == "hold" && argc >= 4) {
        auto db = ws->OpenDatabase(path, std::strcmp(argv[3], "1") == 0, false,
                                   argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QString());
        if (!db)
            return fail();
        say("ready");
        char buf[64];
        while (std::fgets(buf, sizeof buf, stdin)) {
        }
        return 0;
    }
    if (mode == "lock" && argc >= 4) {
        auto db = ws->OpenDatabase(path);
        if (!db)
            return fail();
        ws->BeginTrans();
        if (!db->Execute(QStringLiteral("INSERT INTO Items (ID) VALUES (-1)")))
            return fail();
        say("ready");
        QThread::msleep(std::stoul(argv[3]));
        ws->Rollback();
        return 0;
    }
    if (mode == "writer" && argc >= 5) {
        auto db = ws->OpenDatabase(path);
        if (!db)
            return fail();
        say("ready");
        const int first = std::stoi(argv[3]);
        const int count = std::stoi(argv[4]);
        for (int i = first; i < first + count; ++i) {
            ws->BeginTrans();
            if (!db->Execute(QStringLiteral("INSERT INTO Items (ID, Name) VALUES (%1, 'child')").arg(i)))
                return fail();
            if (!ws->CommitTrans())
                return fail();
        }
        return 0;
    }
    if (mode == "bigtx") {
        auto db = ws->OpenDatabase(path);
        if (!db)
            return fail();
        ws->BeginTrans();
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Items"), dao::dbOpenDynaset, dao::dbAppendOnly);
        if (!rs)
            return fail();
        for (int i = 100000;; ++i) {
            rs->AddNew();
            rs->Fields(QStringLiteral("ID")).setValue(i);
            rs->Fields(QStringLiteral("Note")).setValue(QString(200, QLatin1Char('n')));
            if (!rs->Update())
                return fail();
            if (i == 102000)
                say("ready");
        }
    }
    if (mode == "rekey" && argc >= 4) {
        auto db = ws->OpenDatabase(path, true);
        if (!db)
            return fail();
        say("ready");
        if (!db->NewPassword(QString(), QString::fromLocal8Bit(argv[3])))
            return fail();
        say("done");
        return 0;
    }
    return 2;
}
