/*
 * Prepares each display's picture ahead of time by laying lit slices over a copy of the off strip,
 * so painting only draws a finished pixmap. Image and layout setters as well as model notices lead
 * to compose(), which reads the bits afresh when the interface is ready. On connecting, observer
 * keys for the extra parameters are registered and listed, and the list is used to remove them on
 * disconnect or destruction. The multi-item display also trades its private configuration record
 * for a shared one when it is polished.
 */
#include "widgets/controls/wdg_state_display_bits.h"

#include <QEvent>
#include <QPainter>

#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"

namespace {
// Copies the on slices of the set items over the off picture.
template <class Lit> QPixmap composeSlices(const QPixmap& off, const QPixmap& on, int items, Lit lit)
{
    // Painting goes to a copy, so the caller's off image stays as it was. The slice filled in by
    // lit is both the source area and the target position, which is why callers insist on equal
    // image sizes.
    QPixmap picture = off.copy();
    QPainter p(&picture);
    for (int i = 0; i < items; ++i) {
        QRect slice;
        if (lit(i, &slice))
            p.drawPixmap(slice.topLeft(), on, slice);
    }
    // The painter has to finish before the pixmap is handed on.
    p.end();
    return NS_Utilities::sharedPicture(picture);
}

// The model is called only if isLiveInterface accepts the pointer, which matters in the
// destructors, where the model may already be gone. The keys are dropped either way, so a second
// call finds nothing to remove.
void unregisterAll(IMemAPI* model, TMemProxyBasic_qarn3* proxy, QList<quint32>& keys)
{
    if (model && StdIMemAPI_qarn3::isLiveInterface(model))
        for (quint32 key : std::as_const(keys))
            model->MAPI_unregisterObserver(proxy, key);
    keys.clear();
}
} // namespace

// ---- StateDisplayBit_qarn3 ----

StateDisplayBit_qarn3::StateDisplayBit_qarn3(QWidget* parent, const char*) : QFrame(parent), TBoundControl_qarn3(this)
{
    TBoundControl_qarn3::setNumDefaultKind(0);
    TBoundControl_qarn3::setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

StateDisplayBit_qarn3::~StateDisplayBit_qarn3() { unregisterAll(m_memAPI, this, m_extraKeys); }

int StateDisplayBit_qarn3::readValue() const
{
    if (!memAPIReady())
        return 0;
    if (!m_multi)
        return m_memAPI->MAPI_getValue(m_element, m_parameter, m_channel, 0, nullptr);
    // Going from the last parameter down leaves slice 0 in bit 0. With 3 slices and parameter
    // values 5, 0, 1, v becomes 1, then 2, then 5 (binary 101); any nonzero value counts as a set
    // bit.
    int v = 0;
    for (int k = m_slices - 1; k >= 0; --k)
        v = (v << 1) | (m_memAPI->MAPI_getValue(m_element, short(m_parameter + k), m_channel, 0, nullptr) ? 1 : 0);
    return v;
}

void StateDisplayBit_qarn3::compose()
{
    if (m_on.isNull() || m_off.isNull() || m_on.size() != m_off.size() || m_slices <= 0)
        return;
    setFixedSize(m_off.size());
    const int h = m_off.height() / m_slices;
    // While the interface is ready the picture follows the model, and m_value serves only without
    // it. With a height of 60, 3 slices and the value 5, the slices at y 0 and y 40 are lit.
    const int v = memAPIReady() ? readValue() : m_value;
    m_picture = composeSlices(m_off, m_on, m_slices, [&](int i, QRect* slice) {
        *slice = QRect(0, i * h, m_off.width(), h);
        // Shifting a 32-bit value by 32 or more is undefined, so slices from 32 on stay off.
        return i < 32 && (quint32(v) >> i) & 1u;
    });
    update();
}

void StateDisplayBit_qarn3::setValue(int v)
{
    if (!NS_Utilities::mainThreadRunning() || v == m_value)
        return;
    m_value = v;
    compose();
    repaint();
}

void StateDisplayBit_qarn3::setCombinedOnImage(const QPixmap& image)
{
    m_on = image;
    // The size is taken here as well, because compose() returns early until both images are
    // present and match.
    if (!image.isNull())
        setFixedSize(image.size());
    compose();
}

void StateDisplayBit_qarn3::setCombinedOffImage(const QPixmap& image)
{
    m_off = image;
    if (!image.isNull())
        setFixedSize(image.size());
    compose();
}

void StateDisplayBit_qarn3::setnSubImages(int count)
{
    m_slices = count;
    compose();
}

void StateDisplayBit_qarn3::process(const quint8*, int type, quint32)
{
    if (type != kProcessValueChanged || !memAPIReady())
        return;
    if (!onGuiThreadOrRepost())
        return;
    setWidgetShowState(this);
    setValue(readValue());
}

void StateDisplayBit_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    {
        // The inner block ends the silent helper's lifetime before the first reading is processed
        // below.
        TMemSilentHelper_qarn3 silent(m_silent);
        TMemProxy_qarn3::connectMemAPI();
        unregisterAll(m_memAPI, this, m_extraKeys);
        // Counting starts at 1 because the extra list holds only the parameters after the first:
        // parameter 10 with 3 slices adds 11 and 12. Mode and slice count are read at this moment,
        // so changing them later leaves the registered keys as they are until the next connect.
        if (m_multi)
            for (int k = 1; k < m_slices; ++k) {
                const quint32 key = MAPI_ObserverKey(m_element, m_parameter + k, m_channel);
                m_memAPI->MAPI_registerObserver(this, key, nullptr);
                m_extraKeys.append(key);
            }
    }
    process(nullptr, kProcessValueChanged, 0);
}

void StateDisplayBit_qarn3::disconnectMemAPI()
{
    if (m_ready && memAPIReady())
        unregisterAll(m_memAPI, this, m_extraKeys);
    TMemProxy_qarn3::disconnectMemAPI();
}

void StateDisplayBit_qarn3::paintEvent(QPaintEvent*)
{
    if (!m_picture.isNull())
        QPainter(this).drawPixmap(0, 0, m_picture);
}

// ---- CStateDisplayMulti_qarn3 ----

CStateDisplayMulti_qarn3::CStateDisplayMulti_qarn3(QWidget* parent, const char* name)
    : QWidget(parent), TBoundControl_qarn3(this), m_pd(new CStateDisplayMulti_PD)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_pd->m_name = objectName();
    rebuildGroups();
}

CStateDisplayMulti_qarn3::~CStateDisplayMulti_qarn3()
{
    // Observers are removed first, while this object is still intact. A record that has been
    // passed to the cache server is not deleted here.
    unregisterAll(m_memAPI, this, m_keys);
    if (m_ownsRecord)
        delete m_pd;
}

void CStateDisplayMulti_qarn3::share()
{
    if (!m_ownsRecord || m_pd->m_refCount != 0)
        return;
    TCacheServer* server = TCacheServer::find(this);
    if (!server)
        return;
    // Addresses resolved for the private record are dropped before it is offered for sharing;
    // compose() below resolves them again if a model is set.
    m_pd->extra.clear();
    // The answer may be a record that an equally named display stored earlier, so its settings
    // replace the ones made here. From now on this display's setters write to the shared record.
    auto* shared = static_cast<CStateDisplayMulti_PD*>(server->getOrInsert(objectName(), m_pd));
    m_pd = shared;
    m_ownsRecord = false;
    compose();
}

bool CStateDisplayMulti_qarn3::event(QEvent* e)
{
    if (e->type() == QEvent::Polish)
        share();
    return QWidget::event(e);
}

// Pairs the two semicolon lists into a table from first item to y position: groups "0;5" and
// starts "0;100" place item 5 at y 100. Lists of different length are ignored as a whole, and for
// a repeated item the first entry wins.
void CStateDisplayMulti_qarn3::rebuildGroups()
{
    QMap<int, int>& table = m_pd->groupTable;
    table.clear();
    if (m_pd->total != 0 && !m_pd->groups.isEmpty() && !m_pd->starts.isEmpty()) {
        const QStringList g = m_pd->groups.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList s = m_pd->starts.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (g.size() == s.size() && !g.isEmpty())
            for (int i = 0; i < g.size(); ++i) {
                const int key = std::atoi(g[i].toLatin1().constData());
                if (!table.contains(key))
                    table.insert(key, std::atoi(s[i].toLatin1().constData()));
            }
    }
    // itemTop() relies on item 0 having a position, so it gets y 0 when the lists give none.
    if (!table.contains(0))
        table.insert(0, 0);
    compose();
}

void CStateDisplayMulti_qarn3::setImgOnList(const QPixmap& image)
{
    m_pd->on = image;
    compose();
}
void CStateDisplayMulti_qarn3::setImgOffList(const QPixmap& image)
{
    m_pd->off = image;
    compose();
}
void CStateDisplayMulti_qarn3::setTtlNumber(const int total)
{
    m_pd->total = total;
    rebuildGroups();
}
void CStateDisplayMulti_qarn3::setItemGroups(const QString& text)
{
    m_pd->groups = text;
    rebuildGroups();
}
void CStateDisplayMulti_qarn3::setItemStarts(const QString& text)
{
    m_pd->starts = text;
    rebuildGroups();
}
void CStateDisplayMulti_qarn3::setImageHeight(const int height)
{
    m_pd->imageHeight = height;
    rebuildGroups();
}

void CStateDisplayMulti_qarn3::setXtraInfo(const QString& text)
{
    if (text == m_pd->xtraInfo)
        return;
    m_pd->xtraInfo = text;
    // Clearing the resolved addresses makes resolveExtra() look up the new text at the next
    // compose or connect; unchanged text keeps them.
    m_pd->extra.clear();
}

void CStateDisplayMulti_qarn3::resolveExtra()
{
    // A positive count marks the addresses as resolved. While it is zero, each compose tries
    // again.
    if (m_pd->extra.count > 0 || !m_memAPI || m_pd->xtraInfo.isEmpty())
        return;
    m_memAPI->MAPI_resolveNamedAddress(&m_pd->extra, m_pd->xtraInfo);
}

int CStateDisplayMulti_qarn3::sliceHeight() const
{
    if (m_pd->imageHeight != 0)
        return m_pd->imageHeight;
    return m_pd->total > 0 ? m_pd->on.height() / m_pd->total : 0;
}

// Walks from item 0, jumping to a group's start where the table has one and otherwise adding one
// slice height. With starts 0 for item 0 and 100 for item 5 and a height of 20, item 4 lies at 80,
// item 5 at 100 and item 6 at 120.
int CStateDisplayMulti_qarn3::itemTop(int item) const
{
    int y = 0;
    for (int i = 0; i <= item; ++i)
        y = m_pd->groupTable.contains(i) ? m_pd->groupTable.value(i) : y + sliceHeight();
    return y;
}

bool CStateDisplayMulti_qarn3::itemBit(int item) const
{
    if (!memAPIReady())
        return false;
    // Layouts with a total other than 18 skip the first six bit positions. With a total of 12,
    // item 0 is bit 6 of the primary value, and item 3 gives v = 9, which is bit 1 of the first
    // extra address.
    const int g = m_pd->total == 18 ? 0 : 6;
    const int v = item + g;
    auto extraBit = [&](int index, int bit) {
        // An address that was not resolved reads as off.
        if (index >= m_pd->extra.count)
            return false;
        const TMemAddressEntry_qarn3& e = m_pd->extra.entries[index];
        return ((quint32(m_memAPI->MAPI_getValue(e.element, e.parameter, m_channel, 0, nullptr)) >> bit) & 1u) != 0;
    };
    if (v <= 7)
        return (quint32(currentValue()) >> v) & 1u;
    if (v <= 15)
        return extraBit(0, v - 8);
    if (v == 16)
        return extraBit(1, 0);
    if (v == 17)
        return extraBit(2, 0);
    return extraBit(3, v - 18);
}

void CStateDisplayMulti_qarn3::compose()
{
    const CStateDisplayMulti_PD& pd = *m_pd;
    if (pd.on.isNull() || pd.off.isNull() || pd.on.size() != pd.off.size())
        return;
    setFixedSize(pd.off.size());
    // Must come before the slices are composed, since itemBit() reads the resolved addresses.
    if (m_memAPI)
        resolveExtra();
    const int h = sliceHeight();
    m_picture = composeSlices(pd.off, pd.on, pd.total, [&](int i, QRect* slice) {
        *slice = QRect(0, itemTop(i), pd.off.width(), h);
        return itemBit(i);
    });
    update();
}

void CStateDisplayMulti_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemSilentHelper_qarn3 silent(m_silent);
    TMemProxy_qarn3::connectMemAPI();
    unregisterAll(m_memAPI, this, m_keys);
    resolveExtra();
    for (int i = 0; i < m_pd->extra.count; ++i) {
        const TMemAddressEntry_qarn3& e = m_pd->extra.entries[i];
        const quint32 key = MAPI_ObserverKey(e.element, e.parameter, m_channel);
        // Several entries can name one parameter, or the primary one, and each key is to be
        // registered just once.
        if (key == observerKey() || m_keys.contains(key))
            continue;
        m_memAPI->MAPI_registerObserver(this, key, nullptr);
        m_keys.append(key);
    }
}

void CStateDisplayMulti_qarn3::disconnectMemAPI()
{
    if (m_ready && memAPIReady())
        unregisterAll(m_memAPI, this, m_keys);
    TMemProxy_qarn3::disconnectMemAPI();
}

void CStateDisplayMulti_qarn3::process(const quint8*, int type, quint32)
{
    if (!memAPIReady())
        return;
    if (!onGuiThreadOrRepost())
        return;
    if (type == kProcessCopy)
        return;
    setWidgetShowState(this);
    // The picture is rebuilt without comparing values, because a notice may concern an extra
    // address while the primary value is unchanged.
    compose();
    repaint();
}

void CStateDisplayMulti_qarn3::paintEvent(QPaintEvent*)
{
    if (!m_picture.isNull())
        QPainter(this).drawPixmap(0, 0, m_picture);
}
