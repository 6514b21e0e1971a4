/*
 * Builds the stereo/mono strip from a form table and wires it up in two stages. The constructor
 * creates the widgets, stores them by name and connects labels to sends and faders; init() then
 * registers the foldable sections, the name editors, the editor openers and the two output-on
 * notifiers. Every later lookup goes through that name table and tolerates a missing widget.
 * Model-dependent work waits for postInitialize(), because the model is reached through the stereo
 * fader. After that, notifier values pick the fader knobs and the link option signal sets the
 * visibility of the cue buttons.
 */
#include "addons/common/ac_editor_guids.h"
#include "addons/MainStereo/ms_strip.h"

#include <QGridLayout>

#include "addons/shared/form/sh_form_builder.h"
#include "widgets/controls/wdg_hotspot_label.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/displays/curves/wdg_eq_curve.h"

namespace {
// View numbers handed to the editor openers in init(): the plain gesture asks for the main view,
// the one with the modifier for the additional view.
constexpr int kMainView = 1, kAdditionalView = 2;
constexpr int kNoModifiers = 0;
constexpr int kNameParameters = 2;
} // namespace

CMastStereo::CMastStereo(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("CMastStereo"));
    // The strip and its frame get the same fixed size, and the grid has no margins or spacing, so
    // the frame covers the strip exactly.
    setFixedSize(kSize);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("CMastStereoLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Form errors are only logged. The strip is still built without the widgets concerned, which
    // is why the lookups below test for null before use.
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/ms_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("CMastStereo: %s", qPrintable(e));
    // control() reads this table, so it must be filled before the first lookup; an unknown name
    // yields null.
    m_controls = form.controls;
    if (QWidget* frame = control(QStringLiteral("frame3"))) {
        frame->setFixedSize(kSize);
        grid->addWidget(frame, 0, 0);
    }
    // A touched send shows its level in its column's pan label, the balance
    // its position; a number typed into a level label moves its fader.
    auto* panLR = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblPanLR")));
    auto* panC = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblPanC")));
    // Both stereo composites share one label, so it shows the text of whichever of them reported
    // last; the centre composite has its own.
    const std::pair<const char*, CLabelDisplay_qarn3*> sends[] = {
        {"CompositeAuxL", panLR}, {"CompositeAuxR", panLR}, {"CompositeAuxC", panC}};
    for (const auto& [name, label] : sends)
        if (auto* aux = qobject_cast<CCompositeAux_qarn3*>(control(QLatin1String(name))); aux && label) {
            connect(aux, &CCompositeAux_qarn3::alternativeDisplayBegin, label, &CLabelDisplay_qarn3::altDisplayBegin);
            connect(aux, &CCompositeAux_qarn3::alternativeDisplayEnd, label, &CLabelDisplay_qarn3::altDisplayEnd);
            connect(aux, &CCompositeAux_qarn3::textualValueChange, label, &CLabelDisplay_qarn3::setText);
        }
    // The dial is known here only as a QWidget, hence the string-based connect. Qt checks these
    // signatures at run time, so a renamed signal or slot gives a warning and a dead connection,
    // not a compile error.
    if (auto* dial = control(QStringLiteral("dialPanLR")); dial && panLR)
        connect(dial, SIGNAL(textualValueChange(QString)), panLR, SLOT(setText(QString)));
    const std::pair<const char*, const char*> levels[] = {{"fadMainFaderLR", "lblFaderLR"},
                                                          {"fadMainFaderC", "lblFaderC"}};
    // Each pair is linked in both directions, and a pair with either widget missing is skipped
    // whole.
    for (const auto& [f, l] : levels) {
        CFader_qarn3* fad = fader(f);
        auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QLatin1String(l)));
        if (!fad || !label)
            continue;
        connect(fad, &CFader_qarn3::textualValueChange, label, &CLabelDisplay_qarn3::setText);
        connect(label, &CLabelDisplay_qarn3::valueChanged, fad, &CFader_qarn3::acceptNum);
    }
    // Runs last because init() looks its widgets up in the table filled above.
    init();
}

CMastStereo::~CMastStereo() = default;

CFader_qarn3* CMastStereo::fader(const char* name) const
{
    return qobject_cast<CFader_qarn3*>(control(QLatin1String(name)));
}

void CMastStereo::init()
{
    // Tells Qt that the contents stay fixed to the top left corner, so enlarging the widget
    // repaints only the newly exposed area.
    setAttribute(Qt::WA_StaticContents);
    // The order fixes the layer numbers, which are also the bits of the folding mask: "EQ" is
    // layer 0 and "Send 5-8" layer 4. CompositeAuxL appears twice because its two send blocks fold
    // separately within one widget. Reordering the rows would change what a saved mask means.
    const std::pair<const char*, const char*> layers[] = {{"Equalizer", "EQ"},           {"Compressor", "Dynamics 1"},
                                                          {"Insert", "Insert"},          {"CompositeAuxL", "Send 1-4"},
                                                          {"CompositeAuxL", "Send 5-8"}, {"Pan", "Balance"}};
    for (const auto& [widget, name] : layers)
        m_layers.appendUILayer(control(QLatin1String(widget)), true, name);
    // The fader section is placed with the others but cannot be folded. It has no name, so a
    // listing by name ends before it, after layers 0 to 5.
    m_layers.appendUILayer(control(QStringLiteral("Fader")), false, nullptr);

    // The template folds and places the stereo-left composite; the other two follow it.
    if (auto* l = qobject_cast<CCompositeAux_qarn3*>(control(QStringLiteral("CompositeAuxL"))))
        for (const char* other : {"CompositeAuxR", "CompositeAuxC"})
            if (auto* o = qobject_cast<CCompositeAux_qarn3*>(control(QLatin1String(other)))) {
                // Folding and moving are passed on by signal, so the right and centre composites
                // need no layer entries of their own.
                connect(l, &CCompositeAux_qarn3::layerChanged, o, &CCompositeAux_qarn3::setLayerCollapsed);
                connect(l, &CCompositeAux_qarn3::layerMoved, o, &CCompositeAux_qarn3::setLayerMoved);
            }
    setupNameEdit();
    for (const char* eq : {"eqEqLR", "eqEqC"})
        if (auto* curve = qobject_cast<CEqCurve_qarn3*>(control(QLatin1String(eq))))
            curve->setMustCatchHandle(true);
    const std::pair<const char*, const char*> openers[] = {{"hotChannelLR", "fadMainFaderLR"},
                                                           {"hotChannelC", "fadMainFaderC"}};
    for (const auto& [label, f] : openers)
        if (auto* hot = qobject_cast<CHotspotLabel_qarn3*>(control(QLatin1String(label))); hot && fader(f)) {
            // Each channel label gets two openers that differ in view and modifier. Both take the
            // fader of the same column, and an opener is made only if label and fader exist.
            new EditorOpener_qarn3(hot, fader(f), SelectedChannelEditorGuid, kAdditionalView,
                                   NS_Utilities::kControlButton, kFirstMasterChannel);
            new EditorOpener_qarn3(hot, fader(f), SelectedChannelEditorGuid, kMainView, kNoModifiers,
                                   kFirstMasterChannel);
        }
    // The notifiers are children of the strip and are deleted with it. They listen to the on/off
    // state of the stereo left output and the mono output; the right side has no notifier here, as
    // both sides share one fader.
    auto* stereoOn = new CSimpleNotifier_qarn3(this);
    stereoOn->setNamedAddress(QStringLiteral("FEkStereoOn/kChannelOn"));
    connect(stereoOn, &CSimpleNotifier_qarn3::valueChanged, this, &CMastStereo::updateStereoFaderThumb);
    auto* monoOn = new CSimpleNotifier_qarn3(this);
    monoOn->setNamedAddress(QStringLiteral("F8kStereoOn/kChannelOn"));
    connect(monoOn, &CSimpleNotifier_qarn3::valueChanged, this, &CMastStereo::updateMonoFaderThumb);
}

void CMastStereo::setupNameEdit()
{
    // The stereo column has a single fader but two name editors, so left and right are bound to
    // separate addresses.
    const std::pair<const char*, const char*> names[] = {{"nameEdNameL", "FEkNameStereoOutModule/kNameShort1"},
                                                         {"nameEdNameR", "FDkNameStereoOutModule/kNameShort1"},
                                                         {"nameEdNameC", "F8kNameStereoOutModule/kNameShort1"}};
    for (const auto& [editor, address] : names)
        if (auto* e = qobject_cast<CNameEditor_qarn3*>(control(QLatin1String(editor)))) {
            e->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
            TNameObserver_qarn3::CreateAndConnect(e, QLatin1String(address), true, kNameParameters, false);
        }
}

// Subscribes to the link option once the fader can supply a model. The signal tells only of
// changes, so the handler is also called directly to set the starting state. Without a model that
// call simply hides the cue buttons.
void CMastStereo::postInitialize()
{
    CFader_qarn3* f = fader("fadMainFaderLR");
    IMemAPI* model = f ? f->memAPI() : nullptr;
    if (model)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

// Reads the option afresh each time instead of taking it from the signal. If the fader, the model
// or its extension interface is missing, the option counts as off.
void CMastStereo::handle_selChLinkChanged()
{
    CFader_qarn3* f = fader("fadMainFaderLR");
    IMemAPI* model = f ? f->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    const bool show = xtnd && xtnd->MAPI_selChLink(nullptr);
    for (const char* cue : {"onofCueLR", "onofCueC"})
        if (QWidget* w = control(QLatin1String(cue)))
            w->setVisible(show);
}

// Any nonzero value counts as on. The new pixmap is followed by update(), which schedules the
// repaint.
void CMastStereo::updateStereoFaderThumb(int on)
{
    if (CFader_qarn3* f = fader("fadMainFaderLR")) {
        f->setThumbImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_st_fdr_st_knob.png")
                                                     : QStringLiteral("qarn_sends_fdr_knob_gray.png")));
        f->updateErasePixmap(nullptr);
        f->update();
    }
}

// Mono counterpart of updateStereoFaderThumb(); the two outputs switch independently and share
// only the grey image.
void CMastStereo::updateMonoFaderThumb(int on)
{
    if (CFader_qarn3* f = fader("fadMainFaderC")) {
        f->setThumbImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_st_fdr_mono_knob.png")
                                                     : QStringLiteral("qarn_sends_fdr_knob_gray.png")));
        f->updateErasePixmap(nullptr);
        f->update();
    }
}
