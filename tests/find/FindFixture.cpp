/*
 * Supports the tests of the find window: it builds a sample database, opens the window on demand,
 * enters searches and returns the grid as text. Settings go to an ini file in the test's own
 * directory, chosen in SetUp before any window exists. The sample file is written through the
 * filing functions and closed again before its path is returned.
 */
#include "FindFixture.h"

#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "filing/Containers.h"
#include "filing/Locations.h"
#include "find/FindRoutines.h"
#include "engine/Dao.h"
#include "ui/grid/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace ovtest {

namespace {

// The container must already exist; this only fills it in. It returns void because the ASSERT
// macros need that, and a failed one leaves this helper but not its caller.
void fileItem(int locID, int number, const QString& name, const QString& keywords, int catID, int status)
{
    auto rs = ov::GetContainer(locID, number);
    ASSERT_TRUE(rs);
    rs->Edit();
    rs->setValue(QStringLiteral("Status"), status);
    rs->setValue(QStringLiteral("ItemName"), name);
    rs->setValue(QStringLiteral("Keywords"), keywords.isEmpty() ? QVariant() : QVariant(keywords));
    rs->setValue(QStringLiteral("CatID"), catID);
    ASSERT_TRUE(rs->Update()) << qPrintable(dao::Err().Description);
}

} // namespace

void FindTest::SetUp()
{
    FilingTest::SetUp();
    ov::setIniFilePath(dir.filePath(QStringLiteral("ovfind.ini")));
}

void FindTest::TearDown()
{
    // The window goes first, so it cannot use the find database or the settings after they are
    // closed and reset.
    m_window.reset();
    ov::find::CloseFindDatabase();
    ov::setIniFilePath(QString());
}

// Two locations; items whose names hold an apostrophe, a percent sign, an
// underscore and a star; one item in the trash.
QString FindTest::makeSampleFile(const QString& name)
{
    const QString file = makeFilingFile(name);
    // EXPECT and not ASSERT, as this function returns a value.
    EXPECT_TRUE(openAsCurrent(file));
    const int cabinet = ov::SaveLocation(0, QStringLiteral("Cabinet"), QString(), 6, true, QString());
    EXPECT_TRUE(ov::SetLocationCapacity(cabinet, 6));
    const int box = ov::SaveLocation(0, QStringLiteral("Attic Box"), QString(), 3, true, QString());
    EXPECT_TRUE(ov::SetLocationCapacity(box, 3));
    const int taxes = ov::AddCategory(QStringLiteral("Taxes"), QString(), true);
    fileItem(cabinet, 1, QStringLiteral("O'Brien lease"), QStringLiteral("flat rent"), taxes, 1);
    fileItem(cabinet, 2, QStringLiteral("Tax return 2025"), QString(), taxes, 1);
    // Status 2 puts an item with a pending transfer among the filed ones.
    fileItem(cabinet, 3, QStringLiteral("Bonds 50% share"), QStringLiteral("savings"), 0, 2);
    fileItem(cabinet, 4, QStringLiteral("file_name.pdf"), QString(), 0, 1);
    fileItem(cabinet, 5, QStringLiteral("Star * notes"), QString(), 0, 1);
    fileItem(box, 1, QStringLiteral("Old tax receipts"), QStringLiteral("shoebox"), taxes, 1);
    // A tossed paper: its text is found nowhere.
    exec(*ov::currentDatabase(), QStringLiteral("INSERT INTO Items (LocID, NumItemID, TextItemID, ItemName, Status) "
                                                "VALUES (-50, 1, '1', 'Zebra trashed only', 1)"));
    closeCurrent();
    return file;
}

// Created and shown at the first call; later calls return the same window until TearDown.
ov::find::frmBrowser& FindTest::window()
{
    if (!m_window) {
        m_window = std::make_unique<ov::find::frmBrowser>();
        m_window->show();
    }
    return *m_window;
}

QStringList FindTest::gridRows()
{
    ov::DataGrid* grid = window().Grid1();
    // Fetched before counting, so that the loop covers the whole result.
    grid->fetchAllRows();
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        // Runs of blanks and line breaks shrink to one space, so cells "Cabinet" and " 2 " give
        // "Cabinet|2".
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->cellText(r, c).simplified();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void FindTest::searchFor(const QString& text)
{
    QComboBox* box = window().cboFastFind();
    box->setEditText(text);
    // As the keyboard does it: to the box, which hands keys to its line edit.
    QTest::keyClick(box, Qt::Key_Return);
}

QString FindTest::ini(const QString& section, const QString& key) const
{
    return ov::ReadIni(section, key);
}

} // namespace ovtest
