#pragma once
// The contract between the host bridge and every add-on library.
//
// An add-on library exports `qarn3_factory` (C linkage, no arguments, marked
// with QARN3_FACTORY_EXPORT), which returns a new entry object as
// IGenericEditorPluginInterface_qarn3* with a use count of 1 (the caller owns
// that reference), or null. The entry object
// publishes editor records (EditorInfo), one per window kind, numbered 1..n,
// and creates the windows; every window implements IEditorExtensions_qarn3.

#include "platform/sdk/com_base.h"
#include "platform/sdk/guid.h"

#include <QVariant>

#include <cstdint>
#include <cstring>

class IMemAPI;
class IClientServices;
class IEditorExtensions_qarn3;
class QKeySequence;
class QString;
class QWidget;

// 6E5CB24E-A0BB-400D-9B75-042334A0C76A
constexpr CFUUIDBytes IGenericEditorPluginInterfaceUUID =
    MakeUUIDBytes(0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75, 0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6A);

// EditorInfo::flags
enum : uint16_t {
    kEditorSingleInstance = 0x01, // an open window is reused
    kEditorSeparatorBefore = 0x02, // separator before the menu item
    kEditorCommand = 0x08, // not placed: Execute runs and the widget is deleted
    kEditorQuiet = 0x10, // no busy preparation and no model lock while opening
    kEditorHandOver = 0x20, // the command's widget goes to the caller
    kEditorOpenAtStart = 0x40, // opened with the add-on when nothing else is reopened
    kEditorToolWindow = 0x80, // tool window that stays on top
    kEditorHideOnClose = 0x100, // hidden instead of deleted when closed
    kEditorCloseOthers = 0x200, // the add-on's other kinds are closed first
};

class IGenericEditorPluginInterface_qarn3;

// The record an add-on makes for one window kind. It belongs to the caller
// until handed back to FreeEditorInfo of its creator (or of the publishing
// add-on when creator is null), which frees title, shortcut and menu path.
struct EditorInfo {
    W_GUID_qarn3 classId; // platform UUID byte order
    IGenericEditorPluginInterface_qarn3* creator; // null = the publishing add-on
    uint32_t instance;
    QString* title; // null = the application caption
    QKeySequence* shortcut;
    QString* menuPath; // null = no menu item; "[/]" separates submenus
    uint16_t menuGroup;
    uint16_t menuOrder;
    uint16_t flags;
    char windowTag[9]; // 8 characters and a zero; empty = none
    uint32_t windowControlNumber; // low 16 bits used
    int32_t windowControlParam;
    int32_t editorKind; // 0 or less = the record index
    int32_t menuId;
    int32_t menuItemId;
};

// A new record's values: flags 1, group and order 2100, empty tag, null
// pointers, zero numbers, -1 menu and item ids.
inline void InitEditorInfo(EditorInfo* info)
{
    info->classId = W_GUID_qarn3();
    info->creator = nullptr;
    info->instance = 0;
    info->title = nullptr;
    info->shortcut = nullptr;
    info->menuPath = nullptr;
    info->menuGroup = 2100;
    info->menuOrder = 2100;
    info->flags = kEditorSingleInstance;
    std::memset(info->windowTag, 0, sizeof(info->windowTag));
    info->windowControlNumber = 0;
    info->windowControlParam = 0;
    info->editorKind = 0;
    info->menuId = -1;
    info->menuItemId = -1;
}

// HostNotify events.
enum {
    kHostNotifyMenusBuilt = 0,
    kHostNotifyUserInterfaceDown = 1,
    kHostNotifyWindowsReopened = 2,
};

class IGenericEditorPluginInterface_qarn3 : public IUnknown {
public:
    virtual HRESULT Initialise(IMemAPI* model, IClientServices* services) = 0;
    virtual HRESULT Reserved() = 0; // 0, not called
    virtual HRESULT HostNotify(int event) = 0;
    virtual unsigned GetEditorCount(int* hr) = 0;
    virtual EditorInfo* GetEditorInfo(unsigned index, int* hr) = 0;
    virtual EditorInfo* GetMenuEditorInfo(unsigned index, int* hr) = 0;
    virtual HRESULT FreeEditorInfo(EditorInfo* record) = 0;
    virtual QWidget* CreateEditor(unsigned kind, int* hr) = 0;
    virtual IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) = 0;
    virtual HRESULT SelectEditorInstance(QWidget* window, unsigned instance) = 0;
    // The add-on's answer to a service query by identifier (platform UUID
    // byte order): an object with one reference for the caller, or null.
    virtual IUnknown* QueryAddOn(const CFUUIDBytes* id) = 0;
};

extern "C" {
typedef IGenericEditorPluginInterface_qarn3* (*Qarn3FactoryFunction)();
}

// Marks an add-on's entry as exported. Add-ons build with hidden visibility
// (qarn_addon), so their factory is the one symbol the loader sees:
//   QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory() { ... }
#define QARN3_FACTORY_EXPORT extern "C" __attribute__((visibility("default")))

class IPersistPrivateData_qarn3 {
public:
    virtual HRESULT SavePrivateData(QVariant& data) = 0;
    virtual HRESULT LoadPrivateData(const QVariant& data) = 0;

protected:
    virtual ~IPersistPrivateData_qarn3() = default;
};

class IEditorExtensionsBase_qarn3 : public IPersistPrivateData_qarn3 { };

class IEditorExtensions_qarn3 : public IEditorExtensionsBase_qarn3 {
public:
    // Binds the window's controls to the model.
    virtual HRESULT Attach(IMemAPI* model) = 0;
    // Runs a command window (default E_NOTIMPL).
    virtual HRESULT Execute() = 0;
    // The creating add-on, without a reference; E_FAIL for a null out or none.
    virtual HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) = 0;
};
