// Pictures of every step and the summary of the four report wizards, and of
// a label sheet's preview, under a real window manager: run by
// run-gui-smoke.sh, pictures into $OV_REPORT_WIZARD_SHOTS (default:
// report-wizard-shots/ in the working folder). Not run by CTest.

#include "reports/LabelsFixture.h"
#include "wizards/ReportWizardSupport.h"
#include "wizards/WizardTestSupport.h"

#include "reports/ReportControl.h"
#include "reports/ReportPrinter.h"
#include "reports/frmReportPreview.h"
#include "support/ModalDriver.h"
#include "wizards/dlgFileIndexWiz.h"
#include "wizards/dlgItemListWiz.h"
#include "wizards/dlgLabelWiz.h"
#include "wizards/dlgRetentionWiz.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

// The fixture supplies the program folder and its data. The one test opens each wizard through its
// opener, while a driver callback clicks through the pages and takes the pictures.
class ReportWizardShots : public ovtest::LabelTest {
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        // The library has to be in the folder before a wizard opens. A failed assertion leaves
        // SetUp at once, so the printer override and the location are then not made.
        ASSERT_TRUE(reportwiz::copyResources(dir));
        ov::setReportPrinterAvailableForTests(false);
        const int archive = makeLocation(QStringLiteral("Archive"), 40);
        // Containers 1 to 29 get names such as "Bank statement 7"; 30 to 40 stay as makeLocation
        // left them.
        exec(QStringLiteral("UPDATE Items SET Status=1, ItemName='Bank statement ' & NumItemID WHERE LocID=%1 AND "
                            "NumItemID < 30")
                 .arg(archive));
    }
    void TearDown() override
    {
        // The override is set outside the fixture object, so it has to be taken back here or it
        // would carry over to whatever runs next in the process.
        ov::setReportPrinterAvailableForTests(std::nullopt);
        LabelTest::TearDown();
    }
    static QString folder()
    {
        const QString f = qEnvironmentVariable("OV_REPORT_WIZARD_SHOTS", QStringLiteral("report-wizard-shots"));
        QDir().mkpath(f);
        return f;
    }
    static void grab(const QString& name)
    {
        // The wait gives the window manager and the pending paint events time to finish. Window 0
        // means the whole screen, so anything lying over the wizard is in the picture too.
        QTest::qWait(300);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder()).filePath(name + ".png")));
    }
    // Every step, then the summary.
    static void everyPage(ov::WizardWindow& w, const QString& name)
    {
        // The wizard must be on step 1. The click after the last step leads to the summary: four
        // label steps give label-step1 to label-step4, then label-summary.
        for (int s = 1; s <= w.WizData.WIZ_NUMSTEPS; ++s) {
            grab(QStringLiteral("%1-step%2").arg(name).arg(s));
            wiztest::click(w.btnForward);
        }
        grab(name + QStringLiteral("-summary"));
    }
};

TEST_F(ReportWizardShots, EveryWizardAndALabelSheet)
{
    {
        ovtest::ModalDriver<ov::dlgFileIndexWiz> d([](ov::dlgFileIndexWiz& w) {
            everyPage(w, QStringLiteral("file-index"));
            // Cancel asks before it drops changes; with the flag cleared the wizard closes without
            // a question, and the opener below can return.
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        });
        ov::ShowFileIndexWizard();
    }
    {
        ovtest::ModalDriver<ov::dlgItemListWiz> d([](ov::dlgItemListWiz& w) {
            everyPage(w, QStringLiteral("item-list"));
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        });
        ov::ShowItemListWizard();
    }
    {
        ovtest::ModalDriver<ov::dlgRetentionWiz> d([](ov::dlgRetentionWiz& w) {
            everyPage(w, QStringLiteral("retention"));
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        });
        ov::ShowRetentionWizard();
    }
    {
        ovtest::ModalDriver<ov::dlgLabelWiz> d([](ov::dlgLabelWiz& w) {
            w.cboLocation[1]->setCurrentIndex(w.cboLocation[1]->findText(QStringLiteral("Archive")));
            // The range lists are filled by a direct call, with the location number kept as the
            // entry's data.
            w.FillContainerRange(w.cboLocation[1]->currentData().toInt());
            w.cboLabelSize[1]->setCurrentIndex(
                w.cboLabelSize[1]->findText(QStringLiteral("Avery  5267  (1/2 x 1  3/4)")));
            w.chkItemName[1]->setChecked(true);
            everyPage(w, QStringLiteral("label"));
            // everyPage ended on the summary, where this button opens the preview instead of
            // moving on.
            wiztest::click(w.btnForward);
            ov::frmReportPreview* p = ov::reportControl().LastPreview;
            ASSERT_TRUE(p);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(p));
            grab(QStringLiteral("label-sheet"));
            p->previewWidget()->setZoomFactor(1.5);
            grab(QStringLiteral("label-sheet-150"));
            EXPECT_TRUE(p->writePdf(QDir(folder()).filePath(QStringLiteral("label-sheet.pdf"))));
            p->close();
            w.WizData.bIsDirty = false;
            wiztest::click(w.btnCancel);
        });
        ov::ShowLabelWizard();
    }
}

} // namespace
