/*
 * Replaces the lifecycle's window hooks with lambdas that append a line to one list, so a test can
 * compare which calls were made and in what order.
 */
#pragma once
// FilingTest with the lifecycle's calls to the windows recorded.

#include "support/FilingFixture.h"

#include "data/lifecycle/LifecycleHooks.h"

#include <QStringList>

namespace ovtest {

class LifecycleTest : public FilingTest {
protected:
    void SetUp() override
    {
        FilingTest::SetUp();
        ov::LifecycleHooks& h = ov::lifecycleHooks();
        h.setMenusNoDatabase = [this] { calls << QStringLiteral("menus: no database"); };
        h.setMenusDatabaseOpen = [this] { calls << QStringLiteral("menus: database open"); };
        h.setMainCaption = [this](const QString& caption) { calls << QStringLiteral("caption: ") + caption; };
        h.hideAllWindows = [this] { calls << QStringLiteral("hide windows"); };
        h.showLocationList = [this] { calls << QStringLiteral("location list"); };
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address in a table that outlives it, so they are removed
        // before the fixture goes.
        ov::lifecycleHooks() = ov::LifecycleHooks{};
        FilingTest::TearDown();
    }

    QStringList calls;
};

} // namespace ovtest
