/*
 * Checks how dates are written as text and what the database properties dialog shows, lets the
 * user copy and does on OK. The dialog tests make a file, open it as the current database and only
 * then build the dialog, which takes no arguments and finds its values through that global state.
 * The prompter of the fixture counts messages, so a test expecting none also checks that the count
 * stayed at zero. The last two tests cover the cases without values: no open database, and an open
 * one without its DBInfo record.
 */
#include "support/FilingFixture.h"

#include "data/access/CurrentDatabase.h"
#include "engine/Dao.h"
#include "common/Settings.h"
#include "app/DatabaseProperties.h"
#include "app/dlgDBProps.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using ovtest::FilingTest;

// Month, day and hour have no leading zero, the year has two digits and the clock twelve hours:
// 21:05:00 on 5 January 2027 becomes "1/5/27 9:05:00 PM". Zero seconds are still written; only
// exact midnight drops the time. An empty QVariant, such as a date never set, gives an empty
// string.
TEST(DateTimeText, ShortDateAndTheTimeUnlessMidnight)
{
    EXPECT_EQ(ov::DateTimeText(QVariant()), QString());
    EXPECT_EQ(ov::DateTimeText(QDateTime(QDate(2026, 12, 21), QTime(9, 30, 15))),
              QStringLiteral("12/21/26 9:30:15 AM"));
    EXPECT_EQ(ov::DateTimeText(QDateTime(QDate(2027, 1, 5), QTime(21, 5, 0))), QStringLiteral("1/5/27 9:05:00 PM"));
    EXPECT_EQ(ov::DateTimeText(QDateTime(QDate(1999, 7, 4), QTime(0, 0))), QStringLiteral("7/4/99"));
}

class DbPropsTest : public FilingTest { };

TEST_F(DbPropsTest, ShowsTheOpenDatabaseAndOkClosesIt)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(openAsCurrent(file));
    // Written before the dialog is built, so that its label can show it. The engine reads the
    // literal as month/day/year, and 18:45 comes out as 6:45:00 PM.
    exec(*ov::currentDatabase(), QStringLiteral("UPDATE DBInfo SET LastBackupTime = #12/20/2026 18:45:00#"));

    ov::dlgDBProps dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Properties"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblFullPath"))->text(), file);
    // The size is the plain number of bytes, without separators or a unit.
    EXPECT_EQ(dialog.lblSize->text(), QString::number(QFileInfo(file).size()));
    EXPECT_EQ(dialog.lblDateCreated->text(), QStringLiteral("12/21/26 9:30:15 AM"));
    EXPECT_EQ(dialog.lblLastBackup->text(), QStringLiteral("12/20/26 6:45:00 PM"));
    EXPECT_EQ(dialog.lblLastBackup->palette().color(QPalette::Window), QColor(Qt::white));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Closing with OK writes the settings section, whose name is the dialog's caption.
    EXPECT_EQ(ov::ReadIni(QStringLiteral("Database Properties"), QStringLiteral("Caption")),
              QStringLiteral("Database Properties"))
        << "the position is remembered under the caption";
    EXPECT_EQ(prompts->count(), 0);
}

// The values can be selected with the mouse and copied with Ctrl+C, but a
// click on one leaves the focus on OK: a label holding the focus has nothing
// to tell a keyboard user (and before the first backup, nothing to tell a
// screen reader).
TEST_F(DbPropsTest, ValuesAreSelectedAndCopiedWhileTheFocusStaysOnOk)
{
    const QString file = makeFilingFile();
    ASSERT_TRUE(openAsCurrent(file));
    ov::dlgDBProps dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // QApplication::focusWidget() reports on the active window, so the dialog has to be active
    // before the focus is checked.
    QApplication::setActiveWindow(&dialog);
    dialog.btnOK->setFocus();
    for (QLabel* label : {dialog.lblFullPath, dialog.lblSize, dialog.lblDateCreated, dialog.lblLastBackup}) {
        SCOPED_TRACE(label->objectName().toStdString());
        QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(6, label->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), dialog.btnOK);
    }

    // Dragging across a value selects it; Ctrl+C copies the one selected last.
    const auto drag = [](QLabel* label) {
        const int y = label->height() / 2;
        // The drag runs from two pixels inside the left edge to two inside the right, so it covers
        // the whole text.
        const QPoint end(label->width() - 2, y);
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
        // A move has no button that caused it, hence NoButton, but it must report the left button
        // as held for the label to extend the selection.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), label->mapToGlobal(QPointF(end)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &move);
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, end);
    };
    // The order matters: selecting the size must clear the selection in the path, so that Ctrl+C
    // has only one value to copy.
    drag(dialog.lblFullPath);
    drag(dialog.lblSize);
    EXPECT_FALSE(dialog.lblFullPath->hasSelectedText());
    EXPECT_EQ(dialog.lblSize->selectedText(), dialog.lblSize->text());
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnOK);
    // Cleared so that the text found afterwards can only come from this key press.
    QGuiApplication::clipboard()->clear();
    // The key goes to the OK button, which has the focus, and still has to copy the label's
    // selection without closing the dialog.
    QTest::keyClick(dialog.btnOK, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::number(QFileInfo(file).size()));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts->count(), 0);
}

// Having no database is an ordinary state: the labels stay empty and no message appears, unlike
// with a missing record.
TEST_F(DbPropsTest, EmptyWhenNoDatabaseIsOpen)
{
    ov::dlgDBProps dialog;
    for (QLabel* label : {dialog.lblFullPath, dialog.lblSize, dialog.lblDateCreated, dialog.lblLastBackup})
        EXPECT_TRUE(label->text().isEmpty()) << qPrintable(label->objectName());
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(DbPropsTest, MissingDBInfoRecordIsAnInternalError)
{
    ASSERT_TRUE(openAsCurrent(makeFilingFile()));
    // The database stays open and only its record is gone. The reader is called directly, without
    // a dialog.
    exec(*ov::currentDatabase(), QStringLiteral("DELETE FROM DBInfo"));
    prompts->expectMessage();
    const ov::DatabasePropertiesText text = ov::ReadDatabaseProperties();
    EXPECT_TRUE(prompts->last().text.contains(QStringLiteral("No DB Info record!")));
    EXPECT_EQ(prompts->last().title, QStringLiteral("Internal Error: Orvane"));
    // Even the path comes back empty, although a file is open and its path is known: without the
    // record the path isn't filled in either.
    EXPECT_TRUE(text.fullPath.isEmpty());
    EXPECT_TRUE(text.dateCreated.isEmpty());
}

} // namespace
