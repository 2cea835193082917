// Pictures of every report's preview window under a real window manager,
// for looking at their pages: run by run-gui-smoke.sh, pictures into
// $OV_REPORT_SHOTS (default: report-shots/ in the working folder). Not run
// by CTest. Each report's PDF goes beside its pictures.

#include "reports/ReportFixture.h"

#include "reports/PrintReports.h"
#include "reports/ReportControl.h"
#include "reports/frmReportPreview.h"
#include "ui/MainWindowParts.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <functional>

namespace {

class ReportShots : public ovtest::ReportTest {
protected:
    // Runs one report and leaves three files named after it: the screen as the preview opens, the
    // screen at full size, and the PDF. A failed ASSERT returns from this function only, so
    // EveryReport goes on with the next report.
    void shoot(const QString& name, const std::function<void()>& print)
    {
        print();
        ov::frmReportPreview* p = ov::reportControl().LastPreview;
        ASSERT_TRUE(p) << qPrintable(name) << ": " << qPrintable(prompts->texts().join(QLatin1Char('\n')));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
        // Exposed only means that the window is on the screen; the fixed wait gives the window
        // manager and the painting time to settle before the picture.
        QTest::qWait(400);
        const QString folder = qEnvironmentVariable("OV_REPORT_SHOTS", QStringLiteral("report-shots"));
        QDir().mkpath(folder);
        QScreen* screen = QGuiApplication::primaryScreen();
        // Window 0 stands for the whole screen, so the frames and whatever lies in front of the
        // preview are in the picture too.
        EXPECT_TRUE(screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png"))));
        p->previewWidget()->setZoomFactor(1.0);
        QTest::qWait(300);
        EXPECT_TRUE(screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral("-100.png"))));
        EXPECT_TRUE(p->writePdf(QDir(folder).filePath(name + QStringLiteral(".pdf"))));
        // Left open, the window could cover the next report's preview in its pictures.
        p->close();
    }
};

TEST_F(ReportShots, EveryReport)
{
    QWidget main;
    main.setWindowTitle(QStringLiteral("Orvane"));
    main.resize(1000, 700);
    main.show();
    ov::mainWindowParts().window = &main;
    // Enough containers to make the file index run over several pages.
    const int archive = makeLocation(QStringLiteral("Archive"), 90);
    // Turns the empty containers into filed items in one statement. A date between # signs is read
    // as month/day/year, so this is January 31, 1999.
    exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Bank statement ' & NumItemID, Keywords='bank, "
                        "monthly', CatID=%1, ActionDate=#1/31/99# WHERE LocID=%2")
             .arg(bills)
             .arg(archive));
    // A name and keywords too long for one line, to show how the columns deal with them.
    fileItem(box, 1,
             QStringLiteral("A rather long item name that goes on and on, as people sometimes write them "
                            "when they want to remember every detail"),
             QStringLiteral("lease, apartment, contract, deposit, landlord, keys"), taxes,
             QDateTime(QDate(2001, 5, 1), QTime()));
    const int water = scalar(QStringLiteral("SELECT ID FROM Items WHERE ItemName = 'Water'"));
    // Neither confirmed nor cancelled, so the transfer counts as pending and the transfer report
    // has a row to show.
    exec(QStringLiteral("INSERT INTO Transfers (TransferID, OldLocID, OldItemID, OldItemRecID, NewLocID, NewItemID, "
                        "IsConfirmed, TransferDate, IsCancelled, TransferType) VALUES (1, %1, 1, %2, %3, 2, False, "
                        "#3/1/99#, False, 'M')")
             .arg(cabinet)
             .arg(water)
             .arg(box));
    exec(QStringLiteral("UPDATE Categories SET CatNote='Everything the tax office may ask for' WHERE CatID=%1")
             .arg(taxes));

    // The WHERE clause is written out whole here instead of going through WhereList.
    ov::clsQuery browser;
    browser.SelectClause = QStringLiteral(
        "SELECT Items.ID, Items.NumItemID, Items.TextItemID, Items.ItemName, Items.Status, Categories.CatName,"
        "Items.Keywords,  Items.ActionDate, Items.CatID, Locations.LocName, Locations.LocName + "
        "Format(Items.TextItemID, \"@@@@@@@@@@\" ) As Loc");
    browser.FromClause = QStringLiteral("FROM (Items LEFT JOIN Categories ON Items.CatID = Categories.CatID) INNER "
                                        "JOIN Locations ON Items.LocID = Locations.LocID");
    browser.WhereClause = QStringLiteral("WHERE Items.LocID = %1").arg(drawer);
    browser.OrderList << QStringLiteral("Items.NumItemID");
    browser.OrderDirList << QStringLiteral("ASC");

    shoot(QStringLiteral("browser"), [&] { ov::PrintBrowserReport(QStringLiteral("Locations - Drawer"), browser); });
    shoot(QStringLiteral("catlist"), [] { ov::PrintCategoryReport(); });
    shoot(QStringLiteral("loclist"), [] { ov::PrintLocationReport(); });
    shoot(QStringLiteral("transfer"), [] { ov::PrintTransferReport(); });
    shoot(QStringLiteral("index"), [&] { ov::PrintFileIndexReport(archive, -1, "", "", "", "", false, true); });
    shoot(QStringLiteral("bigindex"), [] { ov::PrintFileIndexReport(-1, -1, "", "", "", "", true, false); });
    shoot(QStringLiteral("itemlist"), [] { ov::PrintItemListReport(-1, -1, "", "", "", "", true, false); });
    shoot(QStringLiteral("retent"), [] { ov::PrintRetentionReport(-1, "", "", "", "", true, false); });
    // main is a local and dies at the end of this function, so the global pointer to it has to be
    // cleared first. An ASSERT placed above in this function would return past this line.
    ov::mainWindowParts().window = nullptr;
}

} // namespace
