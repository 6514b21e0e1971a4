/*
 * Keeps the shown rack in one value proxy and derives the rest from it. The rack buttons, the key
 * selection handlers and the private data set the proxy; its change reaches updateUnitChange,
 * which moves the key selection for a free window and requests a refresh. performUnitChange then
 * swaps the hosted editor if the mount type differs and passes on the rack. Attaching must come
 * first, since it creates the proxy that nearly every method tests for.
 */
#include "addons/rackmodule/rmodu_window.h"

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/effect/sh_rack_elements.h"
#include "platform/sdk/client_services.h"
#include "widgets/controls/wdg_onoff_button.h"

using namespace NSRackElements;

namespace {
constexpr short kMountTypeParameter = 0;
enum MountType { kBlank = 0, k31BandGEQ = 1, kStrataGEQ = 2, kEffectMount = 3 };

// The editor of a mount type on rack r; null for none.
QUuid hostedClass(int type, int r)
{
    switch (type) {
    case k31BandGEQ:
        return GEQEditorGuid.toQUuid();
    case kStrataGEQ:
        return StrataGEQEditorGuid.toQUuid();
    case kEffectMount:
        // Effects have an editor only on the effect racks. An effect mount on a lower rack gives a
        // null id and so the bare frame.
        return r >= kFirstEffectRack && r < kRacks ? EffectEditorGuid.toQUuid() : QUuid();
    default:
        return QUuid();
    }
}
} // namespace

RackModule::RackModule(IGenericEditorPluginInterface_qarn3* addOn) : CEditorWindow_qarn3(addOn)
{
    setObjectName(QStringLiteral("RackModule"));
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    m_controls = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/rmodu_window.tsv")).controls;
    setWindowTitle(QStringLiteral("Rack Module Editor"));
    for (int n = 1; n <= kRacks; ++n)
        if (auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("rack_no_%1").arg(n))))
            b->setUndoEnable(false);
    // Refresh count 1 at construction: the attach's request is the first.
    m_refresh.request(this, &RackModule::performUnitChange);
    resize(kSize);
    setFixedSize(size());
    // Keeps the rack buttons above the page. performUnitChange raises them again after each swap,
    // because a newly hosted editor could cover them.
    if (QWidget* numbers = control(QStringLiteral("rack_no_frame")))
        numbers->raise();
}

RackModule::~RackModule() = default;

void RackModule::setInstance(int kind) { m_instance = kind; }

int RackModule::value(short element, short parameter, short channel) const
{
    IMemAPI* model = memAPI();
    return model ? model->MAPI_getValue(element, parameter, channel, 0, nullptr) : 0;
}

QWidget* RackModule::hostedEditor() const { return m_hosted; }

void RackModule::attached(IMemAPI* model)
{
    // The order matters: postInitialize creates the proxy, connectSelectionProxy ties the buttons
    // to it, and updateUnitChange reads the rack from it.
    postInitialize(-1);
    connectSelectionProxy();
    model->MAPI_connectWidgetTree(this, 0);
    updateUnitChange(-1);
}

void RackModule::postInitialize(int)
{
    IMemAPI* model = memAPI();
    // The proxy is made once, so a further call creates no second set of notifiers.
    if (!m_unitProxy && model) {
        auto* proxy = new CValueRangeProxy_qarn3(this);
        m_unitProxy = qobject_cast<CValueRangeProxy_qarn3*>(
            CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                          SLOT(updateUnitChange(int)), proxy, nullptr));
        if (m_unitProxy) {
            m_unitProxy->setRange(0, kRacks - 1);
            // A passive proxy: it holds the shown rack and never takes the
            // key selection's value by itself.
            m_unitProxy->disableActiveMode();
            m_typeNotifier = CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkRackMount/kRackMountType"),
                                                           -1, SLOT(handle_typeChange(int)), nullptr, nullptr);
            // Only a free window listens to the key selection; this is what keeps a locked one on
            // its rack.
            if (!isLocked()) {
                CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                              SLOT(handle_geqChange(int)), nullptr, nullptr);
                CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                              SLOT(handle_effChange(int)), nullptr, nullptr);
            }
        } else {
            delete proxy;
        }
    }
    // Spends the request made in the constructor. attached() asks for a new one once the proxy is
    // connected.
    m_refresh.take();
}

void RackModule::connectSelectionProxy()
{
    if (!m_unitProxy)
        return;
    for (int n = 1; n <= kRacks; ++n) {
        auto* b = qobject_cast<COnOffButton_qarn3*>(control(QStringLiteral("rack_no_%1").arg(n)));
        if (!b)
            continue;
        // The two connections keep buttons and proxy in step in both directions. Qt doesn't merge
        // repeated connections, so this should run once for each window.
        connect(m_unitProxy, &CSimpleNotifier_qarn3::valueChanged, b, &COnOffButton_qarn3::setNonBoolValue);
        connect(b, &COnOffButton_qarn3::valueChanged, m_unitProxy, &CValueRangeProxy_qarn3::setValue);
        b->setSelectionObject(m_unitProxy);
    }
}

void RackModule::updateUnitChange(int sel)
{
    IMemAPI* model = memAPI();
    if (model && m_unitProxy) {
        const int r = m_unitProxy->value();
        const int type = value(kRackMount, kMountTypeParameter, short(r));
        // A rack change from the proxy arrives with sel >= 0 and moves the type notifier to that
        // rack. Callers that only want a refresh pass -1 and leave it where it is.
        if (sel >= 0 && m_typeNotifier)
            model->MAPI_connectProxy(m_typeNotifier, sel);
        if (!isLocked() && type > 0) {
            const unsigned mask = model->MAPI_allClientsMask(nullptr);
            const int geq = value(kBackupKeySelect, kKeySelectGEQ, 0);
            if ((type == k31BandGEQ || type == kStrataGEQ) && r < kRacks) {
                // Each rack owns two GEQ key values, 2r + 1 and 2r + 2. For r = 2 both 5 and 6
                // give (geq + 1) / 2 = 3, so either is kept; any other value is replaced by 5.
                if ((geq + 1) / 2 != r + 1)
                    model->MAPI_setValue(kBackupKeySelect, kKeySelectGEQ, 0, 2 * r + 1, mask, 1);
            } else if (type == kEffectMount && r >= kFirstEffectRack && r < kRacks) {
                // The effect key is set before the GEQ key is cleared, because handle_geqChange(0)
                // reads the effect key to find the rack. Rack index 6 selects effect 2.
                if (value(kBackupKeySelect, kKeySelectEff, 0) != r - kFirstEffectRack)
                    model->MAPI_setValue(kBackupKeySelect, kKeySelectEff, 0, r - kFirstEffectRack, mask, 1);
                if (value(kBackupKeySelect, kKeySelectGEQ, 0) != 0)
                    model->MAPI_setValue(kBackupKeySelect, kKeySelectGEQ, 0, 0, mask, 1);
            }
        }
    }
    m_refresh.request(this, &RackModule::performUnitChange);
}

void RackModule::handle_effChange(int sel)
{
    // A nonzero GEQ key takes precedence, so effect changes are ignored until it returns to 0.
    if (isLocked() || !m_unitProxy || value(kBackupKeySelect, kKeySelectGEQ, 0) != 0)
        return;
    if (sel + kFirstEffectRack == m_unitProxy->value())
        updateUnitChange(-1);
    else
        m_unitProxy->setValue(sel + kFirstEffectRack);
}

void RackModule::handle_geqChange(int sel)
{
    if (isLocked() || !m_unitProxy)
        return;
    // Zero means no GEQ is selected, so the current effect key decides the rack.
    if (sel == 0) {
        handle_effChange(value(kBackupKeySelect, kKeySelectEff, 0));
        return;
    }
    // Values 5 and 6 both give rack index 2. A negative value falls back to rack 0.
    const int rack = sel > 0 ? (sel - 1) / 2 : 0;
    if (rack == m_unitProxy->value())
        updateUnitChange(-1);
    else
        m_unitProxy->setValue(rack);
}

void RackModule::performUnitChange()
{
    IMemAPI* model = memAPI();
    // take() comes first and uses up the pending requests, so a later call with none outstanding
    // does nothing.
    if (!m_refresh.take() || !model || !m_unitProxy)
        return;
    const int r = m_unitProxy->value();
    const int type = value(kRackMount, kMountTypeParameter, short(r));
    // The host's services: the add-on's, else the model's.
    auto* entry = dynamic_cast<CAddOnEntry_qarn3*>(addOn());
    IClientServices* services = entry && entry->clientServices() ? entry->clientServices() : model->MAPI_cs();
    // Moving between racks with the same mount type keeps the hosted editor and only changes its
    // channel below.
    if (type != m_hostedType) {
        const QUuid classId = hostedClass(type, r);
        if (QWidget* old = m_hosted) {
            // The pointer is cleared before closing, so hostedEditor() never returns a widget that
            // is being closed. The window deletes the widget itself when the host can't.
            m_hosted = nullptr;
            if (!services || services->CloseEditor(old) < 0)
                delete old;
        }
        // A type without an editor counts as opened. Its type is recorded, and later refreshes
        // don't try again.
        bool opened = classId.isNull();
        if (!classId.isNull() && services) {
            QWidget* w = nullptr;
            if (services->OpenEditor(classId, m_instance, &w, nullptr, 0) >= 0 && w) {
                services->ReparentEditor(w, control(QStringLiteral("page_frame")), QPoint(0, 0), true);
                m_hosted = w;
                opened = true;
            }
        }
        // A failed open is tried again at the next refresh.
        m_hostedType = opened ? type : kBlank;
        if (QWidget* numbers = control(QStringLiteral("rack_no_frame")))
            numbers->raise();
    }
    if (QWidget* hosted = hostedEditor()) {
        // An effect editor is told its unit, the others their rack: rack index 5 becomes channel 1
        // for an effect and stays 5 for a GEQ.
        if (m_hostedType == kEffectMount) {
            if (r >= kFirstEffectRack && r < kRacks)
                hosted->setProperty("channel", uint(r - kFirstEffectRack));
        } else {
            hosted->setProperty("channel", uint(r));
        }
    }
}

// ---- RackModuleEditorExtensions ----

RackModuleEditorExtensions::RackModuleEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn)
    : RackModule(addOn), m_locked(locked)
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (locked)
        setWindowTitle(QStringLiteral("%1 [Locked]").arg(windowTitle()));
}

void RackModuleEditorExtensions::setChannel(int r)
{
    // Numbers outside 0-7 are ignored, as is a call before the proxy exists.
    if (m_unitProxy && r >= 0 && r < kRacks)
        m_unitProxy->setValue(r);
}

HRESULT RackModuleEditorExtensions::SavePrivateData(QVariant& out)
{
    // A free window leaves the output untouched and still reports success; its rack follows the
    // key selection instead.
    if (m_locked && m_unitProxy)
        out = QVariant(m_unitProxy->value());
    return S_OK;
}

HRESULT RackModuleEditorExtensions::LoadPrivateData(const QVariant& in)
{
    if (m_locked && m_unitProxy && in.toInt() >= 0)
        m_unitProxy->setValue(in.toInt());
    return S_OK;
}
