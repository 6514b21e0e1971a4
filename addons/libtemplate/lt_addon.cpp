// The library-template add-on: the scene memory window (record 1) and the
// library list window of each library (records 2 to 11: library = record - 1),
// opened by other windows by class id and record number. Every request makes
// a new window; record 12 has no window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/libtemplate/lt_addon.h"
#include "addons/libtemplate/lt_entry_lookup.h"
#include "addons/libtemplate/lt_extensions.h"

namespace NSLibTemplate {

namespace {

constexpr unsigned kSceneKind = 1;
constexpr unsigned kLastWindowKind = 11;
constexpr unsigned kRecords = 12;

// The records: no title, no menu, a new window for every request.
constexpr TAddOnKind_qarn3 record() { return {.flags = 0}; }
const TAddOnKind_qarn3 kRecordTable[kRecords] = {record(), record(), record(), record(), record(), record(),
                                                 record(), record(), record(), record(), record(), record()};

// Column layouts of the library list window by library (Titles and widths
// of the file list, then of the console list, which has the protect column).
struct TListColumns {
    const char* fileTitles;
    const char* fileWidths;
    const char* consoleTitles;
    const char* consoleWidths;
};
const TListColumns kPlainColumns = {"No.;TITLE", "35.3;120.0", "No.;TITLE;R", "35.3;120.0;20.0"};
const TListColumns kInputChannelColumns = {"No.;TITLE;@qarn_scen_bak_48v.png", "35.3;120.0;20.0",
                                           "No.;TITLE;R;@qarn_scen_bak_48v.png", "35.3;120.0;20.0;20.0"};
const TListColumns kTypeColumns = {"No.;TITLE;TYPE", "35.3;120.0;144.0", "No.;TITLE;R;TYPE", "35.3;120.0;20.0;144.0"};
const TListColumns kDynamicsColumns = {"No.;TITLE;TYPE;;", "35.3;120.0;105.0;20.0;20.0", "No.;TITLE;R;TYPE;;",
                                       "35.3;120.0;20.0;105.0;20.0;20.0"};

const TListColumns& columnsOf(int library)
{
    switch (library) {
    case 3:
        return kInputChannelColumns;
    case 4:
    case 8:
        return kTypeColumns;
    case 7:
        return kDynamicsColumns;
    default:
        return kPlainColumns;
    }
}

// The scene memory window: the left lists, then the right lists, which carry
// the number and title columns hidden.
const char kSceneTitles[] = "No.;TITLE";
const char kSceneTitles2[] = " ; ;@qarn_scen_bak_rock.png;COMMENT;FOCUS, : : : : : : : ;TIME STAMP;FADING;FADE TIME";
const char kSceneWidths[] = "33.3;120.0";
const char kSceneWidths2[] = "0;0;20.6;234.0;33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6;130.6;57.6;80.3";

} // namespace

// Found by other add-ons through these object names.
const char kSceneWindowName[] = "PatchEditorWindow";
const char kLibraryWindowName[] = "Library list window";

QWidget* createEditor(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, IMemAPI* model,
                      unsigned kind)
{
    if (!model || kind < kSceneKind || kind > kLastWindowKind)
        return nullptr;
    if (kind == kSceneKind) {
        auto* w = new LibTemplateExtensions2(addOn, services, nullptr, kSceneWindowName, {});
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->goSetupWindow(model, 0, QString::fromLatin1(kSceneTitles), QString::fromLatin1(kSceneTitles2),
                         QString::fromLatin1(kSceneWidths), QString::fromLatin1(kSceneWidths2), false, true);
        return w;
    }
    const int library = int(kind) - 1;
    const TListColumns& c = columnsOf(library);
    auto* w = new LibTemplateExtensions(addOn, services, nullptr, kLibraryWindowName, {});
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->goSetupWindow(model, library, QString::fromLatin1(c.fileTitles), QString::fromLatin1(c.fileWidths),
                     QString::fromLatin1(c.consoleTitles), QString::fromLatin1(c.consoleWidths), false, false);
    return w;
}

} // namespace NSLibTemplate

class LibTemplateAddOn : public CAddOnEntry_qarn3 {
public:
    LibTemplateAddOn() : CAddOnEntry_qarn3("LibTemplateAddOn", LibraryTemplateEditorGuid, NSLibTemplate::kRecordTable)
    {
        NSLibTemplate::installEntryLookup();
    }

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override
    {
        m_model = model;
        return CAddOnEntry_qarn3::Initialise(model, services);
    }
    // One editor is counted; the records 1 to 12 are answered all the same.
    unsigned GetEditorCount(int* hr) override
    {
        if (hr)
            *hr = S_OK;
        return 1;
    }
    EditorInfo* GetEditorInfo(unsigned n, int* hr) override
    {
        EditorInfo* info = CAddOnEntry_qarn3::GetEditorInfo(n, hr);
        if (hr && info)
            *hr = S_OK;
        return info;
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* w = NSLibTemplate::createEditor(this, clientServices(), m_model, kind);
        if (hr)
            *hr = w ? S_OK : E_FAIL;
        return w;
    }
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override
    {
        IEditorExtensions_qarn3* ext = CAddOnEntry_qarn3::GetEditorExtensions(window, hr);
        if (hr)
            *hr = ext ? S_OK : E_FAIL;
        return ext;
    }

private:
    IMemAPI* m_model = nullptr;
};

QARN_ADDON_FACTORY(LibTemplateAddOn)
