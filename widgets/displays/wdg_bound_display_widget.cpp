/*
 * Marks the widget opaque, so Qt erases nothing beneath it and paintPicture must cover every
 * pixel; takeNoEdits opts it out of defaults and undo.
 */
#include "widgets/displays/wdg_bound_display_widget.h"

CBoundDisplayWidget_qarn3::CBoundDisplayWidget_qarn3(QWidget* parent) : QWidget(parent), TBoundDisplay_qarn3(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CBoundDisplayWidget_qarn3::~CBoundDisplayWidget_qarn3() = default;

void CBoundDisplayWidget_qarn3::takeNoEdits()
{
    setNumDefaultKind(0);
    setUndoEnable(false);
}

void CBoundDisplayWidget_qarn3::paintEvent(QPaintEvent*) { paintPicture(); }
