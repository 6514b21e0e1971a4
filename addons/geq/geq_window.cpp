/*
 * Binds the editor's form to one rack unit and keeps it current. The constructor builds the fader
 * bank and the output searcher without a model; postInitialize adds the notifiers and patch
 * confirmations once there is one, and performUnitChange rebinds the controls to the current unit.
 * Changes of on and flat go through updateGainFaders, which only requests a refresh, to
 * doUpdateGainFaders, which redraws the bank.
 */
#include "addons/geq/geq_window.h"

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "addons/shared/patch/sh_rack_patch_labels.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"

using namespace NSRackElements;

namespace {
constexpr short kMountTypeParameter = 0;
constexpr int kMount31BandGEQ = 1;
// Band 1's label sits below band 1's fader.
constexpr QPoint kFirstLabel {161, 365};
} // namespace

GEQ::GEQ(bool locked, IGenericEditorPluginInterface_qarn3* addOn)
    : CGEQEditorBase(locked, addOn, QStringLiteral(":/qarn/forms/geq_editor.tsv"), QStringLiteral("GEQ Editor"))
{
    m_bank.build(control(QStringLiteral("fader_scale_bgnd")), control(QStringLiteral("main_frame")), kFirstLabel,
                 QStringLiteral("FEkGEQ/kGEQGainL%1"), QStringLiteral("qarn_31b_fdr_geq.png"));
    m_searcher = makeOutputSearcher(QStringLiteral("outputMenu"));
    if (COnOffButton_qarn3* flat = button(QStringLiteral("eqflat")))
        connect(flat, &QPushButton::clicked, this, &GEQ::doEQFlatDialog);
}

GEQ::~GEQ() = default;

QString GEQ::linkAddress() const { return QStringLiteral("FEkGEQ/kGEQLink"); }
QUuid GEQ::linkingClassId() const { return GEQEditorGuid.toQUuid(); }
QList<int> GEQ::linkingUnits() const
{
    // Rounds down to the even unit: 4 and 5 both give {4, 5}.
    const int first = unit() - unit() % 2;
    return {first, first + 1};
}

void GEQ::postInitialize(int skip)
{
    IMemAPI* model = memAPI();
    // An existing unit proxy marks a window already set up; going on would register every notifier
    // and confirmation a second time.
    if (unitProxy() || !model) {
        m_unitRefresh.take();
        return;
    }
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkGEQ/kGEQOnL"), -1, SLOT(updateGainFaders(int)),
                                  nullptr, nullptr);
    if (makeUnitProxy(model))
        setupNameEdit();
    // Kept in a member, unlike the on notifier, because doUpdateGainFaders reads its value and
    // doEQFlatDialog issues the flat through it.
    m_flatNotifier = CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkGEQ/kGEQFlatL"), -1,
                                                   SLOT(updateGainFaders(int)), nullptr, nullptr);
    // One signal sets off the other, so a question opened for the old unit is withdrawn when the
    // unit changes.
    connect(this, &CGEQEditorBase::rackNoChanged, this, &CGEQEditorBase::closePatchConfirmDialog);
    closeQuestionsOn(*model, QStringLiteral("FEkRackMount/kRackMountType"), -1);

    auto* input = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("inputMenu")));
    auto* output = qobject_cast<CPopup_qarn3*>(control(QStringLiteral("outputMenu")));
    if (input) {
        auto* c = new NSPatchCommon::GEQPatchInsInConfirmUserAction(model, this, input);
        input->setUserConfirmAction(c);
    }
    if (output) {
        auto* c = new NSPatchCommon::GEQPatchIConfirmUserAction(model, this, m_searcher);
        output->setUserConfirmAction(c);
    }
    // Gives both name fields a defined state before the popups report their first selection.
    setInsertInSelection(0);
    setInsertOutSelection(0);
    if (input)
        connect(input, &CPopup_qarn3::rawSelectionChanged, this, &GEQ::setInsertInSelection);
    if (output)
        connect(output, &CPopup_qarn3::rawSelectionChanged, this, &GEQ::setInsertOutSelection);
    m_searcher->setMemAPI(model);
    // Each rack but skip is watched, since any of them can become the partner as the unit changes.
    // The prefix is two hex digits: i = 3 gives 03kRackMount/kRackMountType.
    for (int i = 0; i < kRacks; ++i)
        if (i != skip)
            CSimpleNotifier_qarn3::Create(*model, this,
                                          QStringLiteral("%1kRackMount/kRackMountType").arg(i, 2, 16, QLatin1Char('0')),
                                          i, SLOT(handle_mountType(int)), nullptr, nullptr);
    m_unitRefresh.take();
}

void GEQ::setupNameEdit()
{
    if (!memAPI())
        return;
    renewNameObserver(m_inputObserver, QStringLiteral("inputName"));
    renewNameObserver(m_outputObserver, QStringLiteral("outputName"));
}

void GEQ::setInLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourSourcePopup(popup); }
void GEQ::setOutLabelColor(int, CPopup_qarn3* popup) { NSRackPatch::colourDestinationPopup(popup); }

void GEQ::setInsertInSelection(int a)
{
    showPatchName(QStringLiteral("inputName"), m_inputObserver, NSRackPatch::sourceChannel(a));
}

void GEQ::setInsertOutSelection(int a)
{
    showPatchName(QStringLiteral("outputName"), m_outputObserver, NSRackPatch::destinationChannel(a));
}

void GEQ::performUnitChange()
{
    IMemAPI* model = memAPI();
    if (model) {
        const int u = unit();
        model->MAPI_connectWidgetTree(this, u);
        adaptPatchPopups({qobject_cast<CPopup_qarn3*>(control(QStringLiteral("inputMenu")))},
                         {qobject_cast<CPopup_qarn3*>(control(QStringLiteral("outputMenu")))});
        // There are two values a unit, so unit 3 searches for and selects 6.
        m_searcher->setSearchValue(2 * u);
        m_searcher->selectValue(2 * u);
        // A new unit has a new partner, so the link button is worked out again although no mount
        // type changed; the argument is ignored.
        handle_mountType(0);
    }
    m_unitRefresh.take();
}

void GEQ::updateGainFaders(int) { m_faderRefresh.request(this, &GEQ::doUpdateGainFaders); }

void GEQ::doUpdateGainFaders()
{
    IMemAPI* model = memAPI();
    if (COnOffButton_qarn3* flat = button(QStringLiteral("eqflat")))
        flat->setOn(m_flatNotifier && m_flatNotifier->value() != 0);
    // The address comes from the switch's own binding and so follows the unit. Without a model or
    // switch isOn is false, and the predicate below reports every band as disabled.
    auto* on = dynamic_cast<TMemProxy_qarn3*>(control(QStringLiteral("geq_on_off_switch")));
    const bool isOn =
        model && on && model->MAPI_getValue(on->boundElement(), on->boundParameter(), on->boundChannel(), 0, nullptr);
    m_bank.redraw(model, [isOn](int) { return !isOn; });
    m_faderRefresh.take();
}

void GEQ::handle_mountType(int)
{
    IMemAPI* model = memAPI();
    QWidget* frame = control(QStringLiteral("linkBtnFrame"));
    if (!model || !frame)
        return;
    const int u = unit();
    // 4 pairs with 5, and 5 with 4.
    const int partner = u % 2 ? u - 1 : u + 1;
    frame->setVisible(model->MAPI_getValue(kRackMount, kMountTypeParameter, short(partner), 0, nullptr) ==
                      kMount31BandGEQ);
}

void GEQ::doEQFlatDialog()
{
    // The window may be deleted while the question is open; guard is then null and no member may
    // be touched.
    QPointer<GEQ> guard(this);
    const bool yes = confirmFlat();
    if (!guard)
        return;
    if (yes) {
        // Recorded before the flat is issued, as the undo step must hold the gains from before it.
        undoGEQFlat();
        NSGEQ::issueFlat(memAPI(), m_flatNotifier);
    }
    // Whatever the answer, the button returns to off, so it acts as a command and not as a toggle.
    if (COnOffButton_qarn3* flat = button(QStringLiteral("eqflat")))
        flat->setOn(false);
}

void GEQ::undoGEQFlat() { m_bank.recordUndo(memAPI()); }
