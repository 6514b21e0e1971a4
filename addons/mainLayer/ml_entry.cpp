// The input channel overview add-on: three windows of 16 input channels.
// The "CH33-48" item of the host's Overview menu shows only on consoles with
// 48 channels (or the ES network), and that window is refused on the others.

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "addons/common/ac_editor_guids.h"
#include "addons/mainLayer/ml_window.h"
#include "addons/shared/overview/sh_overview_kind.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"

namespace {

// The position of "CH33-48" in the Overview menu (menu orders 301-303 come first).
constexpr int kThirdLayerItem = 2;

bool has48Channels(IMemAPI* model)
{
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    return !xtnd || xtnd->MAPI_isModel48orES(nullptr);
}

// No window before the model is known, and no CH33-48 on a 32-channel console.
bool modelKnown(IMemAPI* model) { return model != nullptr; }
bool modelHas48Channels(IMemAPI* model) { return model && has48Channels(model); }

constexpr uint16_t kLayerFlags = kEditorSingleInstance | kEditorHideOnClose;

TAddOnKind_qarn3 layerKind(unsigned n, const char* title, const char* menuPath, const char* shortcut, uint16_t flags,
                           bool (*available)(IMemAPI*))
{
    TAddOnKind_qarn3 row =
        overviewKind(n, title, menuPath, shortcut, createWindow<LayerIEditorExtensions>, flags, int(n));
    row.available = available;
    return row;
}

const TAddOnKind_qarn3 kLayerKinds[] = {
    layerKind(0, "CH 1-16", "&Windows[/]Overview[/]CH 1-16", "Ctrl+Alt+1", kLayerFlags | kEditorOpenAtStart,
              modelKnown),
    layerKind(1, "CH17-32", "&Windows[/]Overview[/]CH17-32", "Ctrl+Alt+2", kLayerFlags, modelKnown),
    layerKind(2, "CH33-48", "&Windows[/]Overview[/]CH33-48", "Ctrl+Alt+3", kLayerFlags, modelHas48Channels),
};

} // namespace

// Keeps the "CH33-48" item of the Overview menu in step with the console model.
class LayerMenuHelper : public QObject {
public:
    LayerMenuHelper(IMemAPI* model, QMenu* menu) : m_model(model), m_menu(menu)
    {
        connect(menu, &QMenu::aboutToShow, this, &LayerMenuHelper::layerMenuActivated);
    }
    void layerMenuActivated()
    {
        if (!m_menu || !m_model)
            return;
        if (QAction* item = m_menu->actions().value(kThirdLayerItem))
            item->setVisible(has48Channels(m_model));
    }

private:
    IMemAPI* m_model;
    QPointer<QMenu> m_menu;
};

// A kind this add-on does not have is a failure. While the host's menus
// stand, a helper keeps the Overview menu's "CH33-48" item in step.
class LayerAddOn : public CAddOnEntry_qarn3 {
public:
    LayerAddOn()
        : CAddOnEntry_qarn3("LayerAddOn", MainLayerOverviewGuid, kLayerKinds, {.unknownKind = EUnknownKind_qarn3::Fail})
    {
    }
    ~LayerAddOn() override { qDeleteAll(m_helpers); }

    HRESULT HostNotify(int event) override
    {
        switch (event) {
        case kHostNotifyMenusBuilt: {
            dropHelpers();
            QMenu* menu = nullptr;
            if (NS_Utilities::mainThreadRunning() && clientServices() &&
                clientServices()->GetMenu(QStringLiteral("Overview"), &menu) == S_OK && menu && model()) {
                auto* helper = new LayerMenuHelper(model(), menu);
                helper->layerMenuActivated();
                m_helpers.prepend(helper);
            }
            break;
        }
        case kHostNotifyUserInterfaceDown:
            dropHelpers();
            break;
        case kHostNotifyWindowsReopened:
            if (!m_helpers.isEmpty())
                m_helpers.first()->layerMenuActivated();
            break;
        default:
            break;
        }
        return S_OK;
    }

private:
    void dropHelpers()
    {
        qDeleteAll(m_helpers);
        m_helpers.clear();
    }

    QList<LayerMenuHelper*> m_helpers;
};

QARN_ADDON_FACTORY(LayerAddOn)
