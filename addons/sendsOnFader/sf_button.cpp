/*
 * Draws a name over the base button's picture and lets a press through to the base class only
 * while the button is off.
 */
#include "addons/sendsOnFader/sf_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "utilities/utl_helpers.h"

CSendsOnFaderButton::CSendsOnFaderButton(QWidget* parent) : COnOffButton_qarn3(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
}

void CSendsOnFaderButton::setNameText(const QString& text)
{
    m_text = text;
    update();
}

void CSendsOnFaderButton::paintEvent(QPaintEvent* event)
{
    COnOffButton_qarn3::paintEvent(event);
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    f.setPointSize(NS_Utilities::adjustFontSizeForMac(8));
    p.setFont(f);
    p.setPen(isOn() ? Qt::black : Qt::white);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

void CSendsOnFaderButton::mousePressEvent(QMouseEvent* event)
{
    if (isOn()) {
        // Because the base class never sees this press, neither pressed() nor clicked() follows
        // from it.
        event->accept();
        emit pressedWhileOn();
        return;
    }
    COnOffButton_qarn3::mousePressEvent(event);
}

// Qt sends the second press of a double click here and not to mousePressEvent(), so the same test
// is needed again.
void CSendsOnFaderButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isOn()) {
        event->accept();
        emit pressedWhileOn();
        return;
    }
    COnOffButton_qarn3::mouseDoubleClickEvent(event);
}
