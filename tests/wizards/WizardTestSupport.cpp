#include "WizardTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace wiztest {

bool copyResourceLibrary(const ovtest::TestProgramDir& dir)
{
    const QDir program(QStringLiteral(OV_TEST_PROGRAM_DIR));
    for (const QString& name : program.entryList({QStringLiteral("ovres.*")}, QDir::Files)) {
        const QString target = dir.filePath(name);
        QFile::remove(target);
        if (QFile::copy(program.filePath(name), target))
            return true;
    }
    return false;
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

void toggle(QAbstractButton* box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
    QApplication::processEvents();
}

void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QApplication::processEvents();
}

void type(QWidget* widget, const QString& text)
{
    widget->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(widget, text);
    QApplication::processEvents();
}

void tabAway(QWidget* widget)
{
    widget->setFocus();
    QApplication::processEvents();
    QTest::keyClick(widget, Qt::Key_Tab);
    QApplication::processEvents();
}

} // namespace wiztest
