/*
 * Drives the wizards with mouse and key events, so that the widgets' own focus and change handling
 * runs. The basic helpers process pending events before they return, so a test can check the
 * result at once; the two wizard walks at the end are built from them.
 */
#include "WizardTestSupport.h"

#include "wizards/dlgItemWiz.h"
#include "wizards/dlgLocationWiz.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace wiztest {

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

void toggle(QAbstractButton* box)
{
    // Aims at the indicator at the left end; the centre of a wide control may lie beyond its text.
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

void makeLocationStepByStep(ov::dlgLocationWiz& w, const QString& name, const QString& capacity)
{
    type(w.txtName[1], name);
    click(w.btnForward);
    // Passes the review frequency step with its default.
    click(w.btnForward);
    type(w.txtCapacity[1], capacity);
    click(w.btnForward);
    click(w.btnForward);
    click(w.btnForward); // Finish
}

void fileNamed(ov::dlgItemWiz& w, const QString& name)
{
    type(w.txtName[1], name);
    clickTab(w.SSTab1, 1); // the summary
    click(w.btnForward); // Finish
}

} // namespace wiztest
