/*
 * Draws a panel's image unscaled from the top left corner, then has QFrame paint its frame over
 * it; a null image leaves only the frame.
 */
#include "addons/shared/form/sh_panel_frame.h"

#include <QPainter>

#include "utilities/utl_helpers.h"

CPanelFrame_qarn3::CPanelFrame_qarn3(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setLineWidth(0);
}

void CPanelFrame_qarn3::setBackgroundImage(const QString& name)
{
    m_name = name;
    m_image = NS_Utilities::loadPixmap(name);
    update();
}

void CPanelFrame_qarn3::paintEvent(QPaintEvent* event)
{
    if (!m_image.isNull()) {
        QPainter p(this);
        p.drawPixmap(0, 0, m_image);
    }
    QFrame::paintEvent(event);
}
