#pragma once
// A host window "frm_main" with the grid "CoolGrid11", counters of the grid's
// events, mouse and key helpers, and pixel readers of the three surfaces.

#include "gridwidget/CoolGrid1.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ventrolla::test {

// The results table's column definition.
extern const QString kResults;

// "cas;otacky;vykon;kroutak;" CR LF and `rows` records "t<i>;r<i>;p<i>;m<i>;" (i from 1).
QString ResultRows(int rows);

struct EventLog {
    int paintHeader = 0;
    int paintSide = 0;
    int paintCell = 0;
    int painted = 0;
    int changeSelection = 0;
    int click = 0;
    int dblClick = 0;
    std::vector<GridCellArgs> headers;  // PaintHeader as raised
    std::vector<GridCellArgs> cells;    // PaintCell as raised
    std::vector<GridSideArgs> sides;    // PaintSide as raised
    std::vector<QString> orders;
    std::vector<QString> messages;
    void Clear() { *this = EventLog{}; }
};

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Size so that the cell area is cellWidth x cellHeight (the design: 293 x 162).
    void SizeCells(int cellWidth, int cellHeight);
    // The results table's columns and `rows` records.
    void Fill(int rows);
    // Gives the grid the focus (as the focus moving in from elsewhere would).
    void FocusIn();
    void FocusOut();

    // Mouse input on a surface, in its own pixels.
    void Press(QWidget* surface, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
    void Move(QWidget* surface, QPointF pos, Qt::MouseButtons buttons);
    void Release(QWidget* surface, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
    void DoubleClick(QWidget* surface, QPointF pos, Qt::MouseButton button = Qt::LeftButton);
    void Key(int key);

    QColor CellPixel(int x, int y) const { return grid->CellSurface()->Image().pixelColor(x, y); }
    QColor SidePixel(int x, int y) const { return grid->SideBarSurface()->Image().pixelColor(x, y); }
    QString Order() const;  // the columns' names in display order, joined by ","

    std::unique_ptr<QWidget> host;
    CoolGrid1* grid = nullptr;
    EventLog log;
};

}  // namespace ventrolla::test
