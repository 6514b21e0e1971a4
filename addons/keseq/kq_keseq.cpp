/*
 * Builds the equalizer's window from a form resource and wires its controls, found by name, to one
 * another and to the curve graph. A press of the flat button records an undo step, flattens the
 * curve and starts a timer whose timeouts make the graph set defaults; a click or a mouse release
 * stops it. The two filter type knobs decide whether the gains of the outer bands can be used.
 * Folding is kept in two flags, one for the wanted state and one telling whether the controls have
 * already been moved to match it.
 */
#include "addons/keseq/kq_keseq.h"

#include <QBuffer>
#include <QDataStream>
#include <QEvent>

#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_hotspot_label.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/displays/visualeq/wdg_veq_graph.h"

namespace {
// The filter types of bands 1 and 6 above which the band has a gain.
constexpr int kLastTypeWithoutGain = 1;
// The controls whose parameters the flat button's undo step records, in
// order; the graph records the parameters it follows.
const char* const kFlatUndoControls[] = {
    "volumeDialLC", "volumeDialQ1", "volumeDialQ2", "volumeDialQ3", "volumeDialQ4", "volumeDialHC",
    "sw1Toggle",    "sw2Toggle",    "sw3Toggle",    "sw4Toggle",    "sw5Toggle",    "sw6Toggle",
    "volumeDialL",  "volumeDialR",  "typeToggle",   "VEQGraphBG",
};
} // namespace

// The form is built first because the lookups by name need its controls. A control that is missing
// just loses its connections. init() comes last: it measures the finished form and makes the
// timer, which the flat button's slots use without a null check, so it must exist before the first
// mouse event arrives.
Keseq::Keseq(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEffectModelForm_qarn3(parent, name ? name : "Keseq", flags)
{
    buildEditorForm(QStringLiteral(":/qarn/forms/keseq.tsv"), QStringLiteral("Kesequalizer"), {kWidth, kHeight});
    languageChange();

    auto* graph = control<CVEQGraph_qarn3>("VEQGraphBG");
    auto* lowType = control<CDial_qarn3>("volumeDialLC");
    auto* highType = control<CDial_qarn3>("volumeDialHC");
    auto* flat = control<COnOffButton_qarn3>("flatToggle");
    if (graph) {
        if (auto* g1 = control<CDial_qarn3>("volumeDialG1"))
            connect(graph, &CVEQGraph_qarn3::setEq1SelDisabled, g1, &QWidget::setDisabled);
        if (auto* in = control<COnOffButton_qarn3>("zoomInButton"))
            connect(in, &QPushButton::pressed, graph, &CVEQGraph_qarn3::doZoomIn);
        if (auto* out = control<COnOffButton_qarn3>("zoomOutButton"))
            connect(out, &QPushButton::pressed, graph, &CVEQGraph_qarn3::doZoomOut);
        if (lowType)
            connect(lowType, &QDial::valueChanged, graph, &CVEQGraph_qarn3::setG1Status);
        if (highType)
            connect(highType, &QDial::valueChanged, graph, &CVEQGraph_qarn3::setG6Status);
    }
    if (auto* bar = control<CHotspotLabel_qarn3>("closeBarLabel"))
        connect(bar, &CHotspotLabel_qarn3::hotspotClicked, this, &Keseq::handleCloseBar);
    if (flat) {
        connect(flat, &QPushButton::pressed, this, &Keseq::startFlatSeq);
        connect(flat, &QPushButton::clicked, this, &Keseq::resetFlatTimer);
        // A release off the button ends the press without a click: the
        // defaults must not go on being set, so every release stops them.
        flat->installEventFilter(this);
    }
    if (auto* type = control<COnOffButton_qarn3>("typeToggle"))
        connect(type, &QPushButton::clicked, this, &Keseq::typeButtonPushed);
    // The filter types also reach the gains when the knobs are bound, so a
    // band whose type already stands at 0 shows no gain from the start.
    for (CDial_qarn3* dial : {lowType, highType}) {
        if (!dial)
            continue;
        const auto handler = dial == lowType ? &Keseq::handleChageLowFilterType : &Keseq::handleChangeHighFilterType;
        // One change may arrive through both signals. That does no harm, as the handler derives
        // the state from the type alone and setting it twice changes nothing.
        connect(dial, &QDial::valueChanged, this, handler);
        connect(dial, &CDial_qarn3::memoryAPIValueChange, this, handler);
        if (graph)
            connect(dial, &CDial_qarn3::memoryAPIValueChange, graph,
                    dial == lowType ? &CVEQGraph_qarn3::setG1Status : &CVEQGraph_qarn3::setG6Status);
    }
    init();
}

// The event is passed on to the base class, so the button still sees its release and can emit
// clicked. On an ordinary click the timer is thus stopped twice, and the second stop does nothing.
bool Keseq::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == control(QStringLiteral("flatToggle")))
        resetFlatTimer();
    return CEffectModelForm_qarn3::eventFilter(watched, event);
}

void Keseq::languageChange() { setWindowTitle(QStringLiteral("Kesequalizer")); }

// Takes the present height as the open one, so it has to run while the form is unfolded: 400 gives
// a folded height of 400 - 192 = 208. Each call makes a new timer, hence the single call from the
// constructor.
void Keseq::init()
{
    m_unit = 0;
    m_flatTimer = new QTimer(this);
    if (auto* graph = control<CVEQGraph_qarn3>("VEQGraphBG"))
        connect(m_flatTimer, &QTimer::timeout, graph, &CVEQGraph_qarn3::doDefault);
    m_laidOut = true;
    m_collapsed = false;
    m_collapsedHeight = height() - kGraphFold;
    m_openHeight = m_currentHeight = height();
    updateSize();
}

void Keseq::updateSize()
{
    m_currentHeight = m_collapsed ? m_collapsedHeight : m_openHeight;
    setFixedSize(width(), m_currentHeight);
}

// The bar and the background are shifted relative to where they stand, so a repeated shift would
// add up. m_laidOut lets it happen once per change of state: folding takes the bar from 380 to
// 188, opening brings it back to 380.
void Keseq::translateControls()
{
    QWidget* bar = control(QStringLiteral("closeBarLabel"));
    QWidget* background = control(QStringLiteral("backGround"));
    const int shift = m_collapsed ? -kGraphFold : kGraphFold;
    if (!m_laidOut) {
        if (bar)
            bar->move(bar->x(), bar->y() + shift);
        if (background)
            background->setFixedHeight(background->height() + shift);
    }
    for (const char* name : {"VEQGraphBG", "zoomInButton", "zoomOutButton"})
        if (QWidget* w = control(QLatin1String(name)))
            w->setVisible(!m_collapsed);
    m_laidOut = true;
}

// The state flips first because both following calls read it, and m_laidOut is cleared to allow
// one shift.
void Keseq::handleCloseBar()
{
    // The bar folds the graph away and opens it again.
    m_collapsed = !m_collapsed;
    m_laidOut = false;
    translateControls();
    updateSize();
}

// The dial stays in view but greyed, while its label disappears.
void Keseq::setBandGainEnabled(const char* dial, const char* label, bool on)
{
    if (QWidget* d = control(QLatin1String(dial)))
        d->setEnabled(on);
    if (QWidget* l = control(QLatin1String(label))) {
        l->setEnabled(on);
        l->setVisible(on);
    }
}

void Keseq::handleChageLowFilterType(int type)
{
    setBandGainEnabled("volumeDialG1", "G1Label", type > kLastTypeWithoutGain);
}

void Keseq::handleChangeHighFilterType(int type)
{
    setBandGainEnabled("volumeDialG6", "G6Label", type > kLastTypeWithoutGain);
}

void Keseq::startFlatSeq()
{
    auto* graph = control<CVEQGraph_qarn3>("VEQGraphBG");
    // The parameters are recorded before doFlat() changes them; taken afterwards, the undo step
    // would restore the flat curve.
    if (IMemAPIxtnd* model = memAPI()) {
        auto* buffer = new QBuffer;
        buffer->open(QIODevice::WriteOnly);
        {
            // The inner block ends the stream before its buffer is closed. Names that give no
            // control, or one that is not bound to parameters, are passed over.
            QDataStream stream(buffer);
            for (const char* name : kFlatUndoControls)
                if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(control(QLatin1String(name))))
                    proxy->copyParameters(stream, 0);
        }
        buffer->close();
        model->MAPI_pushUndoObject(buffer);
    }
    if (graph)
        graph->doFlat();
    // The first timeout comes a full second after the press, so a short click flattens the curve
    // and leaves the other parameters alone.
    setFlatTimer();
}

void Keseq::setFlatTimer()
{
    // Starting a running timer again would begin its second anew and put off the next timeout.
    if (!m_flatTimer->isActive())
        m_flatTimer->start(kFlatRepeatMs);
}

void Keseq::resetFlatTimer() { m_flatTimer->stop(); }

void Keseq::typeButtonPushed()
{
    // The LED's present state decides the new one: 0 switches a lit LED off, 2 switches a dark one
    // on.
    if (auto* led = control<COnOffButton_qarn3>("driveCleanToggle"))
        led->handleStateChanged(led->isOn() ? 0 : 2);
}
