// The master add-on: the Master window, the "Offline Edit" switch and the
// "Re-Synchronize..." command of the Synchronization menu.

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/master/ms_master_window.h"
#include "addons/master/ms_sync_dialog.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/client_services.h"

namespace {

// These are one-based positions in kMasterKinds, so reordering that table means changing them too.
constexpr unsigned kOfflineEditKind = 2;
constexpr unsigned kSyncKind = 3;
const QString kSyncMenu = QStringLiteral("&Synchronization");

// Both low bits must be set: state 3 counts as online, state 2 or 1 does not.
bool online(IMemAPI* model) { return model && (model->MAPI_online() & 3) == 3; }

QWidget* createSync(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new AskUser2Sync(&addOn, hostMainWindow(addOn.clientServices()));
}

// The second row has no create function, since CreateEditor() handles that kind itself before the
// base class sees it.
const TAddOnKind_qarn3 kMasterKinds[] = {
    {.title = "Master",
     .menuPath = "&Windows[/]Master",
     .shortcut = "Ctrl+1",
     .windowTag = "MASTER__",
     .menuGroup = 300,
     .menuOrder = 100,
     .flags = kEditorSingleInstance | kEditorOpenAtStart | kEditorToolWindow,
     .create = createWindow<MasterEditor>},
    {.menuPath = "&Synchronization[/]Offline Edit", .menuGroup = 400, .menuOrder = 200},
    {.title = "Re-Synchronize...",
     .menuPath = "&Synchronization[/]Re-Synchronize...",
     .shortcut = "Ctrl+0",
     .menuGroup = 400,
     .menuOrder = 100,
     .flags = kEditorCommand | kEditorHandOver,
     .create = createSync,
     .available = online},
};

constexpr TAddOnPolicy_qarn3 kMasterPolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

// Keeps the Synchronization menu in step with the online state each time it opens.
class MasterQObject : public QObject {
    Q_OBJECT
public:
    // Both pointers are borrowed and have to outlive this object.
    MasterQObject(IClientServices* services, IMemAPI* model) : m_services(services), m_model(model) { }

public slots:
    void menuAboutToShow()
    {
        QMenu* menu = nullptr;
        if (!m_services || m_services->GetMenu(kSyncMenu, &menu) != S_OK || !menu)
            return;
        // With no model the state is 0, so Offline Edit shows checked and Re-Synchronize is
        // disabled.
        const quint32 state = m_model ? m_model->MAPI_online() : 0;
        for (QAction* a : menu->actions()) {
            // The mnemonic sign is removed first, so the comparison holds wherever the host puts
            // it in the text.
            const QString text = a->text().remove(QLatin1Char('&'));
            if (text == QLatin1String("Offline Edit")) {
                a->setCheckable(true);
                a->setChecked(!(state & 1));
            } else if (text == QLatin1String("Re-Synchronize...")) {
                a->setEnabled((state & 3) == 3);
            }
        }
    }

private:
    IClientServices* m_services;
    IMemAPI* m_model;
};

// Adds to the common entry what the Synchronization menu needs: a helper that refreshes its items,
// and an Offline Edit item that acts without opening a window.
class MasterAddOn : public CAddOnEntry_qarn3 {
public:
    MasterAddOn() : CAddOnEntry_qarn3("MasterAddOn", MasterEditorGuid, kMasterKinds, kMasterPolicy) { }
    // Deleting the helper also breaks its connection to the menu, so a menu that outlives the
    // add-on cannot call into it.
    ~MasterAddOn() override { delete m_menuObject; }

    // The helper is made on the first request for the Offline Edit record, as the client services
    // must be there by then. Later requests reuse it and look at the menu again.
    EditorInfo* GetEditorInfo(unsigned kind, int* hr) override
    {
        EditorInfo* info = CAddOnEntry_qarn3::GetEditorInfo(kind, hr);
        if (info && kind == kOfflineEditKind && clientServices()) {
            if (!m_menuObject)
                m_menuObject = new MasterQObject(clientServices(), model());
            // The menu's state is set each time it opens: one connection per menu.
            QMenu* menu = nullptr;
            // m_connectedMenu turns null when its menu is destroyed, so a rebuilt menu is
            // connected even if it lands at the same address.
            if (clientServices()->GetMenu(kSyncMenu, &menu) == S_OK && menu && menu != m_connectedMenu) {
                QObject::connect(menu, &QMenu::aboutToShow, m_menuObject, &MasterQObject::menuAboutToShow,
                                 Qt::UniqueConnection);
                m_connectedMenu = menu;
            }
        }
        return info;
    }
    // A null result is not a failure for Offline Edit: the command is done and hr says S_OK, so
    // callers have to look at hr.
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        if (kind == kOfflineEditKind) {
            // Offline Edit switches between online and offline editing.
            if (IMemAPI* m = model())
                m->MAPI_setOnline(m->MAPI_online() ^ 1);
            if (hr)
                *hr = S_OK;
            return nullptr;
        }
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        // The synchronisation dialog deletes itself at the end of Execute,
        // not when its Cancel closes it while Execute still runs.
        if (window && kind == kSyncKind)
            window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }
    HRESULT SelectEditorInstance(QWidget*, unsigned) override { return E_NOTIMPL; }
    MasterQObject* menuObject() const { return m_menuObject; }

private:
    MasterQObject* m_menuObject = nullptr;
    QPointer<QMenu> m_connectedMenu;
};

QARN_ADDON_FACTORY(MasterAddOn)

#include "ms_entry.moc"
