/*
 * Turns model values and mouse gestures into a painted column of send bars. A model change reaches
 * a sub-control's process(), goes through applyModelValue() and SetValue() and ends in the
 * composite's valueChange(), which asks for a repaint. A mouse event enters at the composite, is
 * matched to a bar by hitTest() and runs through the same SetValue(), this time writing to the
 * model. Counters gather layout and repaint requests, so a burst of changes costs one pass.
 */
#include "widgets/controls/wdg_composite_aux.h"

#include <QBuffer>
#include <QDataStream>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/named_address.h"
#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_helpers.h"

// ---- CAuxChild_qarn3 ----

CAuxChild_qarn3::CAuxChild_qarn3(CCompositeAux_qarn3* composite) : QObject(composite), TBoundControl_qarn3(nullptr)
{
    TBoundControl_qarn3::setNumDefaultKind(2);
}

CAuxChild_qarn3::~CAuxChild_qarn3() { unregisterSwitchKeys(); }

CCompositeAux_qarn3* CAuxChild_qarn3::composite() const { return qobject_cast<CCompositeAux_qarn3*>(parent()); }

// Drops the two extra observers. The model is called only while isLiveInterface() accepts it,
// because the destructor can run after the model is gone; the key list is emptied in either case.
void CAuxChild_qarn3::unregisterSwitchKeys()
{
    if (m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI))
        for (quint32 key : std::as_const(m_switchKeys))
            m_memAPI->MAPI_unregisterObserver(this, key);
    m_switchKeys.clear();
}

void CAuxChild_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemSilentHelper_qarn3 silent(m_silent);
    TMemProxy_qarn3::connectMemAPI();
    unregisterSwitchKeys();
    // Both switches lie just below the level: for level 12 the keys are those of 10 and 11. With a
    // level below 2 there is no room for them.
    if (m_parameter > 1)
        for (int k : {2, 1}) {
            const quint32 key = MAPI_ObserverKey(m_element, m_parameter - k, m_channel);
            m_memAPI->MAPI_registerObserver(this, key, nullptr);
            m_switchKeys.append(key);
        }
}

void CAuxChild_qarn3::disconnectMemAPI()
{
    if (m_ready)
        unregisterSwitchKeys();
    TMemProxy_qarn3::disconnectMemAPI();
}

int CAuxChild_qarn3::getSelectorState() const
{
    if (!memAPIReady())
        return 2;
    // Bit 0 of p - 2 gives 2 and a value of exactly 1 at p - 1 gives 1, so a send that is on and
    // pre comes out as 3. A fixed send counts as post whatever the model holds.
    const bool on = m_memAPI->MAPI_getValue(m_element, m_parameter - 2, m_channel, 0, nullptr) & 1;
    const bool pre = !m_fixed && m_memAPI->MAPI_getValue(m_element, m_parameter - 1, m_channel, 0, nullptr) == 1;
    return (on ? 2 : 0) + (pre ? 1 : 0);
}

void CAuxChild_qarn3::applyModelValue(int value, int, bool)
{
    // A change of the on/off or pre/post switch arrives here too, with the level itself unchanged.
    // SetValue() would then return early, so the new state is reported separately to get the bar
    // redrawn.
    const int state = getSelectorState();
    if (state != m_selector) {
        m_selector = state;
        if (CCompositeAux_qarn3* c = composite())
            c->valueChange(value, this);
    }
    SetValue(value);
}

void CAuxChild_qarn3::SetValue(int v)
{
    if (m_fixed)
        v = kFixedValue;
    // An unchanged value ends here without a write. A fixed bar still reports, since kFixedValue
    // is what it holds from its first pass on.
    if (v == m_value) {
        if (m_fixed)
            if (CCompositeAux_qarn3* c = composite())
                c->valueChange(kFixedValue, this);
        return;
    }
    // Stored before the write, so that a change call coming back from the model for this value
    // finds it equal and stops.
    m_value = v;
    if (!m_fixed)
        writeValue(v);
    if (CCompositeAux_qarn3* c = composite())
        c->valueChange(v, this);
}

void CAuxChild_qarn3::SetFixed(bool fixed)
{
    m_fixed = fixed;
    process(nullptr, kProcessValueChanged, 0);
}

// Length of the bar in pixels, scaled to the width of the thumb image: with a range of 0 to 1000
// and an image of 80 pixels, 250 gives 20. An unbound send has an empty range (0 to 0), hence
// length 0, and is not painted.
int CAuxChild_qarn3::PositionFromValue(int v) const
{
    const CCompositeAux_qarn3* c = composite();
    const int minimum = modelMinimum(), maximum = modelMaximum();
    if (!c || maximum == minimum)
        return 0;
    return int(float(v - minimum) / float(maximum - minimum) * float(c->thumbImage().width()));
}

int CAuxChild_qarn3::ValueFromPosition(int x) const
{
    const CCompositeAux_qarn3* c = composite();
    const int minimum = modelMinimum(), maximum = modelMaximum();
    const int w = c ? c->thumbImage().width() : 0;
    if (w == 0)
        return minimum;
    // Reverse of PositionFromValue(): with the bar starting at x = 10, x = 30 gives 20 / 80 of the
    // range, 250 in 0 to 1000. The clamp lets a drag run past either end.
    const int v = minimum + int(float(x - m_rect.left()) / float(w) * float(maximum - minimum));
    return std::clamp(v, minimum, maximum);
}

void CAuxChild_qarn3::paintEventPrimitive(QPainter& p)
{
    CCompositeAux_qarn3* c = composite();
    if (m_hidden || !c)
        return;
    // Painting can come before the delayed layout, so the rectangles are set right now if no
    // layout has placed a bar yet.
    if (!c->getSetPos())
        c->ylayout();
    const int state = getSelectorState();
    const QPixmap& bar = c->stateImage(state > 3 ? 2 : state);
    const QPixmap end = (state == 1 || state == 3) ? c->thumbNailPreImage() : c->thumbNailPostImage();
    const int len = PositionFromValue(m_value);
    if (len <= 0)
        return;
    p.save();
    if (!end.isNull()) {
        // The end image closes the bar with its right edge at the value: for a length of 50 and an
        // end 6 wide, the bar fills 44 pixels and the end the last 6.
        p.setClipRect(QRect(m_rect.left(), m_rect.top(), len - end.width(), bar.height()));
        p.drawPixmap(m_rect.topLeft(), bar);
        p.setClipRect(QRect(m_rect.left() + len - end.width(), m_rect.top(), end.width(), end.height()));
        p.drawPixmap(m_rect.left() + len - end.width(), m_rect.top(), end);
    } else {
        p.setClipRect(QRect(m_rect.left(), m_rect.top(), len, bar.height()));
        p.drawPixmap(m_rect.topLeft(), bar);
    }
    p.restore();
}

void CAuxChild_qarn3::mousePressEvent(QMouseEvent* event)
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
        return; // the model's default gestures
    SetValue(ValueFromPosition(event->position().toPoint().x()));
    m_dragging = true;
}

void CAuxChild_qarn3::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hidden && m_dragging)
        SetValue(ValueFromPosition(event->position().toPoint().x()));
}

void CAuxChild_qarn3::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_hidden && m_dragging) {
        SetValue(ValueFromPosition(event->position().toPoint().x()));
        m_dragging = false;
    }
}

// ---- CCompositeAux_qarn3 ----

CCompositeAux_qarn3::CCompositeAux_qarn3(QWidget* parent, const char*) : QWidget(parent), TBoundControl_qarn3(this)
{
    // Qt does not clear the widget before painting with this attribute, so paintEvent() has to
    // cover the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    TBoundControl_qarn3::setNumDefaultKind(0);
    TBoundControl_qarn3::setUndoEnable(false);
}

CCompositeAux_qarn3::~CCompositeAux_qarn3() = default;

// Lists the sub-controls in creation order, which other methods rely on: position k belongs to
// layer k / kSendsPerLayer.
QList<CAuxChild_qarn3*> CCompositeAux_qarn3::sendChildren() const
{
    QList<CAuxChild_qarn3*> out;
    for (QObject* o : children())
        if (auto* c = qobject_cast<CAuxChild_qarn3*>(o))
            out.append(c);
    return out;
}

// Expands the template into the sub-controls' addresses, from the last one back. The count, the
// index start and the address mode must be set before it, as a repeated text returns at once and
// changing those does not expand it again.
void CCompositeAux_qarn3::setNamedAddress(const QString& text)
{
    if (text == m_template)
        return;
    m_template = text;
    const QObjectList all = children();
    if (all.isEmpty())
        return;
    // With 8 sends and a start of 1, n begins at 8: the last send gets 8 and the first gets 1. In
    // matrix mode n is lowered before use, so the same sends get instancePrefix(7) down to
    // instancePrefix(0).
    int n = m_numChildren + m_childIndexStart - 1;
    CAuxChild_qarn3* lastVisited = nullptr;
    for (auto it = all.crbegin(); it != all.crend() && n >= m_childIndexStart; ++it) {
        auto* child = qobject_cast<CAuxChild_qarn3*>(*it);
        if (!child)
            continue;
        if (m_addrMode == eMatrix) {
            --n;
            child->setNamedAddress(QString(text).replace(QStringLiteral("%1"), instancePrefix(n)));
        } else {
            child->setNamedAddress(QString(text).replace(QStringLiteral("%1"), QString::number(n)));
            --n;
        }
        lastVisited = child;
    }
    if (m_addrMode == eMatrix) {
        if (lastVisited)
            TBoundControl_qarn3::setNamedAddress(lastVisited->namedAddress());
    } else {
        TBoundControl_qarn3::setNamedAddress(QString(text).replace(QStringLiteral("%1"), QStringLiteral("1")));
    }
    parseSymbolicAddress();
}

void CCompositeAux_qarn3::parseSymbolicAddress() { m_channel = -2; }

// One bound send is enough to show the composite. With none bound it is hidden, unless no template
// was given; then its visibility is left alone.
void CCompositeAux_qarn3::applyConnection(int)
{
    const QList<CAuxChild_qarn3*> sends = sendChildren();
    TMemProxy_qarn3* chosen = nullptr;
    for (auto it = sends.crbegin(); it != sends.crend(); ++it)
        if ((*it)->memAPIReady()) {
            chosen = *it;
            break;
        }
    if (!chosen)
        chosen = sends.isEmpty() ? static_cast<TMemProxy_qarn3*>(this) : sends.first();
    if (chosen->memAPIReady())
        show();
    else if (!m_template.isEmpty())
        hide();
}

TMemProxy_qarn3* CCompositeAux_qarn3::realMemoryProxy(QMouseEvent* event)
{
    bool onBar = false;
    CAuxChild_qarn3* hit = hitTest(event->position().toPoint(), &onBar);
    return (hit && onBar) ? hit : nullptr;
}

// ---- settings ----

void CCompositeAux_qarn3::setImage(int index, const QPixmap& image)
{
    m_images[index] = image;
    requestLayout();
}
void CCompositeAux_qarn3::setThumbNailPostImage(const QPixmap& image)
{
    m_endPost = image;
    requestLayout();
}
void CCompositeAux_qarn3::setThumbNailPreImage(const QPixmap& image)
{
    m_endPre = image;
    requestLayout();
}
void CCompositeAux_qarn3::setSelectedNumberImage(const QPixmap& image)
{
    m_numberImage = image;
    updateErasePixmap(nullptr);
    update();
}
void CCompositeAux_qarn3::setSelectedNumberWidth(int width)
{
    m_numberWidth = width;
    updateErasePixmap(nullptr);
    update();
}
void CCompositeAux_qarn3::setSelectedIndex(int index)
{
    m_selectedIndex = index;
    updateErasePixmap(nullptr);
    update();
}

void CCompositeAux_qarn3::setNumChildren(int count)
{
    if (count == m_numChildren)
        return;
    const QList<CAuxChild_qarn3*> old = sendChildren();
    for (auto it = old.crbegin(); it != old.crend(); ++it)
        delete *it;
    // The pointer would otherwise lead to a deleted sub-control. Clearing m_layoutDone makes the
    // next paint place the new ones, which still have empty rectangles.
    m_pressed = nullptr;
    m_layoutDone = false;
    m_numChildren = qint8(count);
    for (int i = 0; i < m_numChildren; ++i)
        new CAuxChild_qarn3(this);
    requestLayout();
}

// The text "20; 30;;x" gives 20, 30 and 0: spaces are trimmed, empty items skipped, and an item
// that is no number counts as 0 and still takes a layer's place.
QVector<int> CCompositeAux_qarn3::parseHeights(const QString& text)
{
    QVector<int> out;
    for (const QString& item : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.append(item.trimmed().toInt());
    return out;
}

// A new list replaces the heights held (it is not appended to them).
void CCompositeAux_qarn3::setHeaderList(const QString& text)
{
    if (text == m_headerText)
        return;
    m_headerText = text;
    m_headerHeights = parseHeights(text);
    requestLayout();
}

void CCompositeAux_qarn3::setLayerList(const QString& text)
{
    if (text == m_layerText)
        return;
    m_layerText = text;
    m_layerHeights = parseHeights(text);
    // Bars are placed by the header heights and not by these, so a repaint is enough.
    requestUpdate();
}

void CCompositeAux_qarn3::setSeparation(int separation)
{
    if (separation < 0 || separation == m_separation)
        return;
    m_separation = separation;
    requestLayout();
}

void CCompositeAux_qarn3::setMargin(int margin)
{
    if (margin < 0 || margin == m_margin)
        return;
    m_margin = margin;
    requestLayout();
}

void CCompositeAux_qarn3::setChildIndexStart(int start)
{
    if (start > 0 && start != m_childIndexStart)
        m_childIndexStart = qint8(start);
}

void CCompositeAux_qarn3::setHeaderHeight(int height)
{
    if (quint8(height) == m_headerHeight)
        return;
    m_headerHeight = quint8(height);
    requestUpdate();
}

void CCompositeAux_qarn3::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    requestUpdate();
}

void CCompositeAux_qarn3::setFixed(bool fixed, int childIndex, int count)
{
    const QObjectList all = children();
    // childIndex counts the QObject children, so a child of another type uses up an index and is
    // passed over.
    for (int i = childIndex; i < all.size() && i < childIndex + count; ++i)
        if (auto* c = qobject_cast<CAuxChild_qarn3*>(all[i]))
            c->SetFixed(fixed);
}

// ---- layers and layout ----

void CCompositeAux_qarn3::setLayerCollapsed(quint8 mask)
{
    if (mask == m_layerMask)
        return;
    m_layerMask = mask;
    const QList<CAuxChild_qarn3*> sends = sendChildren();
    for (int k = 0; k < sends.size(); ++k) {
        // A set bit means shown: mask 0x01 leaves sends 0 to 3 visible and hides send 4 onwards.
        sends[k]->setHidden(!(mask & (1u << (k / kSendsPerLayer))));
        emit layerChanged(mask);
    }
    setFixedHeight(calcHeight());
    requestLayout();
}

void CCompositeAux_qarn3::setLayerMoved(int y)
{
    if (y == this->y())
        return;
    move(x(), y);
    emit layerMoved(y);
}

int CCompositeAux_qarn3::calcHeight() const
{
    int sum = 0;
    for (int i = 0; i < m_layerHeights.size(); ++i)
        if (!layerCollapsed(i))
            sum += m_layerHeights[i];
    // Header 20 and layers 100, 100 and 60 with the second collapsed give 180. With no layer left
    // the header goes too and the height is 0.
    return sum ? sum + m_headerHeight : 0;
}

void CCompositeAux_qarn3::ylayout()
{
    m_layoutRequests = 0;
    int y = m_headerHeight;
    const int x = m_margin;
    int k = 0;
    for (CAuxChild_qarn3* c : sendChildren()) {
        // Only the first send of a shown layer adds that layer's header height; value() gives 0
        // for a layer missing from the list.
        if (k % kSendsPerLayer == 0 && !layerCollapsed(k / kSendsPerLayer))
            y += m_headerHeights.value(k / kSendsPerLayer, 0);
        ++k;
        if (c->isHidden())
            continue;
        c->setRect(QRect(x, y, m_images[2].width(), m_images[2].height()));
        m_layoutDone = true;
        // The separation runs from top to top and not between bars: header 20, layer header 12 and
        // separation 8 put the first bars at 32, 40, 48 and 56.
        y += m_separation;
    }
    requestUpdate();
}

void CCompositeAux_qarn3::requestLayout()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_layoutRequests++ == 0)
        QTimer::singleShot(kLayoutDelayMs, this, &CCompositeAux_qarn3::ylayout);
}

void CCompositeAux_qarn3::requestUpdate()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    if (m_updateRequests++ != 0)
        return;
    // During a delivery the sends are redrawn once at its end, so that the
    // delivery's repaint shows them.
    if (!NS_RepaintLimit::onceAfterDelivery(this, &CCompositeAux_qarn3::forceAnUpdateOf))
        QTimer::singleShot(kUpdateDelayMs, this, &CCompositeAux_qarn3::forceAnUpdate);
}

void CCompositeAux_qarn3::forceAnUpdateOf(QObject* aux) { static_cast<CCompositeAux_qarn3*>(aux)->forceAnUpdate(); }

void CCompositeAux_qarn3::forceAnUpdate()
{
    // Reset before the repaint, because painting may run ylayout(), which requests another update;
    // with the counter still raised that request would start nothing.
    m_updateRequests = 0;
    repaintScreen();
}

// The text goes out only for the bar being dragged, so a model change of another send does not
// disturb the display; the repaint is requested in either case.
void CCompositeAux_qarn3::valueChange(int value, CAuxChild_qarn3* child)
{
    CAuxChild_qarn3* dragged = draggedChild();
    if (!signalsBlocked() && dragged && dragged->m_memAPI) {
        QString text;
        dragged->m_memAPI->MAPI_valueToText(short(dragged->channelIndex()), m_tableId, &text, nullptr, value, 0,
                                            dragged->boundElement(), dragged->boundParameter());
        if (dragged == child)
            emit textualValueChange(text);
    }
    requestUpdate();
}

// ---- drawing ----

void CCompositeAux_qarn3::repaintScreenPrimitive(QPainter& p)
{
    const QList<CAuxChild_qarn3*> sends = sendChildren();
    if (sends.isEmpty())
        return;
    p.drawPixmap(0, 0, m_pixmap, 0, 0, m_pixmap.width(), m_headerHeight);
    int sourceY = m_headerHeight, destY = m_headerHeight;
    for (int i = 0; i < m_layerHeights.size(); ++i) {
        const int h = m_layerHeights[i];
        if (!layerCollapsed(i)) {
            p.drawPixmap(0, destY, m_pixmap, 0, sourceY, m_pixmap.width(), h);
            const int s = m_selectedIndex;
            if (s != -1 && s >= kSendsPerLayer * i && s < kSendsPerLayer * (i + 1))
                p.drawPixmap(0, destY, m_numberImage, m_numberWidth * s, sourceY, m_numberWidth, h);
            destY += h;
        }
        // The source moves past collapsed layers too, the target does not: with header 20 and
        // layers of 100, 100 and 60, collapsing the second copies the third from 220 to 120.
        sourceY += h;
    }
    for (CAuxChild_qarn3* c : sends)
        c->paintEventPrimitive(p);
}

void CCompositeAux_qarn3::updateErasePixmap(QPixmap* pixmap) { m_background = pixmap ? *pixmap : QPixmap(); }

void CCompositeAux_qarn3::repaintScreen()
{
    updateErasePixmap(nullptr);
    repaint();
}

void CCompositeAux_qarn3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateErasePixmap(nullptr);
}

void CCompositeAux_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_background.isNull()) {
        p.drawPixmap(0, 0, m_background);
        return;
    }
    p.fillRect(rect(), palette().color(QPalette::Window));
    repaintScreenPrimitive(p);
}

// ---- mouse ----

CAuxChild_qarn3* CCompositeAux_qarn3::hitTest(const QPoint& p, bool* onBar) const
{
    // For each send the bar is tried before the strip of m_margin pixels left of it, and the first
    // send in order wins where rectangles overlap. *onBar is written only on a hit, so callers
    // preset it.
    for (CAuxChild_qarn3* c : sendChildren()) {
        if (c->isHidden())
            continue;
        if (c->rect().contains(p)) {
            *onBar = true;
            return c;
        }
        if (c->rect().adjusted(-m_margin, 0, 0, 0).contains(p)) {
            *onBar = false;
            return c;
        }
    }
    return nullptr;
}

void CCompositeAux_qarn3::mousePressEvent(QMouseEvent* event)
{
    m_pressed = nullptr;
    m_pressedOnBar = false;
    if (event->button() != Qt::LeftButton)
        return;
    // hitTest() fills m_pressedOnBar before the sub-control sees the press, so the value set by
    // the press already counts as dragged and its text is sent.
    m_pressed = hitTest(event->position().toPoint(), &m_pressedOnBar);
    if (m_pressed && m_pressedOnBar) {
        emit alternativeDisplayBegin();
        m_pressed->mousePressEvent(event);
    }
}

void CCompositeAux_qarn3::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressed && m_pressedOnBar && !m_pressed->isHidden() && m_pressed->isDragging()) {
        m_pressed->mouseMoveEvent(event);
        repaintScreen();
    }
}

void CCompositeAux_qarn3::mouseReleaseEvent(QMouseEvent* event)
{
    CAuxChild_qarn3* pressed = m_pressed;
    if (!pressed)
        return;
    if (m_pressedOnBar) {
        // m_pressed is kept until the end, so that the last value still goes out as text.
        pressed->mouseReleaseEvent(event);
        emit alternativeDisplayEnd();
    } else {
        bool onBar = false;
        IMemAPI* model = pressed->m_memAPI;
        // A click counts only if it is let go on the switch area of the same send; sliding off it
        // cancels.
        if (hitTest(event->position().toPoint(), &onBar) == pressed && !onBar && model && pressed->memAPIReady()) {
            const short e = pressed->boundElement(), ch = pressed->boundChannel();
            const short sw = short(pressed->boundParameter() - 2);
            const int current = model->MAPI_getValue(e, sw, ch, 0, nullptr);
            QBuffer* undo = model->MAPI_createUndoObject();
            if (undo && undo->open(QIODevice::WriteOnly)) {
                QDataStream s(undo);
                TParamInfo info;
                info.element = e;
                info.channel = ch;
                info.parameter = sw;
                info.value = current;
                TParamInfoWriter_qarn3(info, s);
                undo->close();
            }
            // The undo step is kept only when the switch was written.
            if (model->MAPI_setValue(e, sw, ch, current == 0 ? 1 : 0, model->MAPI_allClientsMask(nullptr), 1) >= 0 &&
                undo)
                model->MAPI_pushUndoObject(undo);
            else
                delete undo;
        }
    }
    m_pressed = nullptr;
    m_pressedOnBar = false;
}
