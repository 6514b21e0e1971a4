/*
 * Runs the two-sided GEQ window on one pattern: each control name and parameter address is built
 * from a side index, and each side's state sits in its own TSide. The constructor builds the fader
 * banks and searchers, and postInitialize then adds the notifiers and patch popups once there is a
 * model. Notifier slots only request a refresh; the doUpdate slots carry it out through
 * refreshSide, which redraws the whole side. A change of unit rebinds the controls and points each
 * searcher at the new unit's outputs.
 */
#include "addons/stratageq/sgq_window.h"

#include <QFrame>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/patch/sh_rack_patch_labels.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"

namespace {
const QColor kWhite(255, 255, 255);
const QColor kAmber(255, 204, 0);
// Band 1's label within its side's frame.
constexpr QPoint kFirstLabel {15, 114};
// Both arrays are indexed by Side. Control names in the form use the letters A and B, parameter
// names use L and R, so the two must not be swapped: side 1 is "frame_B" but "kGEQGainR1".
const char* const kSideLetter[2] = {"A", "B"};
const char* const kSideKey[2] = {"L", "R"};
} // namespace

// The pattern holds a single %1 for the side letter, so "eqflat_%1" with side 1 gives "eqflat_B".
// The side indexes a two-element array and must be 0 or 1.
QString StrataGEQ::name(const char* pattern, int side)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(kSideLetter[side]));
}

StrataGEQ::StrataGEQ(bool locked, IGenericEditorPluginInterface_qarn3* addOn)
    : CGEQEditorBase(locked, addOn, QStringLiteral(":/qarn/forms/sgq_editor.tsv"), QStringLiteral("StrataGEQ Editor"))
{
    for (int side : {kA, kB}) {
        // The reference matters: the bank and the searcher have to be set in m_sides itself, where
        // the later methods find them. Filling in the side key replaces %1 only, so side A hands
        // the bank "FEkGEQ/kGEQGainL%2".
        TSide& s = m_sides[side];
        // "%2" of the pattern is the band.
        s.bank.build(control(name("fader_scale_bgnd_%1", side)), control(name("frame_%1", side)), kFirstLabel,
                     QStringLiteral("FEkGEQ/kGEQGain%1%2").arg(QLatin1String(kSideKey[side])),
                     QStringLiteral("qarn_sgq_fdr_geq.png"));
        s.searcher = makeOutputSearcher(name("output%1_Menu", side));
        // The clicked signal does not tell the side, so each button gets a slot of its own.
        if (COnOffButton_qarn3* flat = button(name("eqflat_%1", side)))
            connect(flat, &QPushButton::clicked, this,
                    side == kA ? &StrataGEQ::doEQFlatADialog : &StrataGEQ::doEQFlatBDialog);
    }
}

StrataGEQ::~StrataGEQ() = default;

QString StrataGEQ::linkAddress() const { return QStringLiteral("FEkGEQ/kGEQLRLink"); }
QUuid StrataGEQ::linkingClassId() const { return StrataGEQEditorGuid.toQUuid(); }

void StrataGEQ::postInitialize(int)
{
    IMemAPI* model = memAPI();
    // An existing unit proxy means the setup below has already run; running it again would connect
    // each notifier and popup a second time. The refresh request is taken on this path as well as
    // at the end.
    if (unitProxy() || !model) {
        m_unitRefresh.take();
        return;
    }
    // A side's on state decides whether its faders are drawn disabled, so a change of it leads to
    // the same side refresh as a change of flat.
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkGEQ/kGEQOnL"), -1, SLOT(updateGainFadersA(int)),
                                  nullptr, nullptr);
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkGEQ/kGEQOnR"), -1, SLOT(updateGainFadersB(int)),
                                  nullptr, nullptr);
    if (makeUnitProxy(model))
        setupNameEdit();
    // The arrays are indexed by side like m_sides, so entry 0 must stay the A slot and entry 1 the
    // B slot.
    const char* gainSlot[2] = {SLOT(updateGainFadersA(int)), SLOT(updateGainFadersB(int))};
    const char* availableSlot[2] = {SLOT(updateAvailableFadersA(int)), SLOT(updateAvailableFadersB(int))};
    // This notifier is kept because flatDialog later hands it to issueFlat.
    for (int side : {kA, kB})
        m_sides[side].flat = CSimpleNotifier_qarn3::Create(
            *model, this, QStringLiteral("FEkGEQ/kGEQFlat%1").arg(QLatin1String(kSideKey[side])), -1, gainSlot[side],
            nullptr, nullptr);
    // Kept as well, since refreshSide reads the count of free bands from it and returns early as
    // long as it is null.
    for (int side : {kA, kB})
        m_sides[side].available = CSimpleNotifier_qarn3::Create(
            *model, this, QStringLiteral("FEkGEQ/kAvailableBands%1").arg(QLatin1String(kSideKey[side])), -1,
            availableSlot[side], nullptr, nullptr);
    // Bands count from 1 in the parameter names, so the loop includes kBands. Gain changes go to
    // the available slot because a gain that moves to or from 0 can change which faders are
    // disabled once no band is free.
    for (int n = 1; n <= CGEQFaderBank::kBands; ++n)
        for (int side : {kA, kB})
            CSimpleNotifier_qarn3::Create(
                *model, this, QStringLiteral("FEkGEQ/kGEQGain%1%2").arg(QLatin1String(kSideKey[side])).arg(n), -1,
                availableSlot[side], nullptr, nullptr);
    connect(this, &CGEQEditorBase::rackNoChanged, this, &CGEQEditorBase::closePatchConfirmDialog);
    closeQuestionsOn(*model, QStringLiteral("FEkRackMount/kRackMountType"), -1);
    // The names are first shown for entry 0, and only then are the popups connected, so later
    // selections replace that starting state. A popup that the form lacks is skipped, but its name
    // is still shown.
    for (int side : {kA, kB}) {
        TSide& s = m_sides[side];
        auto* input = qobject_cast<CPopup_qarn3*>(control(name("input%1_Menu", side)));
        auto* output = qobject_cast<CPopup_qarn3*>(control(name("output%1_Menu", side)));
        if (input)
            input->setUserConfirmAction(
                new NSPatchCommon::StrataGEQPatchInsertInputConfirmUserAction(model, this, input));
        // The output action is given the side's searcher, where the input action gets the popup
        // itself.
        if (output)
            output->setUserConfirmAction(
                new NSPatchCommon::StrataGEQPatchInsertOutConfirmUserAction(model, this, s.searcher));
        showSource(side, 0);
        showDestination(side, 0);
        if (input)
            connect(input, &CPopup_qarn3::rawSelectionChanged, this,
                    side == kA ? &StrataGEQ::setInsertSelectionInA : &StrataGEQ::setInsertSelectionInB);
        if (output)
            connect(output, &CPopup_qarn3::rawSelectionChanged, this,
                    side == kA ? &StrataGEQ::setInsertSelectionOutA : &StrataGEQ::setInsertSelectionOutB);
    }
    for (TSide& s : m_sides)
        s.searcher->setMemAPI(model);
    m_unitRefresh.take();
}

void StrataGEQ::setupNameEdit()
{
    if (!memAPI())
        return;
    // Each side has two observers, and the member is passed to the helper along with the label's
    // control name, so four names are renewed in all.
    for (int side : {kA, kB}) {
        renewNameObserver(m_sides[side].inputObserver, name("input%1_Name", side));
        renewNameObserver(m_sides[side].outputObserver, name("output%1_Name", side));
    }
}

void StrataGEQ::setInLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourSourcePopup(popup); }
void StrataGEQ::setOutLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourDestinationPopup(popup); }

void StrataGEQ::showSource(int side, int raw)
{
    showPatchName(name("input%1_Name", side), m_sides[side].inputObserver, NSRackPatch::sourceChannel(raw));
}

void StrataGEQ::showDestination(int side, int entry)
{
    showPatchName(name("output%1_Name", side), m_sides[side].outputObserver, NSRackPatch::destinationChannel(entry));
}

// The widget tree is connected to the new unit before the popups are adapted and the searchers
// set. Without a model only the pending request is taken.
void StrataGEQ::performUnitChange()
{
    IMemAPI* model = memAPI();
    if (model) {
        const int u = unit();
        model->MAPI_connectWidgetTree(this, u);
        QList<CPopup_qarn3*> inputs, outputs;
        for (int side : {kA, kB}) {
            inputs << qobject_cast<CPopup_qarn3*>(control(name("input%1_Menu", side)));
            outputs << qobject_cast<CPopup_qarn3*>(control(name("output%1_Menu", side)));
        }
        adaptPatchPopups(inputs, outputs);
        for (int side : {kA, kB}) {
            // Each unit owns two consecutive outputs, A at the even number and B right after it:
            // unit 5 searches for 10 and 11.
            m_sides[side].searcher->setSearchValue(2 * u + side);
            m_sides[side].searcher->selectValue(2 * u + side);
        }
    }
    m_unitRefresh.take();
}

// Gain and available requests are tracked separately for each side, so a pending one on A does not
// stand for one on B.
void StrataGEQ::requestGain(int side)
{
    m_sides[side].gainRefresh.request(this,
                                      side == kA ? &StrataGEQ::doUpdateGainFadersA : &StrataGEQ::doUpdateGainFadersB);
}

void StrataGEQ::requestAvailable(int side)
{
    m_sides[side].availableRefresh.request(this, side == kA ? &StrataGEQ::doUpdateAvailableFadersA
                                                            : &StrataGEQ::doUpdateAvailableFadersB);
}

// Goes through the virtual refreshSideA, so an override of it also serves this path. The gain and
// the available slot do the same redraw, but each takes only its own request.
void StrataGEQ::doUpdateGainFadersA()
{
    refreshSideA();
    m_sides[kA].gainRefresh.take();
}

void StrataGEQ::doUpdateGainFadersB()
{
    refreshSideB();
    m_sides[kB].gainRefresh.take();
}

void StrataGEQ::doUpdateAvailableFadersA()
{
    refreshSideA();
    m_sides[kA].availableRefresh.take();
}

void StrataGEQ::doUpdateAvailableFadersB()
{
    refreshSideB();
    m_sides[kB].availableRefresh.take();
}

// Redraws one side from the model's current values, whichever parameter changed. It does nothing
// before postInitialize has created the available notifier.
void StrataGEQ::refreshSide(int side)
{
    IMemAPI* model = memAPI();
    TSide& s = m_sides[side];
    if (!model || !s.available)
        return;
    const int a = s.available->value();
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(name("available_faders_%1", side)))) {
        QPalette p = label->palette();
        // The limit itself is already amber: 4 free bands show white, 3 show amber.
        p.setColor(QPalette::WindowText, a > kFewBands ? kWhite : kAmber);
        label->setPalette(p);
        label->setText(QStringLiteral(" %1 ").arg(a));
    }
    // The on state is read through the button's own binding, so it follows the unit the window is
    // connected to. Without the button the side counts as off.
    auto* onButton = dynamic_cast<TMemProxy_qarn3*>(control(name("geq%1_onoff_btn", side)));
    const bool on = onButton && model->MAPI_getValue(onButton->boundElement(), onButton->boundParameter(),
                                                     onButton->boundChannel(), 0, nullptr) != 0;
    // The predicate returns true for a fader to be disabled. With the side on and no band free, a
    // fader at gain 0 is disabled, but one at gain 20 stays usable, so that its band can still be
    // changed or given back.
    s.bank.redraw(model, [on, a](int gain) { return !on || (a == 0 && gain == 0); });
}

void StrataGEQ::flatDialog(int side)
{
    // The question can run a nested event loop in which this window may be destroyed, so no member
    // is touched afterwards until the guard has been checked.
    QPointer<StrataGEQ> guard(this);
    const bool yes = confirmFlat();
    if (!guard)
        return;
    if (yes) {
        // Undo is recorded before flat is issued, so that it holds the gains as they were.
        undoGEQFlat(qobject_cast<QFrame*>(control(name("fader_scale_bgnd_%1", side))));
        NSGEQ::issueFlat(memAPI(), m_sides[side].flat);
    }
    // Runs after No as well as Yes: the click must not leave the button lit.
    if (COnOffButton_qarn3* flat = button(name("eqflat_%1", side)))
        flat->setOn(false);
}

// The side is found from the frame, by comparing it with the parent of the bank's first fader. An
// empty bank is skipped, as it has no first fader to ask.
void StrataGEQ::undoGEQFlat(QFrame* frame)
{
    for (TSide& s : m_sides)
        if (!s.bank.faders().isEmpty() && s.bank.faders().first()->parentWidget() == frame)
            s.bank.recordUndo(memAPI());
}
