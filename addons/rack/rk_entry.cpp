// The rack add-on: the rack window with its two pages, the eight GEQ/effect
// rack slots and the six external head-amp strips.

#include "addons/common/ac_editor_guids.h"
#include "addons/rack/rk_addon.h"
#include "addons/rack/rk_geq_effect_page.h"
#include "addons/rack/rk_head_amp_page.h"
#include "addons/rack/rk_head_amp_strip.h"
#include "addons/rack/rk_rack_slot.h"
#include "addons/rack/rk_rack_window.h"

namespace {

template <class Window> QWidget* create(CAddOnEntry_qarn3& addOn, unsigned) { return new Window(&addOn); }

const char kTitle[] = "Rack";

const TAddOnKind_qarn3 kRackKinds[] = {
    {.title = kTitle,
     .menuPath = "&Windows[/]Rack[/]RACK",
     .shortcut = "Ctrl+6",
     .windowTag = "RACKEDIT",
     .menuGroup = 300,
     .menuOrder = 700,
     .create = create<Rack>},
    {.title = kTitle, .create = create<GEQEffect>},
    // One window per rack slot and per head-amp unit: not single instance.
    {.title = kTitle, .flags = 0, .create = create<GEQEffectRack>},
    {.title = kTitle, .create = create<ExternalHA>},
    {.title = kTitle, .flags = 0, .create = create<ExternalHARack>},
};

const TAddOnKind_qarn3 kOtherKind = {.title = kTitle};

} // namespace

RackAddOn::RackAddOn() : CAddOnEntry_qarn3("RackAddOn", RackEditorGuid, kRackKinds) { }

EditorInfo* RackAddOn::GetEditorInfo(unsigned number, int* hr)
{
    if (hr)
        *hr = S_OK;
    return makeEditorInfo(classId(), kind(number) ? *kind(number) : kOtherKind);
}

QWidget* RackAddOn::CreateEditor(unsigned number, int* hr)
{
    QWidget* window = kind(number) ? CAddOnEntry_qarn3::CreateEditor(number, hr) : nullptr;
    if (hr)
        *hr = window ? S_OK : E_FAIL;
    return window;
}

QARN_ADDON_FACTORY(RackAddOn)
