/*
 * Turns four counter bytes into text and limits how often it is painted. process stores the bytes
 * and raises m_dirty, updateIfNeeded checks visibility and elapsed time, and paintEvent builds the
 * text, lowers the flag and notes the time. A format change raises the same flag, so it waits for
 * the same check.
 */
#include "widgets/controls/wdg_time_display.h"

#include <QPainter>

#include "platform/memapi/mem_clock.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"

namespace {
const QString kFormatAddress = QStringLiteral("00kSetupTCEventParams/kTCEventFrameRate");
constexpr int kTextX = 5;
constexpr int kBaselineExtra = 7;
} // namespace

CTimeDisplay_qarn3::CTimeDisplay_qarn3(QWidget* parent, const char*) : QWidget(parent), TBoundControl_qarn3(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    TBoundControl_qarn3::setNumDefaultKind(0);
    TBoundControl_qarn3::setUndoEnable(false);
    m_lastPaintNs = TClock::now();
    connect(&m_requestTimer, &QTimer::timeout, this, &CTimeDisplay_qarn3::postTimecodeRequest);
    m_requestTimer.start(kRequestIntervalMs);
}

CTimeDisplay_qarn3::~CTimeDisplay_qarn3() { delete m_formatNotifier.data(); }

QString CTimeDisplay_qarn3::formatText(const std::array<quint8, 4>& c, int format)
{
    const char* form = (format == 1 || format == 3) ? "%02d:%02d:%02d.%02d." : "%02d:%02d:%02d.%02d";
    return QString::asprintf(form, c[0], c[1], c[2], c[3]);
}

void CTimeDisplay_qarn3::postTimecodeRequest()
{
    if (m_memAPI)
        m_memAPI->MAPI_reqTimeCodeCounter(true, this);
}

void CTimeDisplay_qarn3::connectMemAPI()
{
    if (m_memAPI) {
        m_memAPI->MAPI_signalSlot(SIGNAL(frequentServiceEvent()), this, SLOT(updateIfNeeded()), true);
        // The notifier is created only if none is alive, so connecting again does not add a second
        // one.
        if (!m_formatNotifier)
            m_formatNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, kFormatAddress, 0,
                                                             SLOT(setTimeCodeFormat(int)), nullptr, nullptr);
    }
    // Asks at once; otherwise the first request would wait for the timer.
    postTimecodeRequest();
}

void CTimeDisplay_qarn3::disconnectMemAPI()
{
    // Deleting clears the QPointer, so the next connect creates a new notifier.
    delete m_formatNotifier.data();
    TMemProxy_qarn3::disconnectMemAPI();
}

void CTimeDisplay_qarn3::setTimeCodeFormat(int format)
{
    if (format == m_format)
        return;
    m_format = format;
    m_dirty = true;
}

void CTimeDisplay_qarn3::process(const quint8* payload, int type, quint32)
{
    // May run on the thread that received the counter: it only stores the bytes.
    if (type == kProcessValueChanged && payload) {
        // The payload must hold at least four bytes, in the order the text shows them.
        const std::array<quint8, 4> code {payload[0], payload[1], payload[2], payload[3]};
        if (code != m_code) {
            m_code = code;
            m_dirty = true;
        }
    }
    if (NS_Utilities::mainThreadRunning())
        updateIfNeeded();
    else if (m_memAPI)
        MAPI_postObserverEvent(m_memAPI, this);
}

void CTimeDisplay_qarn3::updateIfNeeded()
{
    if (!isVisible())
        return;
    // The getter replaces zero or negative rates by the default, so the division holds. At 20 per
    // second the interval is 50 ms, and a repaint needs at least 51 whole milliseconds.
    const qint64 intervalMs = 1000 / updateFrequency();
    const qint64 now = TClock::now();
    if ((now - m_lastPaintNs) / 1000000 <= intervalMs)
        return;
    if (m_dirty)
        repaint();
    else
        m_lastPaintNs = now;
}

void CTimeDisplay_qarn3::paintEvent(QPaintEvent*)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // Lowered before the bytes are read, so a change that comes later raises it again.
    m_dirty = false;
    m_text = formatText(m_code, m_format);
    QPainter p(this);
    p.fillRect(rect(), palette().color(backgroundRole()));
    p.setPen(palette().color(foregroundRole()));
    p.drawText(kTextX, m_baseline + kBaselineExtra, m_text);
    m_lastPaintNs = TClock::now();
}

QSize CTimeDisplay_qarn3::sizeHint() const
{
    // A zero baseline marks the first call, so the font shrinks just once: 12 points become 9.
    if (m_baseline == 0) {
        QFont f = font();
        if (f.pointSize() > 0)
            f.setPointSize(f.pointSize() * 75 / 100);
        const_cast<CTimeDisplay_qarn3*>(this)->setFont(f);
    }
    const QFontMetrics fm(font());
    m_baseline = fm.ascent() * 75 / 100;
    // Measures the longer form with the trailing full stop, so both forms fit.
    return {fm.boundingRect(QStringLiteral("00:00:00.00.")).width() + 4, m_baseline + 10};
}
