/*
 * Lays channel strips side by side in a scroll area and folds their sections together. The group
 * takes its measures and foldable sections from the first strip, and one mask, shownMask, says
 * which sections are visible in all strips. A mask change goes through relayout, which stacks the
 * sections and records the height, and then applyHeight, which fits the window to it. A window is
 * set up by installing a filled group, calling finishStrips, binding the strips to the model and
 * then running their postInitialize. The mask is also the window's private data and may arrive
 * from another thread.
 */
#include "addons/shared/overview/sh_layer_window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"

CStripGroup_qarn3::CStripGroup_qarn3(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_NoSystemBackground);
}

// The strip must already be a child of the group with its layers appended: its index among the
// children gives its x position, and the first strip's layer mask serves for the whole group. The
// third strip lands at 2 * stripWidth. The object name set here replaces the strip's own.
void CStripGroup_qarn3::addStrip(CStripBase_qarn3* strip, int number)
{
    strip->setObjectName(QStringLiteral("ChannelStrip%1").arg(number));
    strip->setAttribute(Qt::WA_StaticContents);
    if (stripHeight == 0 || stripWidth == 0) {
        measureStrip(strip);
        firstStrip = strip;
        foldableMask = strip->layerData()->layeredMask;
    }
    const int index = int(strips().indexOf(strip));
    strip->move(index * stripWidth, 0);
    strip->setLayerNumber(number);
}

void CStripGroup_qarn3::measureStrip(QObject* strip)
{
    // The strip's outline: its first frame.
    if (auto* frame = strip->findChild<QFrame*>()) {
        stripHeight = frame->height();
        stripWidth = frame->width();
        resize(stripWidth * std::max(stripCount, 1), stripHeight);
        laidOutHeight = stripHeight;
    }
}

// Direct children in child order, which is also the order from left to right. Raising or lowering
// a strip would change that order.
QList<CStripBase_qarn3*> CStripGroup_qarn3::strips() const
{
    QList<CStripBase_qarn3*> out;
    for (QObject* child : children())
        if (auto* s = qobject_cast<CStripBase_qarn3*>(child))
            out.append(s);
    return out;
}

void CStripGroup_qarn3::relayout()
{
    int y = 0;
    for (CStripBase_qarn3* strip : strips()) {
        y = 0;
        bool compositeDone = false;
        unsigned layer = 0;
        const CLayerData_qarn3& layers = *strip->layerData();
        for (int e = 0; e < layers.size(); ++e) {
            // Two counters run here: e numbers all entries and indexes foldableMask, while layer
            // numbers the foldable ones and indexes shownMask. If entry 2 is fixed, entry 3 uses
            // bit 2 of shownMask.
            const bool foldable = foldableMask >> (e % 32) & 1u;
            const bool shown = foldable ? (shownMask >> (layer % 32) & 1u) != 0 : true;
            const bool visible = strip->layerVisible(e, shown, shownMask);
            QWidget* w = layers[e];
            auto* composite = qobject_cast<CCompositeAux_qarn3*>(w);
            if (composite && composite->hasLayering()) {
                if (!compositeDone) {
                    // The composite folds its own send groups, so it gets eight mask bits starting
                    // at its first entry: in an input strip that is layer 7, hence bits 7 to 14.
                    // Its height is read afterwards, when the collapse has been applied. Its later
                    // entries place nothing.
                    composite->setLayerCollapsed(quint8((shownMask >> layer) & 0xFFu));
                    composite->setLayerMoved(y);
                    y += composite->height();
                    compositeDone = true;
                }
            } else if (visible) {
                if (w) {
                    if (w->y() != y)
                        w->move(w->x(), y);
                    y += w->height();
                    w->show();
                }
            } else if (w) {
                w->hide();
            }
            if (foldable)
                ++layer;
        }
    }
    // Each strip starts again at y = 0, so the height left here is the last strip's; the strips
    // need matching sections.
    laidOutHeight = y;
    resize(width(), y);
}

// Moves the index on to the next foldable entry and leaves it there, so the caller must step past
// it before asking again. With mask 0xFFF and 13 entries, index 12 runs on to 32, where the bit
// test wraps to bit 0, and the size check then returns null. The returned text lives in m_name
// until the next successful call.
const char* CStripGroup_qarn3::layerName(unsigned* index)
{
    CStripBase_qarn3* strip = strips().value(0);
    if (!strip)
        return nullptr;
    const CLayerData_qarn3& layers = *strip->layerData();
    if (layers.layeredMask != 0)
        while (!(layers.layeredMask >> (*index % 32) & 1u))
            ++*index;
    if (*index >= unsigned(layers.size()))
        return nullptr;
    m_name = layers.sectionNames.value(int(*index)).toUtf8();
    return m_name.constData();
}

CLayerWindow_qarn3::CLayerWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TStripWindowConfig& config)
    : CEditorWindow_qarn3(addOn), firstNumber(config.firstNumber), m_stripClass(config.stripClass),
      m_firstChannel(config.firstChannel), m_step(config.step)
{
    setAttribute(Qt::WA_StaticContents);
    if (config.name)
        setObjectName(QString::fromUtf8(config.name));
    // Copied after the object name is set; a later renaming does not reach it.
    layerKey = objectName();
    setWindowTitle(config.caption);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameStyle(QFrame::NoFrame);
    m_scroll->setLineWidth(0);
    grid->addWidget(m_scroll, 0, 0);
}

CLayerWindow_qarn3::~CLayerWindow_qarn3()
{
    // The strips first, then the handler.
    destroyStrips();
    delete m_handler;
}

int CLayerWindow_qarn3::readValue(const char* key, int channel) const
{
    IMemAPI* model = attachedModel();
    if (!model)
        return 0;
    // The empty second record ends the table. An element still negative after resolving means an
    // unknown key, which returns 0, so callers cannot tell that from a stored 0.
    TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    return names[0].element < 0
               ? 0
               : model->MAPI_getValue(names[0].element, names[0].parameter, short(channel), 0, nullptr);
}

void CLayerWindow_qarn3::destroyStrips()
{
    // takeWidget gives ownership back to the caller, so the group is deleted here together with
    // its strips. The null m_group then makes the layer methods return their defaults.
    delete m_scroll->takeWidget();
    m_group = nullptr;
}

void CLayerWindow_qarn3::install(CStripGroup_qarn3* group)
{
    m_group = group;
    // The scroll area takes ownership and deletes a group it held before.
    m_scroll->setWidget(group);
}

void CLayerWindow_qarn3::finishStrips()
{
    // Needs an installed group with its measures and count. Sixteen strips of 60 x 500 give a 960
    // x 500 group in a 962 x 502 window.
    const QSize size(m_group->stripWidth * m_group->stripCount + 2, m_group->stripHeight + 2);
    m_group->resize(size - QSize(2, 2));
    setMaximumSize(size);
    resize(size);
    m_handler = new CLayerHandler(this);
}

const char* CLayerWindow_qarn3::layerName(unsigned& cursor) { return m_group ? m_group->layerName(&cursor) : ""; }

// True when the layer's bit is clear, the state that setLayerShown produces with fold set.
bool CLayerWindow_qarn3::isLayerShown(unsigned layer) { return m_group && !(m_group->shownMask >> (layer % 32) & 1u); }

// Takes an entry number, counting fixed sections, whereas the layer methods above and below count
// foldable ones.
bool CLayerWindow_qarn3::hasLayer(unsigned entry) { return m_group && (m_group->foldableMask >> (entry % 32) & 1u); }

void CLayerWindow_qarn3::setLayerShown(int layer, bool fold)
{
    if (!m_group)
        return;
    const uint32_t bit = 1u << (unsigned(layer) % 32);
    // Folding clears the bit: mask 0xFFF with layer 2 folded becomes 0xFFB.
    m_group->shownMask = fold ? m_group->shownMask & ~bit : m_group->shownMask | bit;
    m_group->relayout();
    applyHeight();
}

int CLayerWindow_qarn3::layerCount() { return m_group ? int(m_group->strips().size()) : 0; }

void CLayerWindow_qarn3::setLayerMask(int mask)
{
    if (!m_group || uint32_t(mask) == m_group->shownMask)
        return;
    m_group->shownMask = uint32_t(mask);
    m_group->relayout();
    // Holds back painting while the window changes height, so the new layout appears in one
    // repaint.
    setUpdatesEnabled(false);
    applyHeight();
    setUpdatesEnabled(true);
}

int CLayerWindow_qarn3::layerMask() { return m_group ? int(m_group->shownMask) : 0; }

void CLayerWindow_qarn3::applyHeight()
{
    // The maximum goes first, because a resize beyond the old maximum would be cut off when
    // sections unfold. The 2 matches the margin in finishStrips.
    setMaximumHeight(m_group->laidOutHeight + 2);
    resize(width(), m_group->laidOutHeight + 2);
}

HRESULT CLayerWindow_qarn3::SavePrivateData(QVariant& out)
{
    out = QVariant(layerMask());
    return S_OK;
}

HRESULT CLayerWindow_qarn3::LoadPrivateData(const QVariant& in)
{
    // A value that does not convert gives 0, which clears the bit of each foldable section. A mask
    // applied before a group is installed is dropped.
    postLayerMask(in.toUInt());
    return S_OK;
}

void CLayerWindow_qarn3::postLayerMask(unsigned mask)
{
    // Widgets may be changed only on the main thread, so a call from elsewhere is posted and
    // returns before the mask is applied.
    if (NS_Utilities::mainThreadRunning()) {
        setLayerMask(int(mask));
        return;
    }
    // The event guards its receiver: a mask still queued when the window is
    // destroyed is dropped instead of reaching a dead window.
    QApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                            new TMarshallEvent_qarn3(this, &CLayerWindow_qarn3::maskCallback, int(mask)));
}

void CLayerWindow_qarn3::maskCallback(QObject* receiver, int mask)
{
    if (auto* window = qobject_cast<CLayerWindow_qarn3*>(receiver))
        window->postLayerMask(unsigned(mask));
}

void CLayerWindow_qarn3::connectStrips(IMemAPI* api, const char* className, int firstChannel, int step,
                                       const QList<QObject*>* strips)
{
    if (!api || (!strips && !m_group))
        return;
    QList<QObject*> found;
    if (!strips) {
        // The search covers nested objects and subclasses, and the place in the result decides the
        // channel: with step 2 the fourth match gets firstChannel + 6. A given list skips the
        // search and needs neither className nor a group.
        for (QObject* o : m_group->findChildren<QObject*>())
            if (o->inherits(className))
                found.append(o);
        strips = &found;
    }
    for (int k = 0; k < strips->size(); ++k)
        api->MAPI_connectWidgetTree((*strips)[k], firstChannel + k * step);
}

void CLayerWindow_qarn3::bindWidgets(IMemAPI* model) { connectStrips(model, m_stripClass, m_firstChannel, m_step); }

void CLayerWindow_qarn3::attached(IMemAPI*)
{
    if (m_group)
        for (CStripBase_qarn3* strip : m_group->strips())
            strip->postInitialize();
}

void CLayerWindow_qarn3::contextMenuEvent(QContextMenuEvent* event)
{
    // The handler is made in finishStrips; until then there is no menu.
    if (!event || !m_handler)
        return;
    setFocus();
    m_handler->executeLayerMenu(this, event->globalPos());
}
