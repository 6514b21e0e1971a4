// The input channel overview add-on: three windows of 16 input channels.
// The "CH33-48" item of the host's Overview menu shows only on consoles with
// 48 channels (or the ES network), and that window is refused on the others.

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/mainLayer/ml_window.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"

namespace {

constexpr unsigned kThirdLayer = 3;
// The position of "CH33-48" in the Overview menu (menu orders 301-303 come first).
constexpr int kThirdLayerItem = 2;

QWidget* createLayer(CAddOnEntry_qarn3& addOn, unsigned kind) { return new LayerIEditorExtensions(&addOn, int(kind)); }

const TAddOnKind_qarn3 kLayerKinds[] = {
    {.title = "CH 1-16",
     .menuPath = "&Windows[/]Overview[/]CH 1-16",
     .shortcut = "Ctrl+Alt+1",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 301,
     .flags = kEditorSingleInstance | kEditorOpenAtStart | kEditorHideOnClose,
     .windowControlNumber = 0,
     .windowControlParam = 0,
     .create = createLayer},
    {.title = "CH17-32",
     .menuPath = "&Windows[/]Overview[/]CH17-32",
     .shortcut = "Ctrl+Alt+2",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 302,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 1,
     .windowControlParam = 1,
     .create = createLayer},
    {.title = "CH33-48",
     .menuPath = "&Windows[/]Overview[/]CH33-48",
     .shortcut = "Ctrl+Alt+3",
     .windowTag = "OVERVIEW",
     .menuGroup = 300,
     .menuOrder = 303,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .windowControlNumber = 2,
     .windowControlParam = 2,
     .create = createLayer},
};

bool has48Channels(IMemAPI* model)
{
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    return !xtnd || xtnd->MAPI_isModel48orES(nullptr);
}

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

class LayerAddOn : public CAddOnEntry_qarn3 {
public:
    LayerAddOn() : CAddOnEntry_qarn3("LayerAddOn", MainLayerOverviewGuid, kLayerKinds) { }
    ~LayerAddOn() override { qDeleteAll(m_helpers); }

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override
    {
        m_model = model;
        return CAddOnEntry_qarn3::Initialise(model, services);
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        // No window before the model is known, and no CH33-48 on a 32-channel console.
        if (!m_model || (kind == kThirdLayer && !has48Channels(m_model))) {
            if (hr)
                *hr = E_FAIL;
            return nullptr;
        }
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!window && hr)
            *hr = E_FAIL;
        return window;
    }
    HRESULT HostNotify(int event) override
    {
        switch (event) {
        case 0: {
            dropHelpers();
            QMenu* menu = nullptr;
            if (NS_Utilities::mainThreadRunning() && clientServices() &&
                clientServices()->GetMenu(QStringLiteral("Overview"), &menu) == S_OK && menu && m_model) {
                auto* helper = new LayerMenuHelper(m_model, menu);
                helper->layerMenuActivated();
                m_helpers.prepend(helper);
            }
            break;
        }
        case 1:
            dropHelpers();
            break;
        case 2:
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

    IMemAPI* m_model = nullptr;
    QList<LayerMenuHelper*> m_helpers;
};

QARN_ADDON_FACTORY(LayerAddOn)
