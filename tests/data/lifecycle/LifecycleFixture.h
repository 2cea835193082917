#pragma once
// FilingTest with what the lifecycle tells the windows recorded.

#include "support/FilingFixture.h"

#include "common/Files.h"
#include "data/DataEvents.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace ovtest {

class LifecycleTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        m_listener = std::make_unique<QObject>();
        ov::DataNotifier& data = ov::dataNotifier();
        QObject::connect(&data, &ov::DataNotifier::databaseOpened, m_listener.get(),
                         [this](const QString& path, bool readOnly) {
                             calls << QStringLiteral("opened: ") + ov::FileNamePart(path)
                                          + (readOnly ? QStringLiteral(" (read-only)") : QString());
                         });
        QObject::connect(&data, &ov::DataNotifier::databaseClosed, m_listener.get(),
                         [this] { calls << QStringLiteral("closed"); });
        QObject::connect(&data, &ov::DataNotifier::databaseCreated, m_listener.get(), [this](const QString& path) {
            calls << QStringLiteral("created: ") + ov::FileNamePart(path);
        });
    }
    void TearDown() override
    {
        m_listener.reset();
        FilingTest::TearDown();
    }

    QStringList calls;

private:
    std::unique_ptr<QObject> m_listener;
};

} // namespace ovtest
