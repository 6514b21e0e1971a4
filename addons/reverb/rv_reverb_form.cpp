/*
 * Runs the hall, room and plate reverb editors with one form class, each described by a variant
 * record that gives its form file, name prefixes, title and first zoom. Parts are found by prefix
 * and suffix, so the same wiring serves all three. The zoom menu drives both the grid picture and
 * the graph, and the grid's current frame becomes the graph's background. An animated panel shows
 * or hides the parameters, and attaching a model opens it and starts watching the room size.
 */
#include "addons/reverb/rv_reverb_form.h"

#include <QCoreApplication>

#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/reverb/wdg_reverb_graph.h"

namespace {
// The zoom indexes: 0 500 ms, 1 1 s, 2 2 s, 3 3 s, 4 4 s, ...
const TReverbVariant_qarn3 kHall {
    "reverbEffect", ":/qarn/forms/reverb_hall.tsv", "largeHall", "SpireHall", "Spire Hall", 4};
// Opens at zoom index 1, a span of 1 s.
const TReverbVariant_qarn3 kRoom {
    "reverbRoomEffect", ":/qarn/forms/reverb_room.tsv", "warmRoom", "SpireRoom", "Spire Room", 1};
// Opens at zoom index 3, a span of 3 s.
const TReverbVariant_qarn3 kPlate {
    "reverbPlateEffect", ":/qarn/forms/reverb_plate.tsv", "plate1", "SpirePlate", "Spire Plate", 3};

// The room's decrement button carries a misspelt name the other forms lack.
const char* const kDecrementNames[] = {"DecZoomTgl", "DecZomTgl"};
} // namespace

CReverbForm_qarn3::CReverbForm_qarn3(const TReverbVariant_qarn3& variant, QWidget* parent, const char* name,
                                     Qt::WindowFlags flags)
    : CEffectModelForm_qarn3(parent, name, flags), m_variant(variant)
{
    // The parts must be built before connectControls and init look them up by name.
    buildEditorForm(QLatin1String(variant.form), QString(), {kWidth, kHeight});
    languageChange();
    connectControls();
    init();
}

// Joins the variant's prefix to the suffix and searches the form on each call; nothing is kept.
// The result can be null, which qobject_cast passes on, so callers test the cast pointer.
QWidget* CReverbForm_qarn3::part(const char* suffix) const
{
    return control(QLatin1String(m_variant.prefix) + QLatin1String(suffix));
}

CReverbGraph_qarn3* CReverbForm_qarn3::graph() const { return qobject_cast<CReverbGraph_qarn3*>(part("ReverbGraph")); }
CPullDownMenu_qarn3* CReverbForm_qarn3::zoomMenu() const
{
    return qobject_cast<CPullDownMenu_qarn3*>(part("ZoomPDMenu"));
}
CAnimMenu_qarn3* CReverbForm_qarn3::panelMenu() const { return qobject_cast<CAnimMenu_qarn3*>(part("AnimMenu")); }
QWidget* CReverbForm_qarn3::parameterFrame() const { return part("Params"); }
CPixmapSwitcher_qarn3* CReverbForm_qarn3::openCloseLabel() const
{
    return qobject_cast<CPixmapSwitcher_qarn3*>(part("OpenCloseLabel"));
}
CTextSlider_qarn3* CReverbForm_qarn3::reverbTimeSlider() const
{
    return qobject_cast<CTextSlider_qarn3*>(part("ParamReverbTime"));
}
// Meters have a prefix of their own, so they do not go through part(): side 'L' looks for that
// prefix followed by "Meter_L".
CPixmapMeter_qarn3* CReverbForm_qarn3::meter(char side) const
{
    return qobject_cast<CPixmapMeter_qarn3*>(
        control(QStringLiteral("%1Meter_%2").arg(QLatin1String(m_variant.meterPrefix), QChar::fromLatin1(side))));
}

// True only for eOpen, and false without a panel. This is stricter than menuStateChanged, which
// treats every status but eClosed as open.
bool CReverbForm_qarn3::isMenuOpen() const { return panelMenu() && panelMenu()->status() == CAnimMenu_qarn3::eOpen; }

// Each link is made only if both of its ends exist, so a form that lacks a part still gets the
// rest.
void CReverbForm_qarn3::connectControls()
{
    CPullDownMenu_qarn3* zoom = zoomMenu();
    CReverbGraph_qarn3* reverb = graph();
    CAnimMenu_qarn3* panel = panelMenu();
    auto* grid = qobject_cast<CPixmapSwitcher_qarn3*>(part("Graph"));
    if (zoom && grid)
        connect(zoom, &CPullDownMenu_qarn3::valueChanged, grid, &CPixmapSwitcher_qarn3::setCurrentImage);
    // Completes the chain from menu to grid to graph background: whenever the grid reports a new
    // index, the graph gets the matching frame.
    if (grid && reverb)
        connect(grid, &CPixmapSwitcher_qarn3::indexChanged, this, &CReverbForm_qarn3::showGridFrame);
    if (zoom && reverb) {
        connect(zoom, &CPullDownMenu_qarn3::valueChanged, reverb, &CReverbGraph_qarn3::setZoom);
        // The way back: when the graph reports a new zoom, the menu is brought to the same index.
        connect(reverb, &CReverbGraph_qarn3::zoomUpdated, zoom, &CPullDownMenu_qarn3::indexChanged);
    }
    if (zoom) {
        if (auto* inc = qobject_cast<COnOffButton_qarn3*>(part("IncZoomTgl")))
            connect(inc, &QPushButton::pressed, zoom, &CPullDownMenu_qarn3::incMenu);
        // Both names are tried on every form; the one that is absent casts to null and is passed
        // over.
        for (const char* name : kDecrementNames)
            if (auto* dec = qobject_cast<COnOffButton_qarn3*>(part(name)))
                connect(dec, &QPushButton::pressed, zoom, &CPullDownMenu_qarn3::decMenu);
    }
    if (panel) {
        if (auto* dial = qobject_cast<COnOffButton_qarn3*>(part("AnimDial")))
            connect(dial, &QPushButton::pressed, panel, &CAnimMenu_qarn3::startAnimation);
        connect(panel, &CAnimMenu_qarn3::stateChanged, this, &CReverbForm_qarn3::menuStateChanged);
        // The frame's visibility follows the panel's showMenu signal; init hides it beforehand.
        if (QWidget* frame = parameterFrame())
            connect(panel, &CAnimMenu_qarn3::showMenu, frame, &QWidget::setVisible);
    }
    if (reverb)
        if (auto* autoZoom = qobject_cast<COnOffButton_qarn3*>(part("AutoZoomButton")))
            connect(autoZoom, &QPushButton::toggled, reverb, &CReverbGraph_qarn3::setAutoZoom);
}

void CReverbForm_qarn3::showGridFrame()
{
    // The graph draws over the grid of its time span: the grid's frame is its
    // background.
    auto* grid = qobject_cast<CPixmapSwitcher_qarn3*>(part("Graph"));
    CReverbGraph_qarn3* reverb = graph();
    // With no sub-images there is no frame to cut, so the graph keeps the background it has.
    if (!grid || !reverb || grid->nSubImages() < 1)
        return;
    // One copy of the frame for every reverb window that shows it.
    reverb->setBackgroundPixmap(
        NS_Utilities::sharedStripCell(grid->combinedImage(), 0, grid->getCurrentImageID(), 1, grid->nSubImages()));
}

void CReverbForm_qarn3::languageChange()
{
    // The class name serves as the translation context, so each variant's title is looked up
    // separately.
    setWindowTitle(QCoreApplication::translate(m_variant.className, m_variant.title));
}

// Runs after connectControls, when the parts and their links are in place.
void CReverbForm_qarn3::init()
{
    m_unit = 0;
    setFixedSize(size());
    if (QWidget* frame = parameterFrame())
        frame->hide();
    if (CPullDownMenu_qarn3* zoom = zoomMenu())
        zoom->indexChanged(m_variant.startZoom);
    // Called directly, so the first background does not depend on the grid reporting a change.
    showGridFrame();
    if (auto* mix = qobject_cast<CFader_qarn3*>(part("MixFader")))
        mix->setPalette(mix->palette());
}

// May run more than once. A null model returns early and leaves an existing notifier and the panel
// as they are.
void CReverbForm_qarn3::postInitialize(IMemAPI* model)
{
    if (!model)
        return;
    // A child of the form: it ends with the window and never reports to a
    // deleted one; a second attach replaces it.
    delete m_roomSize.data();
    // The slot is given by its text signature, so RSizeChanged must stay a slot taking one int; a
    // rename would go unnoticed by the compiler.
    m_roomSize =
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectParam%1").arg(kRoomSizeParameter),
                                      -1, SLOT(RSizeChanged(int)), nullptr, nullptr);
    setMenuStatus(1);
}

// The new value is not used: a room size change only makes the reverb time slider refresh, even
// though its own parameter has not moved.
void CReverbForm_qarn3::RSizeChanged(int)
{
    if (CTextSlider_qarn3* slider = reverbTimeSlider())
        slider->forceUpdate();
}

// Any value other than 0 opens the panel.
void CReverbForm_qarn3::setMenuStatus(int open)
{
    if (CAnimMenu_qarn3* panel = panelMenu())
        panel->setOpen(open != 0);
}

void CReverbForm_qarn3::menuStateChanged()
{
    CAnimMenu_qarn3* panel = panelMenu();
    // Picture 1 stands for every status except eClosed, so the label changes as soon as the panel
    // leaves its closed state.
    if (CPixmapSwitcher_qarn3* label = openCloseLabel(); label && panel)
        label->setCurrentImage(panel->status() != CAnimMenu_qarn3::eClosed ? 1 : 0);
}

// Like the two below, only picks a variant. A null name falls back to the variant's class name.
reverbEffect::reverbEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CReverbForm_qarn3(kHall, parent, name ? name : kHall.className, flags)
{
}

reverbRoomEffect::reverbRoomEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CReverbForm_qarn3(kRoom, parent, name ? name : kRoom.className, flags)
{
}

reverbPlateEffect::reverbPlateEffect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CReverbForm_qarn3(kPlate, parent, name ? name : kPlate.className, flags)
{
}
