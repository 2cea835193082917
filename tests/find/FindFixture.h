#pragma once
// Tests of ovfind over filing databases made in a scratch folder: the
// settings file is ovfind.ini there, a scripted prompter answers every box.

#include "find/frmBrowser.h"
#include "support/FilingFixture.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace ovtest {

class FindTest : public FilingTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A filing file holding the sample containers (see the .cpp), closed again.
    QString makeSampleFile(const QString& name = QStringLiteral("filing.ovd"));
    // Opens the file through ovfind's own routine while no window is there.
    // The window, made on first use; Startup() is left to the test.
    ov::find::frmBrowser& window();
    // The grid's column texts of every row, as "Location|Item Name|...".
    QStringList gridRows();
    // Types the text into the box and presses Enter.
    void searchFor(const QString& text);
    QString ini(const QString& section, const QString& key) const;

    std::unique_ptr<ov::find::frmBrowser> m_window;
};

} // namespace ovtest
