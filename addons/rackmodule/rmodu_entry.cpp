// The rack module add-on: nine rack module windows under one class id, 1-8
// in the host's Rack menu (locked to their rack), 9 the free one that the
// rack page's slots open; and the helper that names the Rack menu's items.

#include <memory>
#include <vector>

#include <QMenu>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/rackmodule/rmodu_menu_helper.h"
#include "addons/rackmodule/rmodu_window.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"

namespace {

// The low 14 bits of an index carry the kind: 0x4009 gives kind 9 and 0x4003 gives kind 3.
constexpr unsigned kKindMask = 0x3FFF;

QWidget* createModule(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    // Any kind but 9 makes a locked window. The kind needs no range check here because
    // CreateEditor below has refused 0 and anything above 9.
    return new RackModuleEditorExtensions(kind != RackModule::kFreeKind, &addOn);
}

// The rack number n yields all the numbering: n = 3 gives menu order 703 and window control
// parameter 2, the zero-based rack.
#define QARN_RACK_ITEM(n, flags_)                                                                                      \
    {                                                                                                                  \
        .title = "Rack Module - " #n, .menuPath = "&Windows[/]Rack[/]" #n, .windowTag = "RACKEDIT", .menuGroup = 300,  \
        .menuOrder = 700 + n, .flags = flags_, .windowControlNumber = n, .windowControlParam = n - 1,                  \
        .create = createModule                                                                                         \
    }

const TAddOnKind_qarn3 kRackModuleKinds[] = {
    {.title = "Rack Module - 1",
     .menuPath = "&Windows[/]Rack[/]1",
     .windowTag = "RACKEDIT",
     .menuGroup = 300,
     .menuOrder = 701,
     .flags = kEditorSingleInstance | kEditorSeparatorBefore,
     .windowControlNumber = 1,
     .windowControlParam = 0,
     .create = createModule},
    QARN_RACK_ITEM(2, kEditorSingleInstance),
    QARN_RACK_ITEM(3, kEditorSingleInstance),
    QARN_RACK_ITEM(4, kEditorSingleInstance),
    QARN_RACK_ITEM(5, kEditorSingleInstance),
    QARN_RACK_ITEM(6, kEditorSingleInstance),
    QARN_RACK_ITEM(7, kEditorSingleInstance),
    QARN_RACK_ITEM(8, kEditorSingleInstance),
    {.title = "Rack Module - 9", .create = createModule},
};
#undef QARN_RACK_ITEM

} // namespace

class RackModuleAddOn : public CAddOnEntry_qarn3 {
public:
    RackModuleAddOn() : CAddOnEntry_qarn3("RackModuleAddOn", RackModuleEditorGuid, kRackModuleKinds) { }

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override
    {
        CAddOnEntry_qarn3::Initialise(model, services);
        // Only the services decide the result. A null model is accepted here, so CreateEditor and
        // HostNotify test model() themselves.
        return services ? S_OK : E_FAIL;
    }
    EditorInfo* GetEditorInfo(unsigned index, int* hr) override
    {
        // Index 0x4009 passes as kind 9, while 0x4003 is refused because kind 3 is locked. Kinds 0
        // and 10 carry no extra bits and go on to the base class.
        const unsigned kind = index & kKindMask;
        // The locked kinds take no flag bits above the kind.
        if (kind != RackModule::kFreeKind && index > kKindMask) {
            if (hr)
                *hr = E_FAIL;
            return nullptr;
        }
        return CAddOnEntry_qarn3::GetEditorInfo(kind, hr);
    }
    EditorInfo* GetMenuEditorInfo(unsigned index, int* hr) override { return GetEditorInfo(index, hr); }
    QWidget* CreateEditor(unsigned index, int* hr) override
    {
        const unsigned kind = index & kKindMask;
        // A locked kind needs both the model and the services. Kind 9 gets past this test without
        // them.
        if (kind >= 1 && kind < unsigned(RackModule::kFreeKind) && (!model() || !clientServices())) {
            if (hr)
                *hr = E_FAIL;
            return nullptr;
        }
        // Refuses 0 and kinds above 9. Unlike GetEditorInfo, higher bits don't matter here: 0x4003
        // creates kind 3.
        if (kind < 1 || kind > unsigned(RackModule::kFreeKind)) {
            if (hr)
                *hr = E_FAIL;
            return nullptr;
        }
        return CAddOnEntry_qarn3::CreateEditor(kind, hr);
    }
    HRESULT HostNotify(int event) override
    {
        if (event == 0) {
            // Clearing first keeps at most one helper alive, so a repeated event 0 can't leave two
            // of them renaming the same menu.
            m_helpers.clear();
            QMenu* menu = nullptr;
            if (NS_Utilities::mainThreadRunning() && clientServices() &&
                clientServices()->GetMenu(QStringLiteral("Rack"), &menu) >= 0 && menu && model()) {
                auto helper = std::make_unique<RackModuleMenuHelper>(model(), menu, clientServices());
                // The helper is the receiver, so Qt drops the connection when clear() destroys it.
                // The direct call below names the items before the menu is first shown.
                QObject::connect(menu, &QMenu::aboutToShow, helper.get(),
                                 &RackModuleMenuHelper::rackmoduleMenuActivated);
                helper->rackmoduleMenuActivated();
                m_helpers.push_back(std::move(helper));
            }
        } else if (event == 1) {
            m_helpers.clear();
        }
        return S_OK;
    }
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override
    {
        auto* w = dynamic_cast<RackModule*>(window);
        // Kind 9 is refused, so a free window keeps the instance it was constructed with.
        if (!w || instance < 1 || instance >= unsigned(RackModule::kFreeKind))
            return E_FAIL;
        w->setInstance(int(instance));
        // The proxy exists only once the window has been attached. Selecting earlier records the
        // instance but not the rack. Instance 4 sets proxy value 3.
        if (CValueRangeProxy_qarn3* proxy = w->unitProxy())
            proxy->setValue(int(instance) - 1);
        return S_OK;
    }

private:
    std::vector<std::unique_ptr<RackModuleMenuHelper>> m_helpers;
};

QARN_ADDON_FACTORY(RackModuleAddOn)
