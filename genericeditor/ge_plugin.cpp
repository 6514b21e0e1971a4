/*
 * Creates the plug-in object for the host, fills it with add-on libraries, connects it to a host
 * and takes it all down in a fixed order. The constructor builds the parts; the first successful
 * MPConnect obtains the model, makes the ports and initialises the add-ons, while a reconnect
 * keeps the model and only makes the ports again. MPDisconnect undoes the connection but leaves
 * model and add-ons alive. ReleaseFramework does the final teardown on the GUI thread, reached
 * through posted ObjectWrapper events, and DisposeSelfAndFramework deletes the object last. The
 * recursive m_mutex guards ports, model and descriptors where it is taken.
 */
#include "genericeditor/ge_plugin.h"
#include "platform/sdk/addon_interface.h"
#include "genericeditor/ge_event_filter.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_model_factory.h"
#include "genericeditor/ge_persist.h"
#include "genericeditor/ge_prefs.h"
#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_ui_server.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_docu_save_load.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_modal_observer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QMutexLocker>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <unistd.h>

// The flag is read and written under the mutex, so a thread that arrives after the disposal sees
// it and does not sleep on the condition. The plug-in object is deleted before the signal is sent,
// hence the shared ownership.
struct CompIMPInitialise::TeardownSync {
    QMutex mutex;
    QWaitCondition done;
    bool disposed = false;
};

// Another id, or a null pointer, gives null. The casts matter: the caller receives a void* and
// must find the interface's own part of the object there, which need not be at its start when a
// class has several bases.
extern "C" Q_DECL_EXPORT void* MacLoaderFactory(const void*, const void* typeUUID)
{
    if (!typeUUID)
        return nullptr;
    CFUUIDBytes type;
    std::memcpy(&type, typeUUID, sizeof(type));
    if (type == IPropertyPageUUID)
        return static_cast<IPropertyPage*>(new CompIPropertyPage());
    if (type == IMPInitialiseUUID)
        return static_cast<IMPInitialise*>(new CompIMPInitialise());
    return nullptr;
}

// ---------------------------------------------------------------------------
TAddOnDescriptor::TAddOnDescriptor(QLibrary* lib, IGenericEditorPluginInterface_qarn3* entry, const QDir& dir)
    : library(lib), addOn(entry), directory(dir)
{
}

TAddOnDescriptor::~TAddOnDescriptor()
{
    // The add-on's code lives in the library, so its reference has to go before unload(); the
    // other way round, the release would call into code that is no longer mapped.
    ReleaseInterface(addOn);
    if (library) {
        library->unload();
        delete library;
    }
    library = nullptr;
}

// ---------------------------------------------------------------------------
CompIMPInitialise::CompIMPInitialise() : TComPattern_qarn3(nullptr, nullptr, IMPInitialiseUUID, "CompIMPInitialise")
{
    CAppServer_qarn3::Instance();
    m_teardown = std::make_shared<TeardownSync>();
    m_mutex = new QRecursiveMutex;
    m_firstStart = true;
    m_disposing = false;
    m_width = 996;
    m_height = 716;
    // The preferences call this function each time they need the host, so they follow a reconnect
    // without holding a host pointer of their own.
    m_prefs = new EditorIPrefsQuery(this, [](CompIMPInitialise* p) { return p->Host(); });
    m_addOnsInitialised = false;
    m_uiServer = new CUserInterfaceServer(this);
    // The host creates this object on a thread of its own; the server's
    // slots (menus, windows) belong to the GUI thread.
    if (QThread* gui = CAppServer_qarn3::guiThread())
        if (m_uiServer->thread() != gui)
            m_uiServer->moveToThread(gui);
    LoadAddOns();
    m_modelFactory = GE_CreateModelFactory();
    m_model = nullptr;
    m_cookie = 0;
    // The parts get this object as their outer object. Until this point their members are null,
    // which is why InnerQuery tests each one before asking it.
    m_sink = new CompIMPNotificationSink(this, this, this);
    m_pageSpecifier = new CompISpecifyPropertyPages(this, this);
    m_eventFilter = new CompIMPEventFilter(this, this, this);
    m_persist = new CompIPersistStream(this, this, this);
    m_services = new CompIMPServices(this, this, this);
}

// Relies on ReleaseFramework having run: model, factory, preferences and descriptors are let go
// there and not here. Clearing the two QPointers and the port vector only forgets the objects; it
// deletes and releases nothing.
CompIMPInitialise::~CompIMPInitialise()
{
    m_workspace.clear();
    m_uiServer.clear();
    ReleaseInterface(m_output);
    ReleaseInterface(m_host);
    m_ports.clear();
    // Aggregated objects: our use count is 0, so each releases itself.
    if (m_services)
        m_services->Release();
    if (m_persist)
        m_persist->Release();
    if (m_eventFilter)
        m_eventFilter->Release(); // stops the event pusher
    if (m_pageSpecifier)
        m_pageSpecifier->Release();
    if (m_sink)
        m_sink->Release();
}

// Only one level is removed from the module's location: /a/b/c gives /a/b/Resources/Plugins/.
QString CompIMPInitialise::PluginFolder()
{
    // The resources directory of the bundle, one up, then Resources/Plugins.
    QString bundleId = QStringLiteral("qarn3.genericeditor");
    QDir dir(NS_Utilities::moduleLocation(&bundleId));
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    dir.cdUp();
    return dir.absolutePath() + QStringLiteral("/Resources/Plugins/");
}

// Refuses at the first test that fails. The name test ignores case, so "Tool.SO" passes it.
// isFile() follows links, so a link to a regular file is caught only by isSymLink(). The owner is
// compared with the effective user, which refuses even a file of root unless the process runs as
// root.
bool CompIMPInitialise::IsLoadableAddOnFile(const QString& path)
{
    if (!path.toLower().endsWith(QLatin1String(".so")))
        return false;
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return false;
    if (info.permissions() & QFileDevice::WriteOther)
        return false;
    if (info.ownerId() != uint(::geteuid()))
        return false;
    return true;
}

void CompIMPInitialise::LoadAddOns()
{
    const QString folder = PluginFolder();
    QDir dir(folder);
    if (!dir.exists())
        return;
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList files;
    NS_Utilities::enumDirectory(dir, files, true);
    for (const QString& path : files) {
        // Has to come before resolve(), which loads the library and so already runs its static
        // initialisers.
        if (!IsLoadableAddOnFile(path))
            continue;
        auto* lib = new QLibrary(path);
        auto factory = reinterpret_cast<Qarn3FactoryFunction>(lib->resolve("qarn3_factory"));
        IGenericEditorPluginInterface_qarn3* entry = factory ? factory() : nullptr;
        // A library without the factory symbol, or whose factory returns null, is dropped here and
        // the loop goes on with the next file.
        if (!entry) {
            lib->unload();
            delete lib;
            continue;
        }
        // Starts from the file's own path and steps up once, so /p/x/tool.so gives /p/x. The
        // descriptor then owns both the library and the add-on reference.
        QDir libDir(path);
        libDir.cdUp();
        m_descriptors.append(new TAddOnDescriptor(lib, entry, libDir));
    }
}

// Answers for the plug-in itself, then asks the aggregated parts in turn; the first that knows the
// id wins. IUnknown is answered here and not by a part, so that the object has a single identity
// pointer, as COM requires.
HRESULT CompIMPInitialise::InnerQuery(REFIID iid, void** out)
{
    if (!out)
        return E_OUTOFMEMORY;
    if (iid == IUnknownUUID || iid == IMPInitialiseUUID) {
        *out = static_cast<IMPInitialise*>(this);
        AddRef();
        return S_OK;
    }
    if (m_services && m_services->InnerQuery(iid, out) == S_OK)
        return S_OK;
    if (m_eventFilter && m_eventFilter->InnerQuery(iid, out) == S_OK)
        return S_OK;
    if (m_persist && m_persist->InnerQuery(iid, out) == S_OK)
        return S_OK;
    if (m_sink && m_sink->InnerQuery(iid, out) == S_OK)
        return S_OK;
    if (m_pageSpecifier && m_pageSpecifier->InnerQuery(iid, out) == S_OK)
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

// Works in two stages: under the mutex it swaps host and output and prepares model and ports;
// then, unlocked, it advises the host and switches the event filter. output may be null, host and
// flags may not. flags is read and written: bits outside kMPConnectWantsSysEx are cleared for the
// caller. After a failure to get the model, host and output stay referenced until MPDisconnect.
HRESULT CompIMPInitialise::MPConnect(IUnknown* host, IMPAsyncOutput* output, void*, void*, int* flags)
{
    m_mutex->lock();
    if (!host || !flags) {
        m_mutex->unlock();
        return E_INVALIDARG;
    }
    *flags &= int(kMPConnectWantsSysEx);
    // The cookie and the ports belong to the old host and output, so that connection is undone
    // before the new pointers are stored.
    if (m_host)
        MPDisconnect();
    host->AddRef();
    if (m_host)
        m_host->Release();
    m_host = host;
    if (output)
        output->AddRef();
    if (m_output)
        m_output->Release();
    m_output = output;

    HRESULT result = S_OK;
    if (!m_model) {
        if (!m_modelFactory) {
            result = E_UNEXPECTED;
        } else {
            void* p = nullptr;
            result = m_modelFactory->QueryInterface(IMemAPI_IID, &p);
            m_model = static_cast<IMemAPI*>(p);
        }
        if (m_model) {
            // The order counts: add-ons are initialised with a model whose ports are already
            // associated, and MAPI_postInitialize comes after both. The dirty flag is cleared once
            // the ports exist, so that making them does not count as a change. InitialiseAddOns
            // locks m_mutex again on this thread, which works only because it is recursive.
            CreatePorts(true);
            if (auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad_qarn3*>(m_model->MAPI_qself()))
                doc->DSL_setDocumentDirty(false);
            InitialiseAddOns(ClientServices());
            m_model->MAPI_postInitialize();
            result = S_OK;
        }
    } else if (m_ports.empty() || !m_ports[0]) {
        // A later connect of the same object: the ports were released by
        // the disconnect; make them again for the new host and output.
        CreatePorts(false);
    }
    m_mutex->unlock();

    // Calls into the host with m_mutex already given back by this method, so a callback on another
    // thread need not wait for it. A failed advise does not fail the connect: m_cookie stays 0 and
    // MPDisconnect then skips the unadvise.
    AdviseHost(IMPNotificationSinkUUID, true);

    if (result != S_OK) {
        QMutexLocker lock(m_mutex);
        ReleasePorts();
    }
    m_eventFilter->Enable(result == S_OK);
    return result;
}

// Unadvising needs both host and cookie, so it comes first. The model must let go of its ports
// before they are released, or it would be left with stale pointers. The model itself is kept for
// a later MPConnect.
HRESULT CompIMPInitialise::MPDisconnect()
{
    if (m_host && m_cookie) {
        UnadviseHost(IMPNotificationSinkUUID, true);
        m_cookie = 0;
    }
    // Waits for a delivery in progress: no port is released while an event
    // is handed to it.
    m_eventFilter->Enable(false);
    if (m_model) {
        const int n = m_model->MAPI_proxiesNeeded();
        for (int i = 0; i < n; ++i)
            m_model->MAPI_associate(nullptr, nullptr, i, nullptr);
    }
    ReleasePorts();
    ReleaseInterface(m_output);
    ReleaseInterface(m_host);
    return S_OK;
}

void CompIMPInitialise::ReleasePorts()
{
    // The filter forgets the ports first: no event is handed to a port that
    // is going away.
    m_eventFilter->ClearPorts();
    // The vector keeps its length. MPConnect recognises released ports by a null first entry, and
    // UpdatePortInformation skips null entries.
    for (auto& port : m_ports)
        ReleaseInterface(port);
}

IClientServices* CompIMPInitialise::ClientServices() const
{
    return m_uiServer ? static_cast<IClientServices*>(m_uiServer.data()) : nullptr;
}

// Needs m_model, m_prefs and m_eventFilter to be set. A negative count from the model gives an
// empty vector.
void CompIMPInitialise::CreatePorts(bool loadSettings)
{
    const int n = m_model->MAPI_proxiesNeeded();
    m_ports.assign(size_t(n < 0 ? 0 : n), nullptr);
    m_eventFilter->SetPortCount(n);
    IClientServices* cs = ClientServices();
    for (int i = 0; i < n; ++i) {
        auto* port = new TInputOutput_qarn3(this, m_output, i);
        m_ports[size_t(i)] = port;
        m_model->MAPI_associate(port, m_prefs, i, cs);
        port->connect(*m_model);
        // Comes last for each port, so the filter cannot hand it an event before it is connected
        // to the model.
        m_eventFilter->SetPort(i, port);
    }
    TMIDIProxyInOut_qarn3* proxy = m_model->MAPI_ioProxy(0);
    if (!proxy)
        return;
    // LoadFromSettings stores keys 8 and 9 through SetPref, which clears any host override; that
    // is why the override is applied only afterwards. On a reconnect the preferences in memory are
    // kept and not read again.
    if (loadSettings) {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QLatin1String(EditorIPrefsQuery::kSettingsOrganisation),
                           QLatin1String(EditorIPrefsQuery::kSettingsProduct));
        m_prefs->LoadFromSettings(settings);
    }
    // The host may name the console port of this run.
    m_prefs->ApplyHostPortOverride();
    // Index 0 is the input and index 1 the output. Each is the host's override if there is one,
    // else the stored id.
    const QUuid ids[2] = {m_prefs->GetMIDIPortId(false), m_prefs->GetMIDIPortId(true)};
    proxy->selectPorts(ids, 0);
}

// Advise takes a reference on this object. With keep false it is given back at once, so that the
// connection does not keep the object alive; with keep true it stays until Unadvise drops it. The
// cookie is stored only on success.
bool CompIMPInitialise::AdviseHost(const CFUUIDBytes& id, bool keep)
{
    if (!m_host)
        return false;
    void* p = nullptr;
    if (m_host->QueryInterface(IConnectionPointContainerUUID, &p) < 0 || !p)
        return false;
    auto* container = static_cast<IConnectionPointContainer*>(p);
    bool ok = false;
    IConnectionPoint* point = nullptr;
    if (container->FindConnectionPoint(id, &point) >= 0 && point) {
        uint32_t cookie = 0;
        ok = point->Advise(static_cast<IMPInitialise*>(this), &cookie) >= 0;
        if (ok) {
            m_cookie = cookie;
            if (!keep)
                Release();
        }
        point->Release();
    }
    container->Release();
    return ok;
}

// Mirrors AdviseHost. With keep false our reference was already given back, so one is added before
// Unadvise drops one: +1 and -1 leave the count as it was. If Unadvise fails, nothing was dropped
// and the added reference is taken back here.
bool CompIMPInitialise::UnadviseHost(const CFUUIDBytes& id, bool keep)
{
    if (!m_host)
        return false;
    if (!keep)
        AddRef();
    bool ok = false;
    void* p = nullptr;
    if (m_host->QueryInterface(IConnectionPointContainerUUID, &p) >= 0 && p) {
        auto* container = static_cast<IConnectionPointContainer*>(p);
        IConnectionPoint* point = nullptr;
        if (container->FindConnectionPoint(id, &point) >= 0 && point) {
            ok = point->Unadvise(m_cookie) >= 0;
            point->Release();
        }
        container->Release();
    }
    if (!keep && !ok)
        Release();
    return ok;
}

void CompIMPInitialise::InitialiseAddOns(IClientServices* services)
{
    QMutexLocker lock(m_mutex);
    if (m_addOnsInitialised)
        return;
    // Set once and not reset by a disconnect, so a reconnect does not initialise the add-ons a
    // second time.
    m_addOnsInitialised = true;
    if (!m_model)
        return;
    for (TAddOnDescriptor* d : m_descriptors)
        if (d->addOn)
            d->addOn->Initialise(m_model, services);
}

// The mutex is held during the calls: an add-on may call back into the plug-in on the same thread,
// but other threads wait until every add-on has returned.
void CompIMPInitialise::NotifyAddOns(int event)
{
    QMutexLocker lock(m_mutex);
    for (TAddOnDescriptor* d : m_descriptors)
        if (d->addOn)
            d->addOn->HostNotify(event);
}

// Widgets may be made and moved only on the GUI thread, so another thread just gets the current
// workspace, which may be null. An existing workspace is moved under the new parent; with no
// parent given, it goes under the hidden parent when MAPI_closingDown(false) answers E_FAIL.
QMdiArea* CompIMPInitialise::Workspace(QWidget* parent)
{
    if (!NS_Utilities::mainThreadRunning())
        return m_workspace.data();
    if (!m_workspace) {
        auto* ws = new QMdiArea(parent);
        ws->setObjectName(QStringLiteral("QARN V3"));
        ws->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ws->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_workspace = ws;
        if (m_model)
            m_model->MAPI_setWorkspace(ws);
        return ws;
    }
    if (!parent && m_model && m_model->MAPI_closingDown(false) == E_FAIL && m_uiServer)
        parent = m_uiServer->HiddenParent(true);
    m_workspace->setParent(parent);
    m_workspace->move(0, 0);
    return m_workspace.data();
}

// A null classId means all add-ons, and number is then passed as 0. The result is the last widget
// opened, or null.
QWidget* CompIMPInitialise::OpenEditors(int openerFlags, bool show, const QUuid& classId, int number, QWidget** out,
                                        CUserInterfaceServer* server, const QRect* rect)
{
    QPointer<CUserInterfaceServer> guard(server);
    QWidget* last = nullptr;
    QList<TAddOnDescriptor*> list;
    {
        // The list is copied so that editors are opened without the mutex. Opening may run code
        // that destroys the server; the QPointer then turns null and ends the loop.
        QMutexLocker lock(m_mutex);
        list = m_descriptors;
    }
    for (TAddOnDescriptor* d : list) {
        if (!guard)
            break;
        const bool all = classId.isNull();
        if (!all && d->classId.toQUuid() != classId)
            continue;
        QWidget* w = nullptr;
        guard->OpenAddOnEditors(show, all ? 0 : number, d, &w, rect, openerFlags);
        if (w)
            last = w;
    }
    if (out)
        *out = last;
    return last;
}

TInputOutput_qarn3* CompIMPInitialise::Port(int index)
{
    QMutexLocker lock(m_mutex);
    if (index < 0 || size_t(index) >= m_ports.size())
        return nullptr;
    return m_ports[size_t(index)];
}

void CompIMPInitialise::UpdatePortInformation()
{
    QMutexLocker lock(m_mutex);
    for (auto it = m_ports.rbegin(); it != m_ports.rend(); ++it)
        if (*it)
            (*it)->updatePortInformation();
}

void CompIMPInitialise::SetDocumentDirty(bool dirty)
{
    QMutexLocker lock(m_mutex);
    if (!m_model)
        return;
    if (auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad_qarn3*>(m_model->MAPI_qself()))
        doc->DSL_setDocumentDirty(dirty);
}

// Without a model, or with one that is not a TDocuSaveLoad_qarn3, the document counts as
// unchanged.
bool CompIMPInitialise::IsDocumentDirty()
{
    QMutexLocker lock(m_mutex);
    if (!m_model)
        return false;
    if (auto* doc = dynamic_cast<NS_Utilities::TDocuSaveLoad_qarn3*>(m_model->MAPI_qself()))
        return doc->DSL_documentDirty();
    return false;
}

// ---------------------------------------------------------------------------
// Teardown

void CompIMPInitialise::Teardown() { ReleaseFramework(); }

// May run several times for one teardown. Off the GUI thread it disconnects, posts itself there
// and waits; on the GUI thread it posts itself again while dialogs or the property page are busy.
// The first pass that finds neither sets m_disposing and destroys the parts.
void CompIMPInitialise::ReleaseFramework()
{
    if (m_host)
        MPDisconnect();
    if (m_model)
        m_model->MAPI_closingDown(true);
    if (!NS_Utilities::mainThreadRunning()) {
        if (m_disposing)
            return;
        // Keep the shared state: the wait condition outlives this object.
        std::shared_ptr<TeardownSync> sync = m_teardown;
        auto* wrapper = new ObjectWrapper(this);
        if (CAppServer_qarn3::s_marshallDispatcher && CAppServer_qarn3::guiThread())
            wrapper->moveToThread(CAppServer_qarn3::guiThread());
        // Locked before the event is posted, so the disposal cannot signal between the post and
        // the wait. The wait ends after 4000 ms at the latest, and the GUI thread then finishes
        // alone. From here only sync is used, because this object may already be deleted.
        QMutexLocker lock(&sync->mutex);
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(wrapper, &ObjectWrapper::Run));
        CAppServer_qarn3::wakeUpGuiThread();
        if (!sync->disposed)
            sync->done.wait(&sync->mutex, 4000);
        return;
    }
    const bool dialogs =
        m_uiServer && m_uiServer->DialogObserver() && m_uiServer->DialogObserver()->moreProcessingNeeded();
    // A dialog or a busy page still has calls on the GUI thread's stack that use this object.
    // Posting a new attempt lets them return first.
    if (!m_disposing && (dialogs || m_uiBusy > 0)) {
        if (dialogs)
            m_uiServer->DialogObserver()->cancelAllDialogs();
        auto* wrapper = new ObjectWrapper(this);
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(wrapper, &ObjectWrapper::Run));
        return;
    }
    if (m_disposing)
        return;
    m_disposing = true;
    {
        QMutexLocker lock(m_mutex);
        delete m_uiServer.data();
        m_uiServer.clear();
        // No window may outlive the add-on library that made it: a timer of
        // a window kept in the workspace, or its destructor run later, would
        // call into an unloaded library. The workspace goes with the windows
        // it still holds, and windows whose deletion was posted go now.
        if (NS_Utilities::mainThreadRunning()) {
            if (m_model)
                m_model->MAPI_setWorkspace(nullptr);
            delete m_workspace.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        qDeleteAll(m_descriptors); // releases every add-on, unloads its library
        m_descriptors.clear();
        delete m_prefs;
        m_prefs = nullptr;
        ReleaseInterface(m_model);
        ReleaseInterface(m_modelFactory);
    }
    // The deletion waits for the event loop, because this method and its callers are still running
    // inside the object.
    auto* wrapper = new ObjectWrapper(this);
    QTimer::singleShot(0, wrapper, &ObjectWrapper::doDiposeSelfAndFramework);
}

// Mutex and sync are copied to locals because both are needed after the object is gone. The flag
// is set under the sync mutex, so a waiting thread either sees it or is woken.
void CompIMPInitialise::DisposeSelfAndFramework()
{
    std::shared_ptr<TeardownSync> sync = m_teardown;
    QRecursiveMutex* mutex = m_mutex;
    delete this; // releases the aggregated objects; the event pusher is joined
    // Nobody can hold the plug-in mutex any more: take it once to be sure
    // that a last holder has left, then delete it.
    mutex->lock();
    mutex->unlock();
    delete mutex;
    QMutexLocker lock(&sync->mutex);
    sync->disposed = true;
    sync->done.wakeAll();
}

// Runs one teardown attempt and discards its wrapper; a further attempt brings a new one.
void ObjectWrapper::Run(QObject* object)
{
    auto* wrapper = qobject_cast<ObjectWrapper*>(object);
    if (!wrapper)
        return;
    // Lets cancelled dialogs finish before the next attempt, without letting new clicks or keys
    // start anything.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    wrapper->m_plugin->ReleaseFramework();
    wrapper->deleteLater();
}

void ObjectWrapper::doReleaseSelf() { m_plugin->Release(); }

// The application server, obtained in the plug-in's constructor, is released last, after the
// plug-in is deleted.
void ObjectWrapper::doDiposeSelfAndFramework()
{
    m_plugin->DisposeSelfAndFramework();
    deleteLater();
    CAppServer_qarn3::release();
}
