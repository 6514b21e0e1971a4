#pragma once
// CompIMPInitialise: the plug-in object that the host creates through
// MacLoaderFactory. It loads the add-ons, owns the model, the MIDI port
// objects, the preferences and the user-interface server, and aggregates the
// host interfaces (event filter, persistence, notifications, services,
// property-page specifier).

#include "platform/sdk/com_pattern.h"
#include "genericeditor/ge_ui_server.h"
#include "platform/sdk/host_interfaces.h"
#include "platform/sdk/guid.h"

#include <QDir>
#include <QList>
#include <QMdiArea>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <QPointer>
#include <QRecursiveMutex>
#include <QRect>
#include <QUuid>

#include <memory>
#include <vector>

class IGenericEditorPluginInterface_qarn3;
class IClientServices;
class IMemAPI;
class QLibrary;
class QMutex;
class QWaitCondition;
class QWidget;
class CompIMPEventFilter;
class CompIMPNotificationSink;
class CompISpecifyPropertyPages;
class CompIPersistStream;
class CompIMPServices;
class CUserInterfaceServer;
class EditorIPrefsQuery;
class TInputOutput_qarn3;

extern "C" void* MacLoaderFactory(const void* allocator, const void* typeUUID);

// One loaded add-on library.
struct TAddOnDescriptor {
    TAddOnDescriptor(QLibrary* library, IGenericEditorPluginInterface_qarn3* addOn, const QDir& dir);
    ~TAddOnDescriptor(); // releases the add-on, then unloads the library
    TAddOnDescriptor(const TAddOnDescriptor&) = delete;
    TAddOnDescriptor& operator=(const TAddOnDescriptor&) = delete;

    W_GUID_qarn3 classId;
    QLibrary* library;
    IGenericEditorPluginInterface_qarn3* addOn;
    QDir directory;
};

class CompIMPInitialise : public TComPattern_qarn3<IMPInitialise>, public TComOuter_qarn3 {
public:
    CompIMPInitialise();

    HRESULT InnerQuery(REFIID iid, void** out) override;
    HRESULT MPConnect(IUnknown* host, IMPAsyncOutput* output, void* reserved1, void* reserved2, int* flags) override;
    HRESULT MPDisconnect() override;
    long OuterUseCount() override { return UseCount(); }

    // Called by the other parts of the bridge.
    void InitialiseAddOns(IClientServices* services);
    void NotifyAddOns(int event);
    QMdiArea* Workspace(QWidget* parent);
    QWidget* OpenEditors(int openerFlags, bool show, const QUuid& classId, int number, QWidget** out,
                         CUserInterfaceServer* server, const QRect* rect);
    void BuildAddOnMenus(CUserInterfaceServer* server);
    TInputOutput_qarn3* Port(int index);
    void UpdatePortInformation();
    void SetDocumentDirty(bool dirty);
    bool IsDocumentDirty();

    IMemAPI* Model() const { return m_model; }
    IUnknown* Host() const { return m_host; }
    EditorIPrefsQuery* Prefs() const { return m_prefs; }
    CUserInterfaceServer* UIServer() const { return m_uiServer.data(); }
    CompIMPEventFilter* EventFilter() const { return m_eventFilter; }
    QList<TAddOnDescriptor*>& Descriptors() { return m_descriptors; }
    QRecursiveMutex* Mutex() const { return m_mutex; }
    bool FirstStart() const { return m_firstStart; }
    void ClearFirstStart() { m_firstStart = false; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int w, int h)
    {
        m_width = w;
        m_height = h;
    }
    bool Disposing() const { return m_disposing; }
    uint32_t AdviseCookie() const { return m_cookie; }
    // While the property page removes the user interface (GUI thread), the
    // final teardown waits; it is posted again until the page is done.
    void SetUIBusy(bool busy) { m_uiBusy += busy ? 1 : -1; }

    // The folder the add-ons are loaded from: <bundle>/Resources/Plugins/.
    static QString PluginFolder();
    // True when the file may be loaded as an add-on: its lower-cased name
    // ends in ".so", and it is neither writable by others nor owned by
    // another user.
    static bool IsLoadableAddOnFile(const QString& path);

    // Runs the teardown of the last release (any thread). Public for the
    // dispatcher's run routine.
    void ReleaseFramework();
    void DisposeSelfAndFramework();

protected:
    void Teardown() override;

private:
    ~CompIMPInitialise() override;
    void LoadAddOns();
    // The ports of every console port of the model, given the model, the
    // preferences and the client services; selects the preferred (or the
    // host's) console port. loadSettings: read the preferences first.
    void CreatePorts(bool loadSettings);
    IClientServices* ClientServices() const;
    void ReleasePorts();
    bool AdviseHost(const CFUUIDBytes& id, bool keep);
    bool UnadviseHost(const CFUUIDBytes& id, bool keep);

    QRecursiveMutex* m_mutex = nullptr;
    CompIMPNotificationSink* m_sink = nullptr;
    CompISpecifyPropertyPages* m_pageSpecifier = nullptr;
    IUnknown* m_modelFactory = nullptr;
    IMemAPI* m_model = nullptr;
    CompIMPEventFilter* m_eventFilter = nullptr;
    CompIPersistStream* m_persist = nullptr;
    CompIMPServices* m_services = nullptr;
    std::vector<TInputOutput_qarn3*> m_ports;
    IUnknown* m_host = nullptr;
    IMPAsyncOutput* m_output = nullptr;
    uint32_t m_cookie = 0;
    QList<TAddOnDescriptor*> m_descriptors;
    bool m_addOnsInitialised = false;
    EditorIPrefsQuery* m_prefs = nullptr;
    QPointer<CUserInterfaceServer> m_uiServer;
    QPointer<QMdiArea> m_workspace;
    int m_width = -1;
    int m_height = -1;
    bool m_firstStart = true;
    bool m_disposing = false;
    int m_uiBusy = 0;
    // Shared by the object and a thread that waits for its disposal, so that
    // the wait condition outlives every waiter.
    struct TeardownSync;
    std::shared_ptr<TeardownSync> m_teardown;
};

// Carries the teardown of the plug-in object to the GUI thread.
class ObjectWrapper : public QObject {
    Q_OBJECT
public:
    explicit ObjectWrapper(CompIMPInitialise* plugin) : QObject(nullptr), m_plugin(plugin) { }
    static void Run(QObject* wrapper);

public slots:
    void doReleaseSelf();
    void doDiposeSelfAndFramework();

private:
    CompIMPInitialise* m_plugin;
};
