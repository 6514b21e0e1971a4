/*
 * Shows console readings as lit strips cut out of one image and laid over another. process()
 * stores a reading in m_scale on whichever thread delivers it; only the GUI thread goes on to
 * showReading() and a repaint. The repaint asks m_scale for the lit and the peak span and draws
 * each through a clip.
 */
#include "widgets/displays/meters/wdg_meter.h"
#include "widgets/displays/meters/wdg_meter_reading.h"

#include <QPainter>

#include "utilities/utl_helpers.h"

using namespace NS_Displays;

CMeter_qarn3::CMeter_qarn3(QWidget* parent, const char*) : CMeterDisplay_qarn3(parent), m_scale(eMtr_Normal, 0) { }

// Ends the request while process() is still this class's override; the base destructor then finds
// nothing left to release.
CMeter_qarn3::~CMeter_qarn3() { releaseMeterData(); }

void CMeter_qarn3::setMeterImage(const QPixmap& image)
{
    m_lit = image;
    if (image.width() == 0)
        return;
    setFixedSize(image.size());
    m_vertical = image.width() < image.height();
    // Comes after the resize and m_vertical because available() reads both: a 24 x 120 image gives
    // length 120.
    m_scale.setLength(available());
    invalidatePicture();
}

void CMeter_qarn3::setMeterSelector(EMeterSelector selector)
{
    if (m_scale.setSelector(int(selector)))
        invalidatePicture();
}

void CMeter_qarn3::setPeakHoldEnabled(bool on)
{
    if (on == m_scale.peakHoldEnabled())
        return;
    m_scale.setPeakHoldEnabled(on);
    valueChange();
}

void CMeter_qarn3::connected()
{
    disconnecting(); // an earlier binding's request
    // At rest first: the request hands the meter what its address shows now.
    resetMeter();
    startMeterData();
    followOnline(true);
}

void CMeter_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!isMeterReading(bytes, type))
        return;
    // Done before the thread check, because the re-delivered call carries no bytes.
    if (!m_scale.takeReading(bytes))
        return;
    if (!onGuiThreadOrRepostReading())
        return;
    m_scale.showReading();
    valueChange();
}

void CMeter_qarn3::valueChange()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    invalidatePicture();
}

void CMeter_qarn3::resetMeter()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_scale.reset();
    invalidatePicture();
}

void CMeter_qarn3::applyOnline(bool online)
{
    // Coming online changes nothing by itself; the next reading does.
    if (!online)
        resetMeter();
}

void CMeter_qarn3::drawSpan(QPainter& painter, const MeterSpan& span)
{
    if (span.count <= 0)
        return;
    painter.save();
    if (m_vertical)
        painter.setClipRect(0, span.first, width(), span.count);
    else // along a horizontal meter the same positions are columns: the bar grows from the right edge
        painter.setClipRect(span.first, 0, span.count, height());
    // Drawn from the origin under the clip, so lit pixels fall exactly over the background: first
    // 80 with count 40 shows rows 80 to 119 of a vertical image.
    painter.drawPixmap(0, 0, m_lit);
    painter.restore();
}

void CMeter_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    if (m_lit.isNull())
        return;
    if (!m_background.isNull())
        painter.drawPixmap(0, 0, m_background);
    else
        painter.eraseRect(rect());
    drawSpan(painter, m_scale.litSpan());
    drawSpan(painter, m_scale.peakSpan());
}

void CMeter_qarn3::paintEvent(QPaintEvent*)
{
    if (m_lit.isNull())
        return;
    paintPicture();
}
