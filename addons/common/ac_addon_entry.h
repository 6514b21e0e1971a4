#pragma once
// CAddOnEntry_qarn3: the entry object of every add-on library.
//
// An add-on describes its window kinds in one table (TAddOnKind_qarn3, kinds
// numbered 1..n in table order) and derives its entry class from this one,
// giving its class name, its class id and the table. Everything the host asks
// of an add-on is answered from the table: the editor records, the windows
// (each row's create function), the editor extensions of a window (every
// window implements IEditorExtensions_qarn3) and the host notifications
// (taken as done unless an add-on overrides HostNotify). The use count is changed only
// through InterlockedExchangeAdd (TComPattern_qarn3), so AddRef and Release
// may come from any thread.
//
// The library exports its factory with one line:
//     QARN_ADDON_FACTORY(selectedChannelAddOn)

#include "platform/sdk/addon_interface.h"
#include "platform/sdk/com_pattern.h"
#include "platform/sdk/result_codes.h"

#include <span>

class CAddOnEntry_qarn3;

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
};

class CAddOnEntry_qarn3 : public TComPattern_qarn3<IGenericEditorPluginInterface_qarn3> {
public:
    CAddOnEntry_qarn3(const char* className, const W_GUID_qarn3& classId, std::span<const TAddOnKind_qarn3> kinds);
    ~CAddOnEntry_qarn3() override;

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override;
    HRESULT Reserved() override { return S_OK; }
    HRESULT HostNotify(int event) override { return S_OK; }
    unsigned GetEditorCount(int* hr) override;
    EditorInfo* GetEditorInfo(unsigned kind, int* hr) override;
    EditorInfo* GetMenuEditorInfo(unsigned kind, int* hr) override { return GetEditorInfo(kind, hr); }
    HRESULT FreeEditorInfo(EditorInfo* record) override;
    QWidget* CreateEditor(unsigned kind, int* hr) override;
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override;
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override { return E_NOTIMPL; }
    IUnknown* QueryAddOn(const CFUUIDBytes* id) override { return nullptr; }

    IClientServices* clientServices() const { return m_services; }
    const W_GUID_qarn3& classId() const { return m_classId; }
    // The row of kind 1..n, or null.
    const TAddOnKind_qarn3* kind(unsigned kind) const;

private:
    W_GUID_qarn3 m_classId;
    std::span<const TAddOnKind_qarn3> m_kinds;
    IClientServices* m_services = nullptr;
};

// A new record filled from a table row (the record belongs to the caller
// until it is given back to FreeEditorInfo).
EditorInfo* makeEditorInfo(const W_GUID_qarn3& classId, const TAddOnKind_qarn3& kind);
// Frees the record's title, shortcut and menu path, then the record.
HRESULT freeEditorInfo(EditorInfo* record);

// The exported factory of an add-on whose entry class has a default constructor.
#define QARN_ADDON_FACTORY(EntryClass)                                                                                 \
    QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory() { return new EntryClass; }
