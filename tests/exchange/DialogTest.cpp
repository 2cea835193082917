// The import and export dialogs: their lists, Browse, the checks with their
// focus, and Cancel in the progress window.

#include "ExchangeFixture.h"

#include "engine/Dao.h"
#include "exchange/dlgExport.h"
#include "exchange/dlgImport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>

using namespace ovtest;

namespace {

// Drives the dialogs by calling their button handlers and setting their widgets directly. The file
// pickers and message boxes are answered by the fixture's prompter, so each answer must be in
// place before the click that needs it.
class ExchangeDialogTest : public ExchangeTest {
protected:
    // Returns the entries in the order shown, so comparing the result checks the sorting of the
    // list as well.
    static QStringList entries(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        // An unknown text gives -1, which would silently clear the selection. The assertion leaves
        // just this helper; the calling test carries on with the failure recorded.
        ASSERT_GE(i, 0) << qPrintable(text);
        box->setCurrentIndex(i);
    }
    // Presses Cancel in the progress window as soon as it shows.
    static void cancelWhenShown()
    {
        // With an interval of 0 the timer fires on each pass of the event loop and looks again
        // until the window is visible. It must be started before the click, because the click does
        // not return until the work is over. The timer is deleted with deleteLater, since it is
        // still in its own signal at that point.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<QProgressDialog*>(w);
                    p && p->objectName() == QLatin1String("dlgExchangeProgress") && p->isVisible()) {
                    p->cancel();
                    timer->deleteLater();
                    return;
                }
            }
        });
        timer->start(0);
    }
};

} // namespace

TEST_F(ExchangeDialogTest, TextImportFromBrowseToTheFinalMessage)
{
    makeLocation(QStringLiteral("Full cabinet"), 3);
    const int target = makeTarget(QStringLiteral("Box"));
    makeTarget(QStringLiteral("Another"));
    // Null must count as no capacity just as 0 does. "Another" now has Null, "Box" has 0 and "Full
    // cabinet" has 3, so two of the three are offered.
    exec(QStringLiteral("UPDATE Locations SET MaxCapacity=Null WHERE LocName='Another'"));
    const QString file = writeFile(QStringLiteral("in.txt"), "1,\"a\",\"\"\r\n4,\"b\",\"k\"\r\n");

    ov::dlgImport dialog(QStringLiteral("TEXT"));
    // A child of a window that is not shown is never visible, so without this call the checks for
    // the hidden source list would pass whatever the dialog did.
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import"));
    // Only locations without a capacity, never the Trash.
    EXPECT_EQ(entries(dialog.cboLocations), (QStringList{"Another", "Box"}));
    EXPECT_FALSE(dialog.cboSrcLocation->isVisible());
    EXPECT_FALSE(dialog.lblSrcLocation->isVisible());

    // Neither a location nor a file is given yet, and just the location is asked for: it is
    // checked first.
    dialog.btnImportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please select a Location to import data into.")});
    EXPECT_EQ(dialog.focusWidget(), dialog.cboLocations);

    // The picker first returns no file, which must leave the box as it is, and then returns a real
    // one.
    prompts->expectFile(QString());
    dialog.btnBrowseClick();
    EXPECT_EQ(dialog.txtImportFile->text(), QString());
    prompts->expectFile(file);
    dialog.btnBrowseClick();
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Select a file to import"));
    EXPECT_EQ(dialog.txtImportFile->text(), file);

    choose(dialog.cboLocations, QStringLiteral("Box"));
    // The file goes between Browse and Import.
    const QByteArray contents = readFile(file);
    ASSERT_TRUE(QFile::remove(file));
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    dialog.btnImportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("The import file '%1' does not exist.").arg(file)});
    EXPECT_EQ(dialog.focusWidget(), dialog.txtImportFile);
    EXPECT_TRUE(containers(target).isEmpty());

    writeFile(QStringLiteral("in.txt"), contents);
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    dialog.btnImportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished importing 2 items into Box")});
    // The empty keywords of the first line are stored as Null and not as an empty text. The gap
    // between 1 and 4 is not filled with containers.
    EXPECT_EQ(containers(target), (QStringList{"1|1|a|<null>", "4|1|b|k"}));
    // The location has its capacity now: no longer offered.
    EXPECT_EQ(entries(dialog.cboLocations), QStringList{"Another"});
    // The list was filled again without a selection, so another import needs a new choice of
    // location.
    EXPECT_EQ(dialog.cboLocations->currentIndex(), -1);
}

TEST_F(ExchangeDialogTest, CancelInTheProgressWindowLeavesTheLocationEmpty)
{
    const int target = makeTarget(QStringLiteral("Box"));
    QByteArray text;
    for (int i = 1; i <= 200; ++i)
        text += QByteArray::number(i) + ",\"Paper\",\"\"\r\n";
    const QString file = writeFile(QStringLiteral("in.txt"), text);
    // Taken after the target is made, so the comparison after Cancel covers the import alone,
    // including the ID counters in IDTable.
    const QStringList before = everything();

    ov::dlgImport dialog(QStringLiteral("TEXT"));
    dialog.show();
    // A QProgressDialog normally waits a while before it appears, and 200 rows could be imported
    // by then, leaving nothing to cancel.
    dialog.showProgressAtOnce(true);
    choose(dialog.cboLocations, QStringLiteral("Box"));
    dialog.txtImportFile->setText(file);
    cancelWhenShown();
    dialog.btnImportClick();
    // The user asked for the cancel, so neither an error nor a closing message is shown.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE(containers(target).isEmpty());
    // The location still has no capacity and is therefore still offered, unlike after a finished
    // import.
    EXPECT_EQ(entries(dialog.cboLocations), QStringList{"Box"});
}

TEST_F(ExchangeDialogTest, DatabaseKindsListTheSourceLocations)
{
    const QString source = path(QStringLiteral("source.ovd"));
    ASSERT_TRUE(makeFilingDatabase(source));
    {
        auto src = openExclusive(source);
        ASSERT_TRUE(src);
        // Zeta has the lower LocID and is inserted first, so finding Alpha ahead of it below shows
        // that the list is sorted by name.
        exec(*src, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (7, 'Zeta', 1)"));
        exec(*src, QStringLiteral("INSERT INTO Locations (LocID, LocName, MaxCapacity) VALUES (8, 'Alpha', 1)"));
        exec(*src,
             QStringLiteral("INSERT INTO Items (ID, LocID, NumItemID, TextItemID, ItemName, Status) VALUES (1, 8, "
                            "1, '1', 'Deed', 1)"));
        src->Close();
    }
    const int target = makeTarget(QStringLiteral("Box"));
    const QString junk = writeFile(QStringLiteral("junk.ovd"), "not a database");

    // Both database kinds must show the source list. These dialogs are gone at the end of each
    // pass, and the one used for the import is made afterwards.
    for (const char* tag : {"OV32", "OV"}) {
        ov::dlgImport dialog(QString::fromLatin1(tag));
        dialog.show();
        EXPECT_TRUE(dialog.cboSrcLocation->isVisible()) << tag;
        EXPECT_TRUE(dialog.lblSrcLocation->isVisible()) << tag;
    }

    ov::dlgImport dialog(QStringLiteral("OV32"));
    dialog.show();
    prompts->expectFile(source);
    dialog.btnBrowseClick();
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Select a 32 bit Orvane database file to import"));
    EXPECT_EQ(entries(dialog.cboSrcLocation), (QStringList{"Alpha", "Trash", "Zeta"}));
    EXPECT_EQ(dialog.txtImportFile->text(), source);

    // A file that is no database: the list and the file box stay.
    prompts->expectFile(junk);
    prompts->expectMessage();
    dialog.btnBrowseClick();
    EXPECT_EQ(prompts->last().text,
              QStringLiteral("The database file '%1' could not be opened as a Orvane database.").arg(junk));
    EXPECT_EQ(entries(dialog.cboSrcLocation), (QStringList{"Alpha", "Trash", "Zeta"}));
    EXPECT_EQ(dialog.txtImportFile->text(), source);

    choose(dialog.cboLocations, QStringLiteral("Box"));
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    // The target and the file are set, but Browse selected no source location on its own, so this
    // is the one thing still missing.
    dialog.btnImportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please specify a source Location to import data from.")});
    EXPECT_EQ(dialog.focusWidget(), dialog.cboSrcLocation);
    choose(dialog.cboSrcLocation, QStringLiteral("Alpha"));
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    dialog.btnImportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished importing 1 items into Box")});
    EXPECT_EQ(containers(target), QStringList{"1|1|Deed|<null>"});
}

TEST_F(ExchangeDialogTest, ExportChecksThenWritesAndCancelLeavesNoFile)
{
    const int loc = makeLocation(QStringLiteral("Cabinet"), 300);
    fileItem(loc, 2, QStringLiteral("Taxes"));
    ov::dlgExport dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export"));
    // Unlike the import, the export offers locations that have a capacity, and the Trash too.
    EXPECT_EQ(entries(dialog.cboLocations), (QStringList{"Cabinet", "Trash"}));

    const QString file = path(QStringLiteral("out.txt"));
    // Here the file is checked before the location, the reverse of the import dialog: both are
    // missing and just the file is asked for.
    dialog.btnExportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please select a file to export your data to.")});
    EXPECT_EQ(dialog.focusWidget(), dialog.txtExportFile);
    prompts->expectFile(file);
    dialog.btnBrowseClick();
    EXPECT_EQ(prompts->last().file.title, QStringLiteral("Select a file to export to"));
    EXPECT_EQ(dialog.txtExportFile->text(), file);
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    dialog.btnExportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Please select a location to export.")});
    EXPECT_EQ(dialog.focusWidget(), dialog.cboLocations);
    EXPECT_FALSE(QFileInfo::exists(file));

    choose(dialog.cboLocations, QStringLiteral("Cabinet"));
    dialog.showProgressAtOnce(true);
    // The 300 containers are being exported when Cancel comes. No file was there before, so none
    // may be left behind.
    cancelWhenShown();
    prompts->clear();
    prompts->answerAllMessages(ov::PromptAnswer::Ok);
    dialog.btnExportClick();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));

    dialog.showProgressAtOnce(false);
    // The same dialog exports again with its choices unchanged. The cancelled run recorded no box,
    // so the list needs no clearing and holds just the final message.
    dialog.btnExportClick();
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Finished exporting 300 records.")});
    // Container 2 has the paper filed above. Containers 1 and 3 are open and are written with
    // their numbers and two empty fields.
    EXPECT_TRUE(readFile(file).startsWith("1,\"\",\"\"\r\n2,\"Taxes\",\"\"\r\n3,"));
}
