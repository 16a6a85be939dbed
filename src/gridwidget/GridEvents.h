#pragma once
// The parameters of the grid's events. A handler receives a pointer and may
// change any member; the grid reads back only the members each event names
// (see CoolGrid1.h).

#include <QString>
#include <QtGlobal>

namespace ventrolla {

// Click, DblClick, PaintCell and PaintHeader.
struct GridCellArgs {
    QString Name;   // the column's field name
    QString Value;  // the cell's text, or the header's caption
    int X = 0;      // column number, from 1
    int Y = 0;      // record number, from 1 (1 for a header)
    quint32 Color = 0;  // background colour (0x00BBGGRR or 0x800000nn); unused by clicks
};

// PaintSide.
struct GridSideArgs {
    int X = 0;  // the selected column
    int Y = 0;  // the row's record number
    quint32 Color = 0;
};

}  // namespace ventrolla
