/*
 * Binds one slot's widgets to the memory addresses of a rack and keeps its picture in step with
 * what that rack holds. The constructor finds the form's controls by name, setRackIndex gives them
 * their addresses and notifiers, and mountTypeChanged sets up the output popups of a mount type
 * the first time it is seen. Changes of mount, on and bypass state end in updateWidgets, which
 * reads the model again instead of trusting signal arguments; gain changes redraw just the
 * miniature. While setRackIndex is binding, m_binding holds back both paths, and one updateWidgets
 * at its end catches up.
 */
#include "addons/rack/rk_rack_slot.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>

#include <cmath>

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/form/sh_background.h"
#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/displays/meters/wdg_meter.h"

using namespace NSRackElements;

namespace NSRackSlot {

namespace {
// A gain plus the offset, divided by the span, maps -150..+150 to 0..1. Travel is the pixel range
// of a knob and top is its y at full gain, since larger gains lie higher in the picture.
constexpr double kGainSpan = 300.0, kGainOffset = 150.0;
constexpr int k31Travel = 34, k31Top = 13;
constexpr int kStrataTravel = 20, kStrataTops[2] = {5, 32};
} // namespace

// At gain 0 the fraction is 0.5, so y is 0.5 * 34 + 13 = 30; +150 gives 13 and -150 gives 47. When
// the channel is off, subHeight moves the same position down into the second sub-image.
int knobY31(int gain, bool on, int subHeight)
{
    return (on ? 0 : subHeight) + int(std::trunc((1.0 - (gain + kGainOffset) / kGainSpan) * k31Travel + k31Top));
}

// Gain 0 gives 15 in row 0 and 42 in row 1, both relative to base. The rows cover 5..25 and
// 32..52, so their knob tops never share a y. The row indexes kStrataTops and must be 0 or 1.
int knobYStrata(int gain, int row, int base)
{
    return base + int(std::trunc((1.0 - (gain + kGainOffset) / kGainSpan) * kStrataTravel + kStrataTops[row]));
}

// A weighs 2 and B weighs 1, and the sum is taken from 3: only A on gives 3 - 2 = 1, only B gives
// 3 - 1 = 2.
int strataState(bool onA, bool onB) { return 3 - (2 * int(onA) + int(onB)); }

int otherEffectUnit(int e, int (*mountType)(void* context, int rack), void* context)
{
    const int units = kEffectUnits;
    // The last unit has no successor, so it searches downwards instead of wrapping. If the racks
    // below are all blank, its direct neighbour is returned, so the result still differs from e.
    if (e == units - 1) {
        for (int m = units - 2; m >= 0; --m)
            if (mountType(context, m + kFirstEffectRack) != kMountBlank)
                return m;
        return units - 2;
    }
    // Wraps past the last unit back to 0: with four units and e = 1 the order is 2, 3, 0. The loop
    // ends only when m comes back to e, so e must be a valid unit index.
    for (int m = (e + 1) % units; m != e; m = (m + 1) % units)
        if (mountType(context, m + kFirstEffectRack) != kMountBlank)
            return m;
    // With the other units blank, the next one is chosen anyway. This stays in range because the
    // last unit was handled above.
    return e + 1;
}

namespace {
const char kMixName[] = "kNameMixModule/kNameShort1";
const char kMatrixName[] = "kNameMatrixModule/kNameShort1";
const char kStereoName[] = "kNameStereoOutModule/kNameShort1";
const char kInputName[] = "kNameInputChannel/kNameShort1";

// Both ends are inclusive, and a raw value turns into a zero-based channel by subtracting first.
struct TRange {
    int first, last;
    const char* key;
};
// The named ranges of the input (source) list and the output (destination) list.
const TRange kInputRanges[] = {{1, 16, kMixName},      {17, 24, kMatrixName}, {25, 27, kStereoName},
                               {79, 126, kInputName},  {127, 142, kMixName},  {143, 150, kMatrixName},
                               {151, 153, kStereoName}};
// Two ranges lead to the same input names: raw 1 and raw 57 both give channel 0. The first reaches
// 56 channels, the second 48.
const TRange kOutputRanges[] = {
    {1, 56, kInputName}, {57, 104, kInputName}, {105, 120, kMixName}, {121, 128, kMatrixName}, {129, 131, kStereoName}};

// Input raw 130 falls in 127..142 and gives channel 3 with the mix key. Raw 0 and values in a gap,
// such as 28..78 of the input list, give the default result with a null key, which showPatchName
// takes as a reason to hide the label.
template <size_t N> TPatchChannel find(const TRange (&ranges)[N], int raw)
{
    for (const TRange& r : ranges)
        if (raw >= r.first && raw <= r.last)
            return {raw - r.first, r.key};
    return {};
}
} // namespace

TPatchChannel inputPatchChannel(int raw) { return find(kInputRanges, raw); }
TPatchChannel outputPatchChannel(int raw) { return find(kOutputRanges, raw); }

} // namespace NSRackSlot

using namespace NSRackSlot;

namespace {

const QColor kBackground {51, 51, 51};
const QColor kEffectRunning {51, 153, 255};
const QColor kEffectBypassed {25, 91, 156};
constexpr int kShortNameParameters = 2;
constexpr int kTitleParameters = 4;
// The editor kind for a module window that is not tied to one rack; racks 0-7 use kinds 1-8 (see
// openRackModule).
constexpr int kRackModuleFreeKind = 9;
constexpr int kOpenFlags = 1;

// The order is fixed by the enums: an entry's index is side * kPatchIndices + PatchIndex, so
// output Strata B is 1 * 5 + 2 = 7. kLabelNames runs in parallel, because the constructor pairs
// popup i with label i.
const char* const kPopupNames[] = {
    "popupInputPatch_31GEQ",        "popupInputPatch_strataGEQ_a",  "popupInputPatch_strataGEQ_b",
    "popupInputPatch_effect_l",     "popupInputPatch_effect_r",     "popupOutputPatch_31GEQ",
    "popupOutputPatch_strataGEQ_a", "popupOutputPatch_strataGEQ_b", "popupOutputPatch_effect_l",
    "popupOutputPatch_effect_r",
};
const char* const kLabelNames[] = {
    "labelInputPatch_31GEQ",        "labelInputPatch_strataGEQ_a",  "labelInputPatch_strataGEQ_b",
    "labelInputPatch_effect_l",     "labelInputPatch_effect_r",     "labelOutputPatch_31GEQ",
    "labelOutputPatch_strataGEQ_a", "labelOutputPatch_strataGEQ_b", "labelOutputPatch_effect_l",
    "labelOutputPatch_effect_r",
};
// The patch boxes: the popup of each row (one row or two).
const struct {
    const char* box;
    int side, first, second;
} kBoxes[] = {
    {"pixmapSwitcherInputPatch_31GEQ", GEQEffectRack::kInput, GEQEffectRack::k31GEQ, -1},
    {"pixmapSwitcherOutputPatch_31GEQ", GEQEffectRack::kOutput, GEQEffectRack::k31GEQ, -1},
    {"pixmapSwitcherInputPatch_strataGEQ", GEQEffectRack::kInput, GEQEffectRack::kStrataA, GEQEffectRack::kStrataB},
    {"pixmapSwitcherOutputPatch_strataGEQ", GEQEffectRack::kOutput, GEQEffectRack::kStrataA, GEQEffectRack::kStrataB},
    {"pixmapSwitcherInputPatch_effect", GEQEffectRack::kInput, GEQEffectRack::kEffectL, GEQEffectRack::kEffectR},
    {"pixmapSwitcherOutputPatch_effect", GEQEffectRack::kOutput, GEQEffectRack::kEffectL, GEQEffectRack::kEffectR},
};
// The effect picture has to stay at index 2, which eventFilter compares against.
const char* const kModulePictures[] = {"pixmapSwitcher_31GEQ", "pixmapSwitcher_strataGEQ", "pixmapSwitcher_effect"};

// Shared by every slot of the process: the clean module pictures and the
// miniature knob of a channel that is on and of one that is off.
struct TMiniatureArt {
    QPixmap clean31, cleanStrata, knobOn, knobOff;
};
// A function-local static is built on the first call, not at program load, when there would be no
// QApplication yet for the pixmaps to rely on.
TMiniatureArt& art()
{
    static TMiniatureArt a;
    return a;
}

// The instance becomes two hex digits with a leading zero, in front of the key: instance 5 gives
// "05kGEQ/kGEQOnL", and instance 10 would start with "0a".
QString address(int instance, const char* key)
{
    return QStringLiteral("%1").arg(instance, 2, 16, QLatin1Char('0')) + QLatin1String(key);
}

// The callback for otherEffectUnit. The context has to be a non-null IMemAPI pointer, since it is
// cast back and used without a check.
int mountTypeOf(void* model, int rack)
{
    return static_cast<IMemAPI*>(model)->MAPI_getValue(kRackMount, 0, short(rack), 0, nullptr);
}

} // namespace

GEQEffectRack::GEQEffectRack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CRackWindow(addOn, parent)
{
    setObjectName(QStringLiteral("GEQEffectRack"));
    setWindowTitle(QStringLiteral("GEQEffectRack"));
    fillBackground(this, kBackground);
    m_controls = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/rk_rack_slot.tsv")).controls;
    setFixedSize(kSize);
    m_stack = qobject_cast<QStackedWidget*>(control(QStringLiteral("widgetStackModuleImage")));
    m_31GEQ = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcher_31GEQ")));
    m_strata = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcher_strataGEQ")));
    for (int i = 0; i < 2 * kPatchIndices; ++i) {
        m_popups[i] = qobject_cast<CPopup_qarn3*>(control(QLatin1String(kPopupNames[i])));
        m_labels[i] = qobject_cast<QLabel*>(control(QLatin1String(kLabelNames[i])));
    }
    for (const char* name : {"popupOutputPatch_effect_l", "popupOutputPatch_effect_r"})
        if (auto* p = qobject_cast<CPopup_qarn3*>(control(QLatin1String(name))))
            p->setLabels(QString());

    auto* mount = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("popupMountModule")));
    if (mount)
        connect(mount, qOverload<int>(&CPopup_qarn3::selectionChanged), this,
                &GEQEffectRack::mountModulePopupSelectionChanged);
    for (const char* name : {"onOff_31GEQ", "onOff_strataGEQ_a", "onOff_strataGEQ_b"})
        if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QLatin1String(name))))
            connect(b, &COnOffButton_qarn3::stateChanged, this, &GEQEffectRack::slotOnOff31GEQClicked);
    if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("onOff_effect"))))
        connect(b, &COnOffButton_qarn3::stateChanged, this, &GEQEffectRack::slotOnOffEffectStateChanged);
    // The first kPatchIndices entries are the input popups. The output popups are connected later,
    // in mountTypeChanged, together with their searchers.
    for (int i = 0; i < kPatchIndices; ++i)
        if (CPopup_qarn3* p = m_popups[i])
            connect(p, qOverload<int, CPopup_qarn3*>(&CPopup_qarn3::selectionChanged), this,
                    &GEQEffectRack::slotPopupInputPatchSelectionChanged);

    // The module pictures must be captured before a knob is drawn into them, which is why it
    // happens here, ahead of any rack binding. The first slot to have the pictures fills the
    // shared copies; later slots find them set and leave them alone.
    TMiniatureArt& a = art();
    if (a.clean31.isNull() && m_31GEQ)
        a.clean31 = m_31GEQ->combinedImage();
    if (a.cleanStrata.isNull() && m_strata)
        a.cleanStrata = m_strata->combinedImage();
    // The upper half of the strip is the knob of a channel that is on, the lower half the one that
    // is off. If the picture fails to load, knobOn stays null and the next slot constructed tries
    // again.
    if (a.knobOn.isNull()) {
        const QPixmap knob = NS_Utilities::loadPixmap(QStringLiteral("qarn_rack_fdr_s_geq.png"));
        const int h = knob.height() / 2;
        a.knobOn = knob.copy(0, 0, knob.width(), h);
        a.knobOff = knob.copy(0, h, knob.width(), h);
    }

    for (const auto& b : kBoxes)
        if (QWidget* box = control(QLatin1String(b.box)))
            box->installEventFilter(this);
    for (const char* name : kModulePictures)
        if (QWidget* picture = control(QLatin1String(name))) {
            picture->installEventFilter(this);
            picture->setAutoFillBackground(false);
        }

    // The name observers start with an empty address; showPatchName gives them a real one once a
    // channel is selected.
    for (int i = 0; i < 2 * kPatchIndices; ++i)
        if (m_labels[i] && m_popups[i])
            m_observers.insert(m_popups[i], TNameObserver_qarn3::CreateAndConnect(m_labels[i], QString(), true,
                                                                                  kShortNameParameters, true));
    // One searcher exists for each patch index from here on, so setRackIndex can use
    // m_searchers[k] without a null check, even before a mount type has been prepared.
    for (int k = 0; k < kPatchIndices; ++k)
        m_searchers.insert(k, new CSearchablePopup(this));
}

GEQEffectRack::~GEQEffectRack() = default;

// Maps side and index to the flat array and returns null outside the enum ranges. Callers also
// have to expect null for a popup the form does not have.
CPopup_qarn3* GEQEffectRack::patchPopup(int side, int index) const
{
    return side >= 0 && side < 2 && index >= 0 && index < kPatchIndices ? m_popups[side * kPatchIndices + index]
                                                                        : nullptr;
}

QLabel* GEQEffectRack::patchLabel(int side, int index) const
{
    return side >= 0 && side < 2 && index >= 0 && index < kPatchIndices ? m_labels[side * kPatchIndices + index]
                                                                        : nullptr;
}

// Without a model the result is 0, which reads as a blank mount, a channel that is off, or a gain
// in the middle of its travel.
int GEQEffectRack::value(short element, short parameter, short channel) const
{
    IMemAPI* model = memAPI();
    return model ? model->MAPI_getValue(element, parameter, channel, 0, nullptr) : 0;
}

// Can be called again to move the slot to another rack. An index outside 0..kRacks-1 empties the
// mount list and passes the index to the number picture, but leaves the earlier rack, its
// notifiers and its addresses in place.
void GEQEffectRack::setRackIndex(int n)
{
    auto* mount = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("popupMountModule")));
    if (mount)
        mount->setLabels(n >= 0 && n < kFirstEffectRack        ? QStringLiteral("BLANK;31BandGEQ;StrataGEQ")
                         : n >= kFirstEffectRack && n < kRacks ? QStringLiteral("BLANK;31BandGEQ;StrataGEQ;EFFECT")
                                                               : QString());
    if (auto* number = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcherRack"))))
        number->setCurrentImage(n);
    if (n < 0 || n >= kRacks)
        return;
    // The proxy is a second base of some widgets, so it is reached by a cross cast with
    // dynamic_cast. A name that is missing from the form, or a widget that is no proxy, is
    // skipped.
    auto bindTo = [this](const char* name, const QString& a) {
        if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(control(QLatin1String(name))))
            proxy->setNamedAddress(a);
    };
    bindTo("popupMountModule", address(n, "kRackMount/kRackMountType"));
    // The popups of the different module pages share the rack's two inputs: the 31-band page uses
    // only input 1, while Strata A and effect L share input 1, and Strata B and effect R share
    // input 2.
    for (const char* name : {"popupInputPatch_31GEQ", "popupInputPatch_strataGEQ_a", "popupInputPatch_effect_l"})
        bindTo(name, address(n, "kPatchOutRackSrc/kRackIn1"));
    for (const char* name : {"popupInputPatch_strataGEQ_b", "popupInputPatch_effect_r"})
        bindTo(name, address(n, "kPatchOutRackSrc/kRackIn2"));
    bindTo("onOff_31GEQ", address(n, "kGEQ/kGEQOnL"));
    bindTo("onOff_strataGEQ_a", address(n, "kGEQ/kGEQOnL"));
    bindTo("onOff_strataGEQ_b", address(n, "kGEQ/kGEQOnR"));

    // One set of notifiers for the rack the slot shows. Each reports its
    // value when it is made: the miniatures are drawn once, at the end.
    qDeleteAll(m_notifiers);
    m_notifiers.clear();
    m_rack = n;
    // From here until it is cleared, gainChanged and updateWidgets return at once. Without this,
    // the notifiers made below would redraw the miniature for each band.
    m_binding = true;
    IMemAPI* model = memAPI();
    if (model) {
        // The left gains get two notifiers per band because both miniatures show them; the right
        // gains appear only in the Strata one. That makes 3 * 31 = 93 notifiers for a rack.
        for (int b = 1; b <= kBands; ++b) {
            const QString left = address(n, "kGEQ/kGEQGainL") + QString::number(b);
            m_notifiers << CSimpleNotifier_qarn3::Create(*model, this, left, 0, SLOT(slot31GEQGainChanged(int)),
                                                         nullptr, nullptr);
            m_notifiers << CSimpleNotifier_qarn3::Create(*model, this, left, 0, SLOT(slotStrataGEQGainChanged(int)),
                                                         nullptr, nullptr);
            m_notifiers << CSimpleNotifier_qarn3::Create(*model, this,
                                                         address(n, "kGEQ/kGEQGainR") + QString::number(b), 0,
                                                         SLOT(slotStrataGEQGainChanged(int)), nullptr, nullptr);
        }
    }
    if (n >= kFirstEffectRack) {
        // Effect parameters are addressed by effect unit, not by rack: rack 5 is unit 1 and binds
        // "01kEffect/kEffectBypass".
        const int u = n - kFirstEffectRack;
        bindTo("onOff_effect", address(u, "kEffect/kEffectBypass"));
        if (model)
            m_notifiers << CSimpleNotifier_qarn3::Create(*model, this, address(u, "kEffect/kEffectType"), 0,
                                                         SLOT(updateWidgets()), nullptr, nullptr);
        auto* title = qobject_cast<QLabel*>(control(QStringLiteral("labelEffectTitle")));
        // The title observer is made once and given a new address on later calls; creating it each
        // time would leave several observers writing to one label.
        if (title && !m_observers.contains(title))
            m_observers.insert(title, TNameObserver_qarn3::CreateAndConnect(title, address(u, "kEffect/kTitle1"), true,
                                                                            kTitleParameters, true));
        else if (title)
            m_observers.value(title)->setNamedAddress(address(u, "kEffect/kTitle1"));
    }
    m_notifiers.removeAll(nullptr);

    // Searchers 0, 1 and 3 follow output L (A) of the rack, 2 and 4 output R (B).
    for (int k = 0; k < kPatchIndices; ++k) {
        // Each rack has two consecutive outputs, so rack 3 searches for 6 on its L or A side and 7
        // on its R or B side. The values are zero-based; the offset 105 is handed to the searcher
        // with its sections.
        const int v = 2 * n + (k == kStrataB || k == kEffectR ? 1 : 0);
        m_searchers[k]->setSearchValue(v);
        m_searchers[k]->selectValue(v);
    }
    const struct {
        const char* key;
        QList<const char*> meters;
    } meters[] = {
        {"kMeterRack/kMeterRackSendL", {"meter31GEQIn", "meterStrataGEQIn_a", "meterEffectIn_l"}},
        {"kMeterRack/kMeterRackSendR", {"meterStrataGEQIn_b", "meterEffectIn_r"}},
        {"kMeterRack/kMeterRackReturnL", {"meter31GEQOut", "meterStrataGEQOut_a", "meterEffectOut_l"}},
        {"kMeterRack/kMeterRackReturnR", {"meterStrataGEQOut_b", "meterEffectOut_r"}},
    };
    for (const auto& m : meters)
        for (const char* name : m.meters)
            bindTo(name, address(n, m.key));
    // This comes after the bindTo calls, so the widgets already carry the new rack's addresses
    // when the tree is connected.
    if (model)
        model->MAPI_connectWidgetTree(this, 0);
    // Refreshes the output names directly, because an output popup is not connected to
    // popupOutputPatchChanged until its mount type has been prepared.
    for (int k = 0; k < kPatchIndices; ++k)
        if (CPopup_qarn3* p = patchPopup(kOutput, k))
            popupOutputPatchChanged(p->currentSelection(), p);
    // The flag has to be cleared before updateWidgets, which would otherwise return without
    // drawing anything.
    m_binding = false;
    updateWidgets();
}

// Without a model or its extension interface nothing is trimmed and no confirmation is installed.
// Ranges are removed from the highest down, so an earlier removal cannot shift the entries that a
// later one names.
void GEQEffectRack::adaptPatchPopups()
{
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (!x)
        return;
    const bool big = x->MAPI_isModel48orES(nullptr);
    for (int k : {k31GEQ, kStrataA, kStrataB}) {
        CPopup_qarn3* in = patchPopup(kInput, k);
        CPopup_qarn3* out = patchPopup(kOutput, k);
        if (!in || !out)
            continue;
        // The GEQ inputs keep entry 0 and 79..153. That is 1 + 48 + 16 + 8 + 3 entries, or 32
        // instead of 48 once 111..126 is gone, and the group override has to match these counts.
        in->removeMenuRange(154, 182);
        if (!big)
            in->removeMenuRange(111, 126);
        in->removeMenuRange(1, 78);
        in->setGroupOverride(big ? QStringLiteral("1;48;16;8;3") : QStringLiteral("1;32;16;8;3"));
        if (big) {
            out->setGroupOverride(QStringLiteral("1;48;16;8;3"));
            out->removeMenuRange(1, 56);
        } else {
            // Leaves entry 0, 57..88 and 105..131, which is the 1;32;16;8;3 set below.
            out->removeMenuRange(89, 104);
            out->removeMenuRange(1, 56);
            out->setGroupOverride(QStringLiteral("1;32;16;8;3"));
        }
    }
    for (int k : {kEffectL, kEffectR}) {
        CPopup_qarn3* in = patchPopup(kInput, k);
        CPopup_qarn3* out = patchPopup(kOutput, k);
        if (!in || !out)
            continue;
        in->removeMenuRange(154, 182);
        if (!big)
            in->removeMenuRange(111, 126);
        // Effect inputs also keep 1..27, the 16, 8 and 3 entries that open the override below. On
        // the larger model no override is set for the effect popups.
        in->removeMenuRange(28, 78);
        if (!big) {
            in->setGroupOverride(QStringLiteral("1;16;8;3;32;16;8;3"));
            // Removing 89..104 and 33..48 leaves 1..32, 49..56, 57..88 and 105..131, hence the
            // groups 32;8;32;16;8;3 after the single entry 0.
            out->removeMenuRange(89, 104);
            out->removeMenuRange(33, 48);
            out->setGroupOverride(QStringLiteral("1;32;8;32;16;8;3"));
        }
    }
    if (CPopup_qarn3* p = patchPopup(kInput, k31GEQ))
        p->setUserConfirmAction(new NSPatchCommon::GEQPatchInsInConfirmUserAction(model, this, p));
    for (int k : {kStrataA, kStrataB})
        if (CPopup_qarn3* p = patchPopup(kInput, k))
            p->setUserConfirmAction(new NSPatchCommon::StrataGEQPatchInsertInputConfirmUserAction(model, this, p));
    for (int k : {kEffectL, kEffectR})
        if (CPopup_qarn3* p = patchPopup(kInput, k)) {
            // The popup receives only a raw pointer, so the slot keeps ownership in
            // m_effectConfirms. Entries are added and never removed, which keeps a confirmation
            // alive as long as the slot even after another one replaces it.
            auto confirm = std::make_unique<NSPatchCommon::EffectInPatchConfirm>();
            confirm->setMemAPI(model);
            confirm->setPopup(p);
            p->setUserConfirmAction(confirm.get());
            m_effectConfirms.push_back(std::move(confirm));
        }
}

void GEQEffectRack::mountModulePopupSelectionChanged(int)
{
    if (auto* mount = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("popupMountModule"))))
        mountTypeChanged(mount->currentSelection());
}

// The output setup runs once per mount type; repeating it would add the sections and the signal
// connection a second time. It does not look at m_binding, so a type that arrives while
// setRackIndex is binding is still prepared, and only the closing updateWidgets is put off.
void GEQEffectRack::mountTypeChanged(int t)
{
    if (!m_prepared.value(t)) {
        QList<int> outputs;
        if (t == kMount31BandGEQ)
            outputs = {k31GEQ};
        else if (t == kMountStrataGEQ)
            outputs = {kStrataA, kStrataB};
        else if (t == kMountEffect)
            outputs = {kEffectL, kEffectR};
        IMemAPI* model = memAPI();
        for (int k : outputs) {
            CSearchablePopup* s = m_searchers.value(k);
            CPopup_qarn3* popup = patchPopup(kOutput, k);
            if (!s || !popup)
                continue;
            // The searcher gets its popup before its sections, and its model after them.
            s->setPopup(popup, true);
            s->addSection(NSPatchCommon::kPatchInInput, 0, 1, 56, QStringLiteral("kPatchInInput/kPatchIn"), 105);
            s->addSection(NSPatchCommon::kPatchInInsertInput, 0, 1, 48, QStringLiteral("kPatchInInsertInput/kPatchIn"),
                          105);
            s->addSection(NSPatchCommon::kPatchInInsertMix, 0, 1, 16, QStringLiteral("kPatchInInsertMix/kPatchIn"),
                          105);
            s->addSection(NSPatchCommon::kPatchInInsertMatrix, 0, 1, 8, QStringLiteral("kPatchInInsertMatrix/kPatchIn"),
                          105);
            s->addSection(NSPatchCommon::kPatchInInsertStereo, 0, 1, 3, QStringLiteral("kPatchInInsertStereo/kPatchIn"),
                          105);
            s->setMemAPI(model);
            connect(popup, qOverload<int, CPopup_qarn3*>(&CPopup_qarn3::selectionChanged), this,
                    &GEQEffectRack::popupOutputPatchChanged);
            if (k == k31GEQ) {
                popup->setUserConfirmAction(new NSPatchCommon::GEQPatchIConfirmUserAction(model, this, s));
            } else if (k == kStrataA || k == kStrataB) {
                popup->setUserConfirmAction(
                    new NSPatchCommon::StrataGEQPatchInsertOutConfirmUserAction(model, this, s));
            } else {
                auto confirm = std::make_unique<NSPatchCommon::EffectOutPatchConfirm>();
                confirm->setMemAPI(model);
                confirm->setSearchSource(s);
                popup->setUserConfirmAction(confirm.get());
                m_effectConfirms.push_back(std::move(confirm));
            }
            // setRackIndex may have selected this value before the searcher had a popup or
            // sections, so the selection is made again now that both are in place.
            s->selectValue(s->searchValue());
        }
        // A blank mount has no outputs and is never marked as prepared; it passes through here
        // again at no cost.
        if (!outputs.isEmpty())
            m_prepared.insert(t, true);
    }
    updateWidgets();
}

// A gain changed: the miniature the slot shows is drawn again, once for all
// the gains a delivery changes (a scene recall changes all 62); a miniature
// not shown is drawn when it is shown (updateWidgets).
void GEQEffectRack::slot31GEQGainChanged(int) { gainChanged(); }
void GEQEffectRack::slotStrataGEQGainChanged(int) { gainChanged(); }

void GEQEffectRack::gainChanged()
{
    if (m_binding || !m_stack)
        return;
    // A false result means the redraw could not be put off until after the delivery, so it is done
    // at once.
    if (!NS_RepaintLimit::onceAfterDelivery(this, &GEQEffectRack::drawShownMiniatureOf))
        drawShownMiniature();
}

// The limiter takes a plain function with a QObject argument. The cast holds because gainChanged
// passes its own this pointer.
void GEQEffectRack::drawShownMiniatureOf(QObject* rack) { static_cast<GEQEffectRack*>(rack)->drawShownMiniature(); }

void GEQEffectRack::drawShownMiniature()
{
    if (!m_stack)
        return;
    // The pages of the stack have the same numbers as the mount types. On the blank and effect
    // pages there is no fader picture to draw.
    if (m_stack->currentIndex() == kMount31BandGEQ)
        draw31BandFaders();
    else if (m_stack->currentIndex() == kMountStrataGEQ)
        drawStrataFaders();
}

void GEQEffectRack::draw31BandFaders()
{
    const TMiniatureArt& a = art();
    if (!m_31GEQ || a.clean31.isNull() || m_rack < 0)
        return;
    // Drawing starts from a fresh copy of the clean picture each time, so old knobs need no
    // erasing. The copy detaches when it is painted on, and the shared original stays as it was.
    QPixmap picture = a.clean31;
    // qMax keeps the division valid if the switcher reports no sub-images.
    const int subHeight = picture.height() / qMax(1, m_31GEQ->nSubImages());
    const bool on = value(kGEQ, kGEQOnL, short(m_rack)) != 0;
    {
        // The inner block ends the painter before the pixmap is handed over. Bands are 8 pixels
        // apart, from x = 8 for band 1 to x = 248 for band 31, and only the sub-image of the
        // present on state gets knobs.
        QPainter p(&picture);
        for (int b = 1; b <= kBands; ++b) {
            const int g = value(kGEQ, short(kGEQGainL1 + b - 1), short(m_rack));
            p.drawPixmap(8 * b, knobY31(g, on, subHeight), on ? a.knobOn : a.knobOff);
        }
    }
    // The sub-image number is read before the picture is swapped and set again afterwards, so the
    // switcher goes on showing the same state.
    const int current = m_31GEQ->getCurrentImageID();
    m_31GEQ->setCombinedImage(picture);
    m_31GEQ->setCurrentImage(current);
    m_31GEQ->update();
}

void GEQEffectRack::drawStrataFaders()
{
    const TMiniatureArt& a = art();
    if (!m_strata || a.cleanStrata.isNull() || m_rack < 0)
        return;
    QPixmap picture = a.cleanStrata;
    const bool onA = value(kGEQ, kGEQOnL, short(m_rack)) != 0;
    const bool onB = value(kGEQ, kGEQOnR, short(m_rack)) != 0;
    // The height of one sub-image times the state: with a picture 240 high and four sub-images,
    // only B on gives 60 * 2 = 120, and B's knob at gain 0 lands at y = 162.
    const int base = picture.height() / qMax(1, m_strata->nSubImages()) * strataState(onA, onB);
    {
        QPainter p(&picture);
        for (int b = 1; b <= kBands; ++b) {
            const int gA = value(kGEQ, short(kGEQGainL1 + b - 1), short(m_rack));
            const int gB = value(kGEQ, short(kGEQGainR1 + b - 1), short(m_rack));
            p.drawPixmap(8 * b, knobYStrata(gA, 0, base), onA ? a.knobOn : a.knobOff);
            p.drawPixmap(8 * b, knobYStrata(gB, 1, base), onB ? a.knobOn : a.knobOff);
        }
    }
    const int current = m_strata->getCurrentImageID();
    m_strata->setCombinedImage(picture);
    m_strata->setCurrentImage(current);
    m_strata->update();
}

// Points the popup's label at the name of the patched channel, or hides it if there is none. Input
// raw 130 leads to "03kNameMixModule/kNameShort1". The address is set before the proxy is
// connected, and the label is shown last, so it does not appear with the previous channel's name.
void GEQEffectRack::showPatchName(CPopup_qarn3* popup, const TPatchChannel& c)
{
    TNameObserver_qarn3* observer = m_observers.value(popup);
    QLabel* label = observer ? qobject_cast<QLabel*>(observer->editor()) : nullptr;
    IMemAPI* model = memAPI();
    if (!label)
        return;
    if (!c.key) {
        label->hide();
        return;
    }
    const QString a = address(c.channel, c.key);
    observer->setNamedAddress(a);
    if (model)
        model->MAPI_connectProxy(observer, c.channel);
    label->show();
}

void GEQEffectRack::slotPopupInputPatchSelectionChanged(int, CPopup_qarn3* popup)
{
    if (popup)
        showPatchName(popup, inputPatchChannel(popup->currentRawSelection()));
}

void GEQEffectRack::popupOutputPatchChanged(int, CPopup_qarn3* popup)
{
    if (popup)
        showPatchName(popup, outputPatchChannel(popup->currentRawSelection()));
}

// Brings the whole slot in line with the model. In the two GEQ cases the miniature is drawn before
// the stack turns to its page, so the page does not come up with old knobs.
void GEQEffectRack::updateWidgets()
{
    if (m_rack < 0 || !m_stack || m_binding)
        return;
    const int n = m_rack;
    const int t = value(kRackMount, 0, short(n));
    if (auto* mount = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("popupMountModule"))))
        mount->setCurrentImage(t);
    const bool onL = value(kGEQ, kGEQOnL, short(n)) != 0;
    const bool onR = value(kGEQ, kGEQOnR, short(n)) != 0;
    switch (t) {
    case kMountBlank:
        m_stack->setCurrentIndex(kMountBlank);
        break;
    case kMount31BandGEQ:
        if (m_31GEQ)
            m_31GEQ->setCurrentImage(onL ? 0 : 1);
        draw31BandFaders();
        m_stack->setCurrentIndex(kMount31BandGEQ);
        break;
    case kMountStrataGEQ:
        if (m_strata)
            m_strata->setCurrentImage(strataState(onL, onR));
        drawStrataFaders();
        m_stack->setCurrentIndex(kMountStrataGEQ);
        break;
    case kMountEffect: {
        // Racks below kFirstEffectRack have no effect unit, and the subtraction would give a
        // negative one. The stack keeps its present page, as it does for an unknown type.
        if (n < kFirstEffectRack)
            break;
        const short u = short(n - kFirstEffectRack);
        const bool bypass = value(kEffect, kEffectBypass, u) != 0;
        if (auto* picture = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcher_effect"))))
            picture->setCurrentImage(bypass ? 1 : 0);
        const int type = value(kEffect, kEffectType, u);
        if (auto* icon = qobject_cast<CPixmapSwitcher_qarn3*>(control(QStringLiteral("pixmapSwitcher_effect_image"))))
            icon->setCurrentImage(type);
        auto* typeLabel = qobject_cast<QLabel*>(control(QStringLiteral("labelEffectType")));
        auto* titleLabel = qobject_cast<QLabel*>(control(QStringLiteral("labelEffectTitle")));
        if (IMemAPIxtnd* x = memAPI() ? memAPI()->MAPI_xtnd(nullptr) : nullptr; x && typeLabel) {
            QString name;
            x->MAPI_effectTypeName(&name, type);
            typeLabel->setText(name.trimmed());
        }
        // If the form has no title label, the lookup with a null key finds no observer and the
        // reload is skipped.
        if (TNameObserver_qarn3* title = m_observers.value(titleLabel))
            title->reloadValues();
        for (QLabel* l : {typeLabel, titleLabel})
            if (l)
                fillBackground(l, bypass ? kEffectBypassed : kEffectRunning);
        m_stack->setCurrentIndex(kMountEffect);
        break;
    }
    default:
        break;
    }
}

// With Control the window is opened for this rack: rack 5 asks for kind 6. Without it the free
// kind is opened and told its rack through the "channel" property, which is zero-based.
void GEQEffectRack::openRackModule(bool withControl, bool onEffect)
{
    IClientServices* services = clientServices();
    IMemAPI* model = memAPI();
    if (!services || m_rack < 0)
        return;
    QWidget* window = nullptr;
    if (withControl) {
        services->OpenEditor(RackModuleEditorGuid.toQUuid(), m_rack + 1, &window, nullptr, kOpenFlags);
        return;
    }
    if (onEffect && model) {
        const int e = value(kBackupKeySelect, kKeySelectEff, 0);
        const int k = value(kBackupKeySelect, kKeySelectGEQ, 0);
        // Applies only if the GEQ key selection is non-zero and the selected effect unit sits in
        // this very rack. Double-clicking rack 5 with unit 1 selected moves the selection to the
        // first occupied unit of 2, 3, 0.
        if (k != 0 && e + kFirstEffectRack == m_rack)
            model->MAPI_setValue(kBackupKeySelect, kKeySelectEff, 0, otherEffectUnit(e, mountTypeOf, model),
                                 model->MAPI_allClientsMask(), 1);
    }
    if (services->OpenEditor(RackModuleEditorGuid.toQUuid(), kRackModuleFreeKind, &window, nullptr, kOpenFlags) >= 0 &&
        window)
        window->setProperty("channel", m_rack);
}

bool GEQEffectRack::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const auto& b : kBoxes) {
            if (watched != control(QLatin1String(b.box)))
                continue;
            const auto* me = static_cast<QMouseEvent*>(event);
            auto* box = static_cast<QWidget*>(watched);
            // A press below the middle of a two-row box opens the second popup. Boxes with one row
            // have second = -1 and use the first popup wherever they are pressed.
            const int row = b.second >= 0 && me->position().y() > box->height() / 2 ? b.second : b.first;
            if (CPopup_qarn3* p = patchPopup(b.side, row))
                p->dynamicPopup();
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        for (const char* name : kModulePictures) {
            if (watched != control(QLatin1String(name)))
                continue;
            const auto* me = static_cast<QMouseEvent*>(event);
            // Comparing the pointers is enough here, because name is taken from kModulePictures
            // itself.
            openRackModule(me->modifiers() & Qt::ControlModifier, name == kModulePictures[2]);
        }
    }
    // Events are observed but not consumed, so the boxes and pictures still receive their presses
    // and double clicks.
    return false;
}
