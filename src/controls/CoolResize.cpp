#include "controls/CoolResize.h"

#include <QVariant>

namespace ventrolla {

void CoolResize::SetLayout(QWidget* myForm)
{
    myForm_ = myForm;
    records_.clear();
    if (!myForm)
        return;
    layoutWidth_ = myForm->width();
    layoutHeight_ = myForm->height();

    const auto children = myForm->findChildren<QWidget*>();  // depth first, in child order
    for (QWidget* ctrl : children) {
        if (ctrl->isWindow())
            continue;  // a window of its own is not placed inside this one
        const int style = ParseTagFlags(ctrl->property("Tag").toString().toStdString());
        if (style == 0)
            continue;
        Record rec;
        static_cast<ResizeRecord&>(rec) = RecordControl(
            style, ControlBox{ctrl->x(), ctrl->y(), ctrl->width(), ctrl->height()}, layoutWidth_, layoutHeight_);
        rec.ctrl = ctrl;
        records_.push_back(rec);
    }
}

void CoolResize::RedrawLayout()
{
    if (!myForm_)
        return;
    const int W = myForm_->width();
    const int H = myForm_->height();
    switch (NextResizeStep(myForm_->window()->isMinimized(), W, H, layoutWidth_, layoutHeight_)) {
    case ResizeStep::Nothing:
        return;
    case ResizeStep::RestoreWidth:
        myForm_->resize(layoutWidth_, H);  // the resize comes back here
        return;
    case ResizeStep::RestoreHeight:
        myForm_->resize(W, layoutHeight_);
        return;
    case ResizeStep::Apply:
        break;
    }

    for (const Record& rec : records_) {
        QWidget* ctrl = rec.ctrl;
        if (!ctrl)
            continue;  // deleted since SetLayout
        const ControlBox now{ctrl->x(), ctrl->y(), ctrl->width(), ctrl->height()};
        const ControlBox next = ApplyResizeRecord(rec, now, W, H, layoutWidth_, layoutHeight_);
        if (!(next == now))
            ctrl->setGeometry(next.left, next.top, next.width, next.height);
    }
}

}  // namespace ventrolla
