/*
 * Shows graphic equaliser gains as blended bars and handles copy, paste and reset for one side.
 * Bands are addressed as m_parameter plus an index from 0, so the bound parameter must be the
 * side's first band gain. Bulk edits go through record lists from the geq helpers, and drawing
 * recomputes the levels from the model each time.
 */
#include "widgets/displays/curves/wdg_geq_curve.h"

#include <QDataStream>
#include <QPainter>

#include <algorithm>

using namespace NS_Displays;

CGEQCurve_qarn3::CGEQCurve_qarn3(QWidget* parent, const char*) : CCurveDisplay_qarn3(parent)
{
    // Tells Qt that the contents stay put on a resize, so only newly exposed parts need painting.
    setAttribute(Qt::WA_StaticContents);
}

CGEQCurve_qarn3::~CGEQCurve_qarn3() = default;

QList<quint32> CGEQCurve_qarn3::observedKeys() const
{
    QList<quint32> keys;
    for (int p = 0; p < kHeaderParams; ++p)
        keys.append(keyOf(p));
    for (int i = 0; i < kGeqBands; ++i)
        keys.append(keyOf(m_parameter + i));
    return keys;
}

GeqGains CGEQCurve_qarn3::gains() const
{
    GeqGains g {};
    for (int i = 0; i < kGeqBands; ++i)
        g[i] = paramValue(m_parameter + i);
    return g;
}

void CGEQCurve_qarn3::process(const quint8* bytes, int type, quint32)
{
    if (!memAPIReady() || !onGuiThreadOrRepost())
        return;
    switch (type) {
    case kProcessResetDefault: {
        GeqGains defaults {};
        for (int i = 0; i < kGeqBands; ++i)
            defaults[i] = paramDefault(m_parameter + i);
        for (const GeqRecord& r : geqReset(defaults))
            setParam(m_parameter + r.band, r.value);
        break;
    }
    case kProcessPaste: {
        if (!bytes)
            break;
        QDataStream& stream = *streamOf(bytes);
        QList<GeqRecord> records;
        for (int i = 0; i < kGeqBands; ++i) {
            TParamInfoReader_qarn3 reader(stream);
            // Leaves only the reading loop: the records read so far are still passed to
            // geqPaste().
            if (!reader.ok())
                break;
            records.append({reader.parameter(), reader.value()});
        }
        // The record names the band index: a copy of one side pastes onto the other.
        const auto compatible = [this](int band, int recordBand) {
            return m_memAPI->MAPI_pasteCompatible(m_element, short(band), short(recordBand), nullptr);
        };
        for (const GeqRecord& r : geqPaste(records, compatible))
            setParam(m_parameter + r.band, r.value);
        break;
    }
    case kProcessCopy:
        // Copying changes no value, so this case returns before the picture is invalidated.
        if (bytes)
            for (const GeqRecord& r : geqCopy(gains()))
                TParamInfoWriter_qarn3(TParamInfo {m_element, m_channel, qint16(r.band), r.value}, *streamOf(bytes));
        return;
    default:
        break;
    }
    invalidatePicture();
}

void CGEQCurve_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    // Without a ready memory API the mode is 0 and the levels are all zero, so the painting below
    // needs no further check.
    const int mode = memAPIReady() ? paramValue(kModeParam) : 0;
    m_levels = memAPIReady() ? geqResponse(gains(), mode) : GeqLevels {};
    const QPixmap& bg = background();
    // The blending below reads background pixels at widget coordinates, so it relies on both sizes
    // being equal.
    if (bg.size() != size()) {
        // A background of another size than the widget shows no bars.
        painter.drawPixmap(0, 0, bg);
        return;
    }
    // The bars, blended 0.8 bar colour over 0.2 background.
    QImage picture = bg.toImage().convertToFormat(QImage::Format_RGB32);
    const QColor bar = palette().color(foregroundRole());
    for (const GeqBar& b : geqBars(m_levels, mode, width(), height())) {
        // Bars reaching past the top or bottom are cut to the widget, which keeps pixel() and
        // setPixel() inside the image.
        for (int y = std::max(0, b.y); y < std::min(height(), b.y + b.length); ++y) {
            if (b.x < 0 || b.x >= width())
                continue;
            const QRgb under = picture.pixel(b.x, y);
            // A bar component of 200 over a background of 100 gives 160 + 20 = 180.
            picture.setPixel(b.x, y,
                             qRgb(int(0.8 * bar.red() + 0.2 * qRed(under)),
                                  int(0.8 * bar.green() + 0.2 * qGreen(under)),
                                  int(0.8 * bar.blue() + 0.2 * qBlue(under))));
        }
    }
    painter.drawImage(0, 0, picture);
}
