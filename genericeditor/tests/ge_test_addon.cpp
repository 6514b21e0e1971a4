// A test add-on: eight editor records of one class, windows that count their
// attachments and keep private data, a command that counts its runs. Built
// twice: normally, and with GE_TEST_ADDON_NULL, whose factory returns null.

#include "platform/sdk/addon_interface.h"
#include "platform/memapi/imemapi.h"

#include <QKeySequence>
#include <QString>
#include <QWidget>

#include <atomic>

namespace {
// Serves eight fixed editor records and the widgets for them, and counts what the host does with
// both. The host gets the add-on from the factory, asks for records by an index starting at 1,
// hands each back to FreeEditorInfo, and has widgets made by CreateEditor under the same numbers.
// The counters are shared by all add-on objects and widgets of the loaded library and are not
// reset, so a test that runs after another should compare with an earlier reading. They are read
// through ge_test_addon_stat, without access to the classes.
std::atomic<int> g_attached {0};
std::atomic<int> g_executed {0};
std::atomic<int> g_initialised {0};
std::atomic<int> g_notified[3];
std::atomic<int> g_liveRecords {0};

// All eight records carry this one class id, so only the index tells them apart.
const W_GUID_qarn3 kClass(0x1B2C3D4E, 0x5F60, 0x4172, 0x83, 0x94, 0xA5, 0xB6, 0xC7, 0xD8, 0xE9, 0xF0);

class TestAddOn;

class TestEditor : public QWidget, public IEditorExtensions_qarn3 {
public:
    // The kind goes into the object name, such as TestEditor3, by which a test can find the
    // widget.
    TestEditor(TestAddOn* addOn, unsigned kind) : m_addOn(addOn), m_kind(kind)
    {
        setObjectName(QStringLiteral("TestEditor%1").arg(kind));
        resize(200, 120);
    }
    HRESULT SavePrivateData(QVariant& out) override
    {
        // Combines the kind with whatever was loaded last: kind 2 after loading "abc" gives
        // "data-2-abc", and before any load "data-2-".
        out = QVariant(QStringLiteral("data-%1-%2").arg(m_kind).arg(m_private.toString()));
        return S_OK;
    }
    HRESULT LoadPrivateData(const QVariant& in) override
    {
        m_private = in;
        // Also kept as a dynamic property, which a test can read from a plain QWidget without
        // knowing this class.
        setProperty("loadedPrivateData", in);
        return S_OK;
    }
    HRESULT Attach(IMemAPI*) override
    {
        ++g_attached;
        return S_OK;
    }
    HRESULT Execute() override
    {
        ++g_executed;
        return S_OK;
    }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

    // A plain pointer that holds no reference, so the add-on must outlive its widgets' use of it.
    TestAddOn* m_addOn;
    unsigned m_kind;
    QVariant m_private;
};

class TestAddOn : public IGenericEditorPluginInterface_qarn3 {
public:
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IUnknownUUID || iid == IGenericEditorPluginInterfaceUUID) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_count; }
    ULONG Release() override
    {
        // The new count is kept in a local because m_count is gone once the object has deleted
        // itself.
        const ULONG n = --m_count;
        if (n == 0)
            delete this;
        return n;
    }
    HRESULT Initialise(IMemAPI*, IClientServices*) override
    {
        ++g_initialised;
        return S_OK;
    }
    HRESULT Reserved() override { return S_OK; }
    HRESULT HostNotify(int event) override
    {
        // The range check protects the three-element array; other events are accepted but not
        // counted.
        if (event >= 0 && event < 3)
            ++g_notified[event];
        return S_OK;
    }
    unsigned GetEditorCount(int* hr) override
    {
        if (hr)
            *hr = 0;
        // Must agree with the range checks in GetEditorInfo and CreateEditor and with the cases of
        // the switch.
        return 8;
    }
    // Valid indexes are 1 to 8; 0 and 9 give null and E_FAIL. Each call allocates a new record,
    // which the caller has to return through FreeEditorInfo.
    EditorInfo* GetEditorInfo(unsigned index, int* hr) override
    {
        if (index < 1 || index > 8) {
            if (hr)
                *hr = int(E_FAIL);
            return nullptr;
        }
        auto* e = new EditorInfo;
        // The cases below set only some fields, and FreeEditorInfo deletes all three pointers, so
        // it relies on this call having made the unset ones null.
        InitEditorInfo(e);
        e->classId = kClass;
        switch (index) {
        case 1:
            e->menuPath = new QString(QStringLiteral("&Windows[/]Selected Channel[/]Main View"));
            e->menuGroup = 300;
            // Order 20 here and 10 in the next record, within the same group and submenu, make the
            // menu order differ from the index order.
            e->menuOrder = 20;
            e->flags = kEditorSingleInstance | kEditorOpenAtStart;
            e->shortcut = new QKeySequence(QStringLiteral("Ctrl+1"));
            // Copies exactly the eight characters, without a terminating zero.
            std::memcpy(e->windowTag, "SELCHAN1", 8);
            break;
        case 2:
            e->menuPath = new QString(QStringLiteral("&Windows[/]Selected Channel[/]Overview"));
            e->menuGroup = 300;
            e->menuOrder = 10;
            break;
        case 3:
            // A path without a separator has just one part, unlike the nested paths of the other
            // records.
            e->menuPath = new QString(QStringLiteral("Single"));
            break;
        case 4:
            e->menuPath = new QString(QStringLiteral("Tools[/]First"));
            e->menuGroup = 100;
            e->flags = kEditorSingleInstance | kEditorSeparatorBefore;
            break;
        case 5:
            e->menuPath = new QString(QStringLiteral("Tools[/]Run"));
            e->menuGroup = 100;
            e->menuOrder = 3000;
            e->flags = kEditorCommand;
            break;
        case 6: // no menu item: hidden when closed
            e->flags = kEditorSingleInstance | kEditorHideOnClose;
            break;
        case 7: // the add-on's other windows close first
            e->flags = kEditorCloseOthers;
            break;
        case 8: // a command whose widget goes to the caller
            e->flags = kEditorCommand | kEditorHandOver;
            break;
        }
        e->title = new QString(QStringLiteral("Test %1").arg(index));
        // Raised here and lowered in FreeEditorInfo, so the count is back at its earlier value
        // once every record handed out has been returned.
        ++g_liveRecords;
        if (hr)
            *hr = 0;
        return e;
    }
    // Hands out the same kind of newly allocated record, which counts as live and needs freeing
    // too.
    EditorInfo* GetMenuEditorInfo(unsigned index, int* hr) override { return GetEditorInfo(index, hr); }
    HRESULT FreeEditorInfo(EditorInfo* e) override
    {
        if (!e)
            return E_FAIL;
        // Records without a shortcut or menu path are fine here, since deleting null does nothing.
        delete e->title;
        delete e->shortcut;
        delete e->menuPath;
        delete e;
        --g_liveRecords;
        return S_OK;
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        if (hr)
            *hr = 0;
        if (kind < 1 || kind > 8)
            return nullptr;
        // Command kinds 5 and 8 get a widget as well, because Execute is a method of the widget.
        // It is created without a parent, so whoever receives it has to adopt or delete it.
        return new TestEditor(this, kind);
    }
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* w, int*) override
    {
        // A cross-cast from the widget to its second base; a widget that does not implement the
        // extensions gives null.
        return dynamic_cast<IEditorExtensions_qarn3*>(const_cast<QWidget*>(w));
    }
    HRESULT SelectEditorInstance(QWidget*, unsigned) override { return E_NOTIMPL; }
    IUnknown* QueryAddOn(const CFUUIDBytes*) override { return nullptr; }

private:
    // Private, so the object cannot live on the stack or be deleted from outside; it ends through
    // Release.
    ~TestAddOn() = default;
    // Starts at one for the factory's caller, whose single Release deletes the object if nobody
    // else holds a reference.
    ULONG m_count = 1;
};

// Defined after TestAddOn because converting its pointer to the interface needs the complete
// class.
HRESULT TestEditor::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return S_OK;
}
} // namespace

QARN3_FACTORY_EXPORT IGenericEditorPluginInterface_qarn3* qarn3_factory()
{
#ifdef GE_TEST_ADDON_NULL
    return nullptr;
#else
    return new TestAddOn;
#endif
}

// Counters for the tests: attached, executed, initialised, notified 0..2, live records.
extern "C" Q_DECL_EXPORT int ge_test_addon_stat(int which)
{
    switch (which) {
    case 0:
        return g_attached;
    case 1:
        return g_executed;
    case 2:
        return g_initialised;
    case 3:
        return g_notified[0];
    case 4:
        return g_notified[1];
    case 5:
        return g_notified[2];
    case 6:
        return g_liveRecords;
    }
    // No counter has this index; -1 keeps that apart from a count of zero.
    return -1;
}
