#pragma once
// A user's drag of a heading's right edge, as the grid tests need it.

#include <QHeaderView>
#include <QTest>

namespace ovtest {

// Drags the right edge of the section to the new width with the mouse.
inline void dragHeadingEdge(QHeaderView* heads, int section, int newWidth)
{
    QWidget* area = heads->viewport();
    const int edge = heads->sectionViewportPosition(section) + heads->sectionSize(section) - 1;
    const int y = heads->height() / 2;
    QTest::mouseMove(area, QPoint(edge, y));
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(area, QPoint(edge + newWidth - heads->sectionSize(section), y));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier,
                        QPoint(heads->sectionViewportPosition(section) + newWidth - 1, y));
}

} // namespace ovtest
