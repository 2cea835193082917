#pragma once
// A fresh filing database per test, opened as the program's database, in a
// scratch program folder with the resource library, a scripted prompter and
// a fixed clock.

#include "WizardTestSupport.h"

#include "data/SecretStore.h"
#include "support/FilingFixture.h"
#include "support/ProgramState.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace wiztest {

class WizardDbTest : public ::testing::Test, protected ovtest::FilingRows {
protected:
    void SetUp() override;

    QString dbPath() const { return dir.filePath(QStringLiteral("filing.ovd")); }
    QVariant scalar(const QString& sql);

    // Runs the action on the modal window of type W once it is shown; the
    // action must close it.
    template <class W>
    static void whenModal(std::function<void(W&)> action)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
            action(*w);
        });
        timer->start();
    }

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter prompts;
    // After the folder: the open database is closed before the folder goes.
    ovtest::ProgramStateGuard state{fixedNow};
    ov::MemorySecretStore& secrets = state.secrets;
};

} // namespace wiztest
