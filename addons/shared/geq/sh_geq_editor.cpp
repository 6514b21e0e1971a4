/*
 * Holds what the GEQ editor windows share: building the form, following a unit, the link button,
 * and the patch popups and their names. The unit lives in m_unitProxy, which makeUnitProxy
 * creates; until then unit() gives 0 and setting a unit has no effect. An unlocked window follows
 * the console's selected GEQ, while a locked one keeps its own unit and stores it as private data.
 * When a followed selection moves to another unit, rackNoChanged goes out and closes the linking
 * dialog or the reset question still open for the old one.
 */
#include "addons/shared/geq/sh_geq_editor.h"

#include <QMessageBox>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "addons/shared/patch/sh_rack_patch_labels.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/client_services.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"

using namespace NSRackElements;

namespace {

const char kKeySelectGEQAddress[] = "00kBackupKeySelect/kKeySelectGEQ";

// The unit as two hexadecimal digits in front of the key: unit 10 gives
// "0akRackMount/kRackMountType".
QString mountTypeAddress(int unit)
{
    return QStringLiteral("%1kRackMount/kRackMountType").arg(unit, 2, 16, QLatin1Char('0'));
}

// A notifier whose later reports (not the one made at once) reach the
// receiver's member.
void onLaterChanges(IMemAPI& model, QObject* receiver, const QString& address, int index, const char* member)
{
    // The member is connected only after Create has returned, so the report made during creation
    // finds no listener. Passing the member to Create instead would, for example, reject a dialog
    // before it is shown.
    if (CSimpleNotifier_qarn3* n =
            CSimpleNotifier_qarn3::Create(model, receiver, address, index, nullptr, nullptr, nullptr))
        QObject::connect(n, SIGNAL(valueChanged(int)), receiver, member);
}

} // namespace

CGEQEditorBase::CGEQEditorBase(bool locked, IGenericEditorPluginInterface_qarn3* addOn, const QString& formTable,
                               const QString& caption)
    : CEditorWindow_qarn3(addOn), m_locked(locked)
{
    setObjectName(QStringLiteral("GEQ"));
    // Closing the window deletes it, so code that runs a nested event loop has to check that the
    // window still exists afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    m_controls = NS_Form::buildForm(this, formTable).controls;
    // kSize is a lower limit: a form that needs more room enlarges the window, and the size
    // reached is then fixed.
    resize(kSize.expandedTo(minimumSizeHint()));
    setFixedSize(size());
    setWindowTitle(locked ? QStringLiteral("%1 [Locked]").arg(caption) : caption);
    if (COnOffButton_qarn3* link = button(QStringLiteral("link_button"))) {
        link->setToggleButton(true);
        connect(link, &QPushButton::clicked, this, &CGEQEditorBase::invokePairingDialog);
    }
}

CGEQEditorBase::~CGEQEditorBase() = default;

COnOffButton_qarn3* CGEQEditorBase::button(const QString& name) const
{
    return qobject_cast<COnOffButton_qarn3*>(control(name));
}

int CGEQEditorBase::unit() const { return m_unitProxy ? m_unitProxy->value() : 0; }

void CGEQEditorBase::attached(IMemAPI* model)
{
    // Kept in a member because invokePairingDialog later has it report again to bring the button
    // back to the model's state.
    m_linkNotifier = CSimpleNotifier_qarn3::Create(*model, this, linkAddress(), -1, SLOT(handle_linkModeChange(int)),
                                                   nullptr, nullptr);
    postInitialize(-1);
    model->MAPI_connectWidgetTree(this, 0);
    connectSelectionProxy();
}

// Needs a model and gives false when no notifier of the proxy's type comes back; the unused proxy
// is then deleted and m_unitProxy stays null, which the other methods test for.
bool CGEQEditorBase::makeUnitProxy(IMemAPI* model)
{
    auto* proxy = new CValueRangeProxy_qarn3(this);
    m_unitProxy = qobject_cast<CValueRangeProxy_qarn3*>(CSimpleNotifier_qarn3::Create(
        *model, this, QLatin1String(kKeySelectGEQAddress), -1, SLOT(updateUnitChange(int)), proxy, nullptr));
    if (!m_unitProxy) {
        delete proxy;
        return false;
    }
    m_unitProxy->setRange(0, kRacks - 1);
    m_unitProxy->disableActiveMode();
    if (QWidget* library = control(QStringLiteral("library")))
        library->setEnabled(!m_locked);
    // Only an unlocked window gets this follower. Without the condition a locked window would
    // leave its unit whenever another GEQ is selected.
    if (!m_locked)
        CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kKeySelectGEQAddress), -1,
                                      SLOT(handle_selGEQChange(int)), nullptr, nullptr);
    return true;
}

void CGEQEditorBase::setChannel(int u)
{
    // A unit outside 0 to kRacks - 1 is ignored, and so is a call made before the proxy exists.
    if (m_unitProxy && u >= 0 && u < kRacks)
        m_unitProxy->setValue(u);
}

HRESULT CGEQEditorBase::SavePrivateData(QVariant& out)
{
    // An unlocked window leaves the output untouched, since its unit comes from the selection and
    // not from stored data.
    if (m_locked)
        out = QVariant(unit());
    return S_OK;
}

HRESULT CGEQEditorBase::LoadPrivateData(const QVariant& in)
{
    // Takes effect only once the proxy exists. A variant that holds no number converts to 0 and so
    // selects the first unit.
    if (m_locked && m_unitProxy && in.toInt() >= 0)
        m_unitProxy->setValue(in.toInt());
    return S_OK;
}

void CGEQEditorBase::updateUnitChange(int) { m_unitRefresh.request(this, &CGEQEditorBase::performUnitChange); }

void CGEQEditorBase::handle_selGEQChange(int v)
{
    // A locked window has no follower; this guards a direct call too.
    if (!m_unitProxy || m_locked)
        return;
    // Two successive values belong to one unit: 1 and 2 give unit 0, 3 and 4 give unit 1. A change
    // from 3 to 4 therefore stays on the unit and ends without the signal. A value of 0 or less
    // moves nothing but still sends rackNoChanged.
    if (v > 0) {
        const int u = (v - 1) / 2;
        const int before = m_unitProxy->value();
        m_unitProxy->setValue(u);
        if (u == before)
            return;
    }
    emit rackNoChanged();
}

void CGEQEditorBase::handle_linkModeChange(int v)
{
    if (COnOffButton_qarn3* link = button(QStringLiteral("link_button"))) {
        // The button only mirrors the model here; with its signals blocked, showing the state
        // cannot pass for an action of the user.
        const QSignalBlocker quiet(link);
        link->setOn(v > 0);
    }
}

void CGEQEditorBase::invokePairingDialog()
{
    // The click itself does not change what the button shows.
    if (COnOffButton_qarn3* link = button(QStringLiteral("link_button"))) {
        // The toggle button has already flipped itself when clicked arrives, so it is flipped
        // back. Only the model's link state, reported through handle_linkModeChange, decides what
        // it shows.
        const QSignalBlocker quiet(link);
        link->setOn(!link->isOn());
    }
    IMemAPI* model = memAPI();
    auto* entry = dynamic_cast<CAddOnEntry_qarn3*>(addOn());
    IClientServices* services = entry ? entry->clientServices() : nullptr;
    if (model && services && m_unitProxy) {
        QWidget* w = nullptr;
        if (services->OpenEditor(linkingClassId(), kLinkingKind, &w, nullptr, 0) == S_OK && w) {
            QPointer<QWidget> dialog(w);
            // The dialog applies to the units as they are mounted now, so a later change of the
            // mount type of any of them rejects it, as does a change of this window's unit.
            for (int i : linkingUnits())
                onLaterChanges(*model, dialog, mountTypeAddress(i), 0, SLOT(reject()));
            connect(this, SIGNAL(rackNoChanged()), dialog, SLOT(reject()));
            // Set before Execute, so the unit is known to the dialog when it starts to run.
            dialog->setProperty("channel", unit());
            if (IEditorExtensions_qarn3* ext = entry->GetEditorExtensions(dialog, nullptr))
                ext->Execute();
        }
    }
    // Runs whether or not a dialog was opened, so the button ends up showing the model's link
    // state in either case.
    if (m_linkNotifier)
        m_linkNotifier->triggerValueChanged();
}

bool CGEQEditorBase::confirmFlat()
{
    // exec() runs its own event loop, in which this window can be closed and deleted. The guard is
    // then null and the answer counts as no. The box is a child of parentWidget() and not of this
    // window, so deleting the window does not also delete a box that lives on the stack.
    QPointer<CGEQEditorBase> guard(this);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), QStringLiteral("Reset GEQ Gains?"),
                    QMessageBox::Yes | QMessageBox::No, parentWidget());
    box.setDefaultButton(QMessageBox::No);
    // Escape, closing the box and the rejections connected below must all come out as something
    // other than Yes, so that gains are reset only on an explicit answer.
    box.setEscapeButton(QMessageBox::No);
    connect(this, &CGEQEditorBase::rackNoChanged, &box, &QDialog::reject);
    if (IMemAPI* model = memAPI())
        onLaterChanges(*model, &box, mountTypeAddress(unit()), 0, SLOT(reject()));
    const bool yes = box.exec() == QMessageBox::Yes;
    return guard && yes;
}

void CGEQEditorBase::adaptPatchPopups(const QList<CPopup_qarn3*>& inputs, const QList<CPopup_qarn3*>& outputs)
{
    IMemAPI* model = memAPI();
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    // Without the extended interface the console counts as a large one.
    const bool big = !x || x->MAPI_isModel48orES(nullptr);
    // The sizes add up to the entries left below: on a large console the inputs keep entry 0 and
    // 79-153, which is 76 = 1 + 48 + 16 + 8 + 3. On a smaller one 111-126 go too, the last 16 of
    // the group of 48, which leaves 60 and a group of 32.
    const QString groups = big ? QStringLiteral("1;48;16;8;3") : QStringLiteral("1;32;16;8;3");
    for (CPopup_qarn3* p : inputs) {
        if (!p)
            continue;
        p->setGroupOverride(groups);
        // The ranges are taken out from the back to the front, so no removal can shift the
        // positions of a range still to come. Keep this order when adding one.
        p->removeMenuRange(154, 182);
        if (!big)
            p->removeMenuRange(111, 126);
        p->removeMenuRange(1, 78);
    }
    for (CPopup_qarn3* p : outputs) {
        if (!p)
            continue;
        p->setGroupOverride(groups);
        if (!big)
            p->removeMenuRange(89, 104);
        // Entries 1-56 go on every console. The group of 48 then starts at 57, and 89-104 are its
        // last 16, which the smaller console loses above.
        p->removeMenuRange(1, 56);
    }
}

void CGEQEditorBase::renewNameObserver(TNameObserver_qarn3*& observer, const QString& label)
{
    delete observer;
    // Cleared at once because the caller's pointer is passed by reference: if the form has no such
    // control, it is left null and not pointing at the deleted observer.
    observer = nullptr;
    if (QWidget* editor = control(label))
        observer =
            TNameObserver_qarn3::CreateAndConnect(editor, QString(), true, NSRackPatch::kShortNameParameters, true);
}

void CGEQEditorBase::showPatchName(const QString& label, TNameObserver_qarn3* observer, int channel)
{
    if (IMemAPI* model = memAPI())
        NSRackPatch::showChannelName(model, control(label), observer, channel);
}

// Lets the popup find where a rack output is already patched. The five tables are single columns
// of 56, 48, 16, 8 and 3 rows, and all share one offset because their cells number the rack
// outputs from the same base.
CSearchablePopup* CGEQEditorBase::makeOutputSearcher(const QString& popup)
{
    auto* s = new CSearchablePopup(this);
    s->setPopup(qobject_cast<CPopup_qarn3*>(control(popup)), true);
    const int offset = NSRackPatch::kRackOutputBase;
    s->addSection(NSPatchCommon::kPatchInInput, 0, 1, 56, QStringLiteral("kPatchInInput/kPatchIn"), offset);
    s->addSection(NSPatchCommon::kPatchInInsertInput, 0, 1, 48, QStringLiteral("kPatchInInsertInput/kPatchIn"), offset);
    s->addSection(NSPatchCommon::kPatchInInsertMix, 0, 1, 16, QStringLiteral("kPatchInInsertMix/kPatchIn"), offset);
    s->addSection(NSPatchCommon::kPatchInInsertMatrix, 0, 1, 8, QStringLiteral("kPatchInInsertMatrix/kPatchIn"),
                  offset);
    s->addSection(NSPatchCommon::kPatchInInsertStereo, 0, 1, 3, QStringLiteral("kPatchInInsertStereo/kPatchIn"),
                  offset);
    return s;
}

void CGEQEditorBase::closeQuestionsOn(IMemAPI& model, const QString& address, int index)
{
    // The member is a signal, so the change is passed on as this window's own
    // closePatchConfirmDialog. Binding alone does not send it, only a later change at the address.
    onLaterChanges(model, this, address, index, SIGNAL(closePatchConfirmDialog()));
}
