#include "widgets/controls/librarylist/wdg_trans_label.h"

#include <QPainter>

CTransLabel_qarn3::CTransLabel_qarn3(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CTransLabel_qarn3::paintEvent(QPaintEvent* event)
{
    // A parent with a background picture (a brush with a texture) shows
    // through: the part of it behind the label is drawn first.
    if (QWidget* parent = parentWidget()) {
        const QBrush brush = parent->palette().brush(parent->backgroundRole());
        if (!brush.texture().isNull()) {
            QPainter p(this);
            p.drawPixmap(QPoint(0, 0), brush.texture(), QRect(pos(), size()));
        }
    }
    QLabel::paintEvent(event);
}
