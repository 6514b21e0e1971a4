#pragma once
// CAddOnEntry_qarn3: the entry object of every add-on library.
//
// An add-on describes its window kinds in one table (TAddOnKind_qarn3, kinds
// numbered 1..n in table order) and gives its class name, its class id, the
// table and, where it needs one, its policy (TAddOnPolicy_qarn3: what a kind
// the table does not have opens, what the host's notifications get, how an
// open window is brought to an instance). Everything the host asks of an
// add-on is answered from these: the editor records, the windows (each row's
// create function, refused where the row's availability test says no), the
// editor extensions of a window (every window implements
// IEditorExtensions_qarn3) and the host notifications. The use count is
// changed only through InterlockedExchangeAdd (TComPattern_qarn3), so AddRef
// and Release may come from any thread.
//
// The library exports its factory with one line, naming the entry's data:
//     QARN_ADDON_FACTORY("MixerAddOn", MixerOverviewGuid, kMixerKinds, kMixerPolicy)
// or, for an add-on that answers more than its data says (a class derived
// from this one, with a default constructor):
//     QARN_ADDON_FACTORY(LayerAddOn)

#include "platform/sdk/addon_interface.h"
#include "platform/sdk/com_pattern.h"
#include "platform/sdk/result_codes.h"

#include <QWidget>

#include <span>
#include <type_traits>

class CAddOnEntry_qarn3;
class IMemAPI;

// One window kind of an add-on: its editor record and how its window is made.
struct TAddOnKind_qarn3 {
    const char* title = nullptr; // null: the application caption
    const char* menuPath = nullptr; // null: no menu item; "[/]" separates submenus
    const char* shortcut = nullptr; // as QKeySequence text ("Ctrl+3"); null: none
    const char* windowTag = nullptr; // eight characters, or null
    uint16_t menuGroup = 2100;
    uint16_t menuOrder = 2100;
    uint16_t flags = kEditorSingleInstance;
    int32_t editorKind = 0; // 0: the row's own kind number
    uint32_t instance = 0;
    uint32_t windowControlNumber = 0;
    int32_t windowControlParam = 0;
    // Makes the parentless window of the kind (delete-on-close); null: the
    // kind has no window of its own.
    QWidget* (*create)(CAddOnEntry_qarn3& addOn, unsigned kind) = nullptr;
    // Whether the kind has a window for the model the add-on was initialised
    // with (null before that); a kind it refuses makes no window and fails.
    // Null: always.
    bool (*available)(IMemAPI* model) = nullptr;
};

// What CreateEditor answers for a kind number the table does not have, or
// whose row makes no window.
enum class EUnknownKind_qarn3 {
    NoWindow, // no window, and success
    Fail, // no window, and E_FAIL (also when a row could not make its window)
    FirstKind, // the window of kind 1: an add-on whose every kind opens its one window
};

// How an add-on answers what its kind table does not say.
struct TAddOnPolicy_qarn3 {
    EUnknownKind_qarn3 unknownKind = EUnknownKind_qarn3::NoWindow;
    // The answer to every host notification: done (S_OK), or E_NOTIMPL for
    // an add-on that takes no notice of them.
    HRESULT hostNotify = S_OK;
    // Brings an open window of the add-on to an instance (a tab window to
    // its page); null: the add-on's windows have no instances (E_NOTIMPL).
    HRESULT (*selectInstance)(QWidget* window, unsigned instance) = nullptr;
};

class CAddOnEntry_qarn3 : public TComPattern_qarn3<IGenericEditorPluginInterface_qarn3> {
public:
    CAddOnEntry_qarn3(const char* className, const W_GUID_qarn3& classId, std::span<const TAddOnKind_qarn3> kinds,
                      const TAddOnPolicy_qarn3& policy = {});
    ~CAddOnEntry_qarn3() override;

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT HostNotify(int event) override { return m_policy.hostNotify; }
    unsigned GetEditorCount(int* hr) override;
    EditorInfo* GetEditorInfo(unsigned kind, int* hr) override;
    EditorInfo* GetMenuEditorInfo(unsigned kind, int* hr) override { return GetEditorInfo(kind, hr); }
    HRESULT FreeEditorInfo(EditorInfo* record) override;
    QWidget* CreateEditor(unsigned kind, int* hr) override;
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override;
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override;
    IUnknown* QueryAddOn(const CFUUIDBytes* id) override { return nullptr; }

    IClientServices* clientServices() const { return m_services; }
    // The model given at Initialise (null before).
    IMemAPI* model() const { return m_model; }
    const W_GUID_qarn3& classId() const { return m_classId; }
    // The row of kind 1..n, or null.
    const TAddOnKind_qarn3* kind(unsigned kind) const;

private:
    W_GUID_qarn3 m_classId;
    std::span<const TAddOnKind_qarn3> m_kinds;
    TAddOnPolicy_qarn3 m_policy;
    IMemAPI* m_model = nullptr;
    IClientServices* m_services = nullptr;
};

// The create function of a kind whose window is a W made for the add-on:
// W(addOn, kind) where W takes the kind number, else W(addOn); given a name,
// the window is then given that object name.
template <class W, const char* name = nullptr> QWidget* createWindow(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    W* window;
    if constexpr (std::is_constructible_v<W, CAddOnEntry_qarn3*, int>)
        window = new W(&addOn, int(kind));
    else
        window = new W(&addOn);
    if constexpr (name != nullptr)
        window->setObjectName(QString::fromLatin1(name));
    return window;
}

// A new record filled from a table row (the record belongs to the caller
// until it is given back to FreeEditorInfo).
EditorInfo* makeEditorInfo(const W_GUID_qarn3& classId, const TAddOnKind_qarn3& kind);
// Frees the record's title, shortcut and menu path, then the record.
HRESULT freeEditorInfo(EditorInfo* record);

// The exported factory: QARN_ADDON_FACTORY(EntryClass) makes an EntryClass
// (default-constructed); QARN_ADDON_FACTORY(className, classId, kinds
// [, policy]) makes a CAddOnEntry_qarn3 of that data.
#define QARN_ADDON_FACTORY(...)                                                                                        \
    QARN_ADDON_FACTORY_PICK_(__VA_ARGS__, QARN_ADDON_FACTORY_DATA_, QARN_ADDON_FACTORY_DATA_,                          \
                             QARN_ADDON_FACTORY_DATA_, QARN_ADDON_FACTORY_DATA_, QARN_ADDON_FACTORY_DATA_,             \
                             QARN_ADDON_FACTORY_DATA_, QARN_ADDON_FACTORY_DATA_, QARN_ADDON_FACTORY_CLASS_, )          \
    (__VA_ARGS__)
#define QARN_ADDON_FACTORY_PICK_(a1, a2, a3, a4, a5, a6, a7, a8, which, ...) which
#define QARN_ADDON_FACTORY_CLASS_(EntryClass)                                                                          \
    QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory() { return new EntryClass; }
#define QARN_ADDON_FACTORY_DATA_(...)                                                                                  \
    QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory()                                          \
    {                                                                                                                  \
        return new CAddOnEntry_qarn3(__VA_ARGS__);                                                                     \
    }
