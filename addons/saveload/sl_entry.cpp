// The saveload add-on: the session commands of the File, Edit and Help menus
// and the View menu of layers. It has no window of its own.

#include <QList>
#include <QMenu>
#include <QPointer>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/saveload/sl_session_commands.h"
#include "addons/shared/window/sh_command_dialog.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/client_services.h"

namespace {

// Kinds are the 1-based positions in kSessionKinds, and 1 to 4 are the file commands of
// ESessionCommand_qarn3. Moving a row of the table means changing these numbers too.
constexpr unsigned kHelpKind = 5;
constexpr unsigned kUndoKind = 6;
constexpr unsigned kRedoKind = 7;
constexpr unsigned kViewKind = 8;
const QString kViewMenu = QStringLiteral("&View");
constexpr uint16_t kCommandFlags = kEditorSingleInstance | kEditorQuiet;

constexpr TAddOnKind_qarn3 command(const char* path, const char* shortcut, uint16_t group, uint16_t order)
{
    return {.title = "SaveLoad Actions",
            .menuPath = path,
            .shortcut = shortcut,
            .menuGroup = group,
            .menuOrder = order,
            .flags = kCommandFlags};
}

const TAddOnKind_qarn3 kSessionKinds[] = {
    command("&File[/]New Session", "Ctrl+N", 100, 100),
    command("&File[/]Open Session...", "Ctrl+O", 100, 200),
    command("&File[/]Save Session...", "Ctrl+S", 100, 300),
    // The desktop's key for Save As (QKeySequence::SaveAs).
    command("&File[/]Save Session As...", "Ctrl+Shift+S", 100, 400),
    command("&Help[/]Help", "F1", 600, 100),
    command("&Edit[/]Undo", "Ctrl+Z", 200, 100),
    command("&Edit[/]Redo", "Ctrl+Y", 200, 200),
    command("&View[/]N/A", nullptr, 500, 100),
};

// Makes kinds outside the table, such as 0 and 9, fail with E_FAIL.
constexpr TAddOnPolicy_qarn3 kSessionPolicy = {.unknownKind = EUnknownKind_qarn3::Fail};

} // namespace

class SaveLoadAddOn : public CAddOnEntry_qarn3 {
public:
    SaveLoadAddOn() : CAddOnEntry_qarn3("SaveLoadAddOn", SessionCommandsGuid, kSessionKinds, kSessionPolicy) { }
    ~SaveLoadAddOn() override
    {
        // A command still waiting goes with the add-on, and gives the model
        // lock back as it goes.
        for (const QPointer<SaveLoadHelper>& h : std::as_const(m_helpers))
            delete h.data();
        delete m_menuObject;
    }

    EditorInfo* GetEditorInfo(unsigned kind, int* hr) override
    {
        EditorInfo* info = CAddOnEntry_qarn3::GetEditorInfo(kind, hr);
        // The View menu has no command of its own to run; asking for its record is what hooks up
        // the filling of the menu.
        if (info && kind == kViewKind && clientServices()) {
            if (!m_menuObject)
                m_menuObject = new SaveLoadQObject(clientServices());
            // The host asks for the records again and again: one connection per menu.
            QMenu* menu = nullptr;
            if (clientServices()->GetMenu(kViewMenu, &menu) == S_OK && menu && menu != m_connectedMenu) {
                QObject::connect(menu, &QMenu::aboutToShow, m_menuObject, &SaveLoadQObject::layerMenuAboutToShow,
                                 Qt::UniqueConnection);
                // Being a QPointer, this turns null when the host destroys the menu, so a menu
                // made later is connected again even if it has the same address.
                m_connectedMenu = menu;
            }
        }
        return info;
    }

    // Returns null for every kind, because a command makes no window; success or failure is told
    // through hr alone.
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        int result = S_OK;
        IMemAPI* m = model();
        if (!sessionDocument(m) || !clientServices()) {
            result = E_FAIL;
        } else if (kind >= kSessionNew && kind <= kSessionSaveAs) {
            // Drops the entries of finished helpers so that the list does not grow with every
            // command.
            m_helpers.removeAll(nullptr);
            // hr stays S_OK here, which says only that the command was accepted. It runs later,
            // and the helper reports its failures in a box.
            m_helpers << new SaveLoadHelper(m, clientServices(), hostMainWindow(clientServices()), int(kind));
        } else if (kind == kHelpKind) {
            result = clientServices()->ShowHelp(QString::fromLatin1(kSessionHelpTopic));
        } else if (kind == kUndoKind || kind == kRedoKind) {
            // True undoes and false redoes.
            result = m->MAPI_performUndoRedo(kind == kUndoKind);
        } else if (kind != kViewKind) {
            result = E_FAIL;
        }
        if (hr)
            *hr = result;
        return nullptr;
    }

    HRESULT SelectEditorInstance(QWidget*, unsigned) override { return E_NOTIMPL; }

private:
    SaveLoadQObject* m_menuObject = nullptr;
    QPointer<QMenu> m_connectedMenu;
    // Weak pointers, as each helper deletes itself after its run; the destructor deletes those
    // still waiting.
    QList<QPointer<SaveLoadHelper>> m_helpers;
};

QARN_ADDON_FACTORY(SaveLoadAddOn)
