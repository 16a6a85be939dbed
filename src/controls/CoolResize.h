#pragma once
// CoolResize keeps the controls of a resizable window in place when the user
// changes its size. Each child widget says how it follows the window through
// markers in its "Tag" property (a QString dynamic property), e.g. "\H\V".
// SetLayout records the window and its marked controls once, before the window
// is first shown; the window calls RedrawLayout from every resize. The window
// is also held to the size it had at SetLayout: a smaller size is set back,
// the width first, the height on the following resize.
//
// Sizes are the window's own (client) size in pixels: a frame's size is not
// known before the window is shown, and the controls are placed inside it.

#include "controls/ResizeRules.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace ventrolla {

class CoolResize {
public:
    // One managed control and what was recorded of it.
    struct Record : ResizeRecord {
        QPointer<QWidget> ctrl;
    };

    // Records the window and every marked control inside it, frames included,
    // in the window's child order. Calling it again replaces the records.
    void SetLayout(QWidget* myForm);

    // Applies the records to the window's current size.
    void RedrawLayout();

    QWidget* Form() const { return myForm_; }
    int LayoutWidth() const { return layoutWidth_; }
    int LayoutHeight() const { return layoutHeight_; }
    const std::vector<Record>& Records() const { return records_; }

private:
    QPointer<QWidget> myForm_;
    int layoutWidth_ = 0;
    int layoutHeight_ = 0;
    std::vector<Record> records_;
};

}  // namespace ventrolla
