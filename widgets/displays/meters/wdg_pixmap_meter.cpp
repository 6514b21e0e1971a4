/*
 * Turns each reading into a frame number by a binary search over ascending thresholds and draws
 * that frame from a grid of frames and categories. m_readingIndex holds the latest result and may
 * be written on the delivering thread; m_shown follows it on the GUI thread. Thresholds come from
 * the model's table if there is one, otherwise from m_bounds, and are chosen before readings are
 * requested.
 */
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/meters/wdg_meter_reading.h"

#include <QPainter>

#include <algorithm>

#include "utilities/utl_helpers.h"

CPixmapMeter_qarn3::CPixmapMeter_qarn3(QWidget* parent, const char*) : CMeterDisplay_qarn3(parent) { }

CPixmapMeter_qarn3::~CPixmapMeter_qarn3() { releaseMeterData(); }

void CPixmapMeter_qarn3::setCombinedImage(const QPixmap& image)
{
    m_image = image;
    if (isVisible())
        invalidatePicture();
}

void CPixmapMeter_qarn3::setnSubImages(int n)
{
    n = std::max(n, 1);
    if (n == m_frames)
        return;
    m_bounds.resize(n);
    m_frames = n;
    // 65535 lies above anything two bytes can form in process() (at most 255 * 128 + 255 = 32895),
    // so an entry the bound list leaves out is never reached.
    std::fill(m_bounds.begin(), m_bounds.end(), quint16(65535));
    setupBoundTable();
    adjustParams();
    // The search length depends on the new m_frames.
    if (memAPIReady())
        setupMeterTable();
}

void CPixmapMeter_qarn3::setnImageCategories(int n)
{
    n = std::max(n, 1);
    if (n == m_categories)
        return;
    m_categories = n;
    adjustParams();
}

void CPixmapMeter_qarn3::setSubDirection(SubDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    adjustParams();
}

void CPixmapMeter_qarn3::adjustParams()
{
    if (m_image.isNull() || m_frames == 0)
        return;
    // A 400 x 20 image with 10 frames and 2 categories gives a 40 x 10 widget here.
    if (m_direction == RowImages)
        setFixedSize(m_image.width() / m_frames, m_image.height() / m_categories);
    else
        setFixedSize(m_image.width() / m_categories, m_image.height() / m_frames);
}

void CPixmapMeter_qarn3::setBoundList(const QString& list)
{
    if (list == m_boundList)
        return;
    m_boundList = list;
    setupBoundTable();
}

void CPixmapMeter_qarn3::setupBoundTable()
{
    const QStringList pieces = m_boundList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "1F4;3E8" sets the bounds 500 and 1000. Pieces beyond m_frames are passed over, but the
    // whole list stays in m_boundList, so setnSubImages() can apply them later.
    for (int i = 0; i < pieces.size() && i < m_frames; ++i) {
        bool ok = false;
        const uint v = pieces[i].trimmed().toUInt(&ok, 16);
        m_bounds[i] = ok ? quint16(v) : quint16(0);
    }
}

void CPixmapMeter_qarn3::setupMeterTable()
{
    if (memAPIReady() && m_tableId != 0) {
        int count = 0;
        const quint16* table = m_memAPI->MAPI_meterTable(m_tableId, count, nullptr);
        if (table && count > 0) {
            m_thresholds = table;
            // Searching n thresholds gives a result from 0 to n, so one fewer than the frames
            // keeps it a valid frame: 5 frames use 4 entries of a table of 8.
            m_searchLength = std::min(count, m_frames - 1);
            return;
        }
    }
    m_thresholds = m_bounds.constData();
    m_searchLength = int(m_bounds.size()) - 1;
}

void CPixmapMeter_qarn3::setCurrentImage(int id)
{
    if (id < 0 || id >= m_frames)
        return;
    m_category = id;
    invalidatePicture();
}

void CPixmapMeter_qarn3::resetMeter()
{
    m_readingIndex = 0;
    // Without bytes process() keeps the index just cleared and only brings the picture to frame 0.
    process(nullptr, kProcessValueChanged, 0);
    update();
}

void CPixmapMeter_qarn3::applyOnline(bool online) { resetMeter(); }

void CPixmapMeter_qarn3::connected()
{
    // The thresholds must be in place before the request, as the first reading is searched in
    // them.
    setupMeterTable();
    disconnecting();
    // At rest first: the request hands the meter what its address shows now.
    resetMeter();
    startMeterData();
    followOnline(true);
}

void CPixmapMeter_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!isMeterReading(bytes, type))
        return;
    if (bytes && m_thresholds) {
        const quint16 level = quint16(bytes[0] * 128 + bytes[1]);
        // upper_bound counts a threshold equal to the level as reached. With 100, 500, 1000 and
        // bytes 4 and 10, the level is 522 and reached is 2; a falling meter shows 3 - 2 = 1.
        const int reached = int(std::upper_bound(m_thresholds, m_thresholds + m_searchLength, level) - m_thresholds);
        m_readingIndex = m_falling ? m_searchLength - reached : reached;
    }
    // Tested before the thread check, so a reading that keeps the same frame posts no event.
    if (m_shown == m_readingIndex)
        return;
    if (!onGuiThreadOrRepostReading())
        return;
    if (m_readingIndex < m_frames) {
        m_shown = m_readingIndex;
    } else {
        m_shown = 0;
        m_readingIndex = 0;
    }
    invalidatePicture();
}

void CPixmapMeter_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    if (m_image.isNull())
        return;
    const QPoint at(0, 0);
    // Cell and grid size are both given as (across, down), so the two must be swapped together.
    if (m_direction == RowImages)
        NS_Utilities::drawPartialPixmap(painter, QPoint(m_shown, m_category), m_image, QSize(m_frames, m_categories),
                                        &at);
    else
        NS_Utilities::drawPartialPixmap(painter, QPoint(m_category, m_shown), m_image, QSize(m_categories, m_frames),
                                        &at);
}
