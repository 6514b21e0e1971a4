/*
 * Answers the host's requests to load and save the document, to follow port changes and to run a
 * total recall, mostly by passing them to the model. Load and Save offer the stream to the model
 * first; if it answers E_NOTIMPL they use a format of their own, a 4-byte big-endian length
 * followed by QDataStream bytes. A load without a model and a port change are posted to the GUI
 * thread when they arrive on another one, and the host then has its answer before the work is
 * done.
 */
#include "genericeditor/ge_persist.h"
#include "genericeditor/ge_input_output.h"
#include "genericeditor/ge_marshal.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_ui_server.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_com.h"
#include "utilities/utl_helpers.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QUrl>

namespace {
// Reads exactly count bytes; a short read is an error.
HRESULT readAll(IStream* stream, void* buffer, uint32_t count)
{
    auto* p = static_cast<char*>(buffer);
    uint32_t got = 0;
    // A stream may deliver fewer bytes than asked for, so reading goes on until count is reached.
    // Only a read of 0 bytes ends it early, as E_FAIL even if the stream itself reported success.
    while (got < count) {
        uint32_t done = 0;
        const HRESULT r = stream->Read(p + got, count - got, &done);
        if (done == 0)
            return r < 0 ? r : E_FAIL;
        got += done;
    }
    return S_OK;
}

HRESULT writeAll(IStream* stream, const void* buffer, uint32_t count)
{
    uint32_t done = 0;
    const HRESULT r = stream->Write(buffer, count, &done);
    if (r < 0)
        return r;
    // Unlike reading, a short write is not continued but fails.
    return done == count ? S_OK : E_FAIL;
}
} // namespace

// ---------------------------------------------------------------------------
HRESULT CompIPersistStream::GetClassID(CLSID* out)
{
    if (!m_plugin || !out)
        return E_FAIL;
    *out = EditorFrameworkClassId;
    return S_OK;
}

HRESULT CompIPersistStream::IsDirty()
{
    if (!m_plugin)
        return E_FAIL;
    return m_plugin->IsDocumentDirty() ? S_OK : E_FAIL;
}

HRESULT CompIPersistStream::GetSizeMax(uint64_t* size)
{
    if (!size)
        return E_FAIL;
    *size = kSizeMax;
    return S_OK;
}

HRESULT CompIPersistStream::Load(IStream* stream)
{
    if (!m_plugin || !m_plugin->UIServer())
        return E_FAIL;
    IMemAPI* model = m_plugin->Model();
    if (!model) {
        // The posted load comes back through this method on the GUI thread. If there is still no
        // model it fails here instead of being posted again.
        if (NS_Utilities::mainThreadRunning())
            return E_FAIL;
        // The carrier holds its own references to this object and the stream. The host gets S_OK
        // at once, so a failure of the later load does not reach it.
        return TSimpleMarshaller::Post(new IPersistStream_Load_params(static_cast<IPersistStream*>(this), stream));
    }
    if (!stream)
        return E_FAIL;
    const HRESULT r = model->MAPI_loadIStream(stream);
    // Only E_NOTIMPL leads on to the editor's own format; any other result, success or error, is
    // final.
    if (r != E_NOTIMPL)
        return r;
    unsigned char header[4];
    HRESULT rr = readAll(stream, header, 4);
    if (rr != S_OK)
        return rr;
    // Highest byte first: 00 00 01 2C gives 256 + 44 = 300 bytes.
    const uint32_t n =
        (uint32_t(header[0]) << 24) | (uint32_t(header[1]) << 16) | (uint32_t(header[2]) << 8) | uint32_t(header[3]);
    uint64_t max = 0;
    GetSizeMax(&max);
    if (uint64_t(n) > max)
        return E_FAIL; // a length beyond what the editor ever writes: refused before any read
    QByteArray bytes;
    bytes.resize(qsizetype(n));
    if (n) {
        rr = readAll(stream, bytes.data(), n);
        if (rr != S_OK)
            return rr;
    }
    QDataStream in(bytes);
    // The version is fixed so that the encoding does not change with the Qt release; it has to
    // equal the one set in Save.
    in.setVersion(QDataStream::Qt_6_4);
    return model->MAPI_loadViaStream(in);
}

HRESULT CompIPersistStream::Save(IStream* stream, bool clearDirty)
{
    if (!m_plugin || !stream || !m_plugin->UIServer() || !m_plugin->Model())
        return E_FAIL;
    IMemAPI* model = m_plugin->Model();
    HRESULT r = model->MAPI_saveIStream(stream);
    if (r != E_NOTIMPL)
        return r;
    QByteArray bytes;
    {
        // The data goes to memory first, because its length has to be written ahead of it.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        r = model->MAPI_saveViaStream(out);
        if (r != 0)
            return r;
    }
    // The same limit as in Load, checked before anything is written to the stream.
    if (uint64_t(bytes.size()) > kSizeMax)
        return E_FAIL; // the editor could not read it back
    if (clearDirty)
        m_plugin->SetDocumentDirty(false);
    const uint32_t n = uint32_t(bytes.size());
    const unsigned char header[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    r = writeAll(stream, header, 4);
    if (r != S_OK)
        return r;
    return writeAll(stream, bytes.constData(), n);
}

// ---------------------------------------------------------------------------
namespace {
// Carries one port re-selection to the GUI thread. It owns the reference that MPNotify took on the
// sink, and Run gives it back after the work; the sink is not touched after that, as it may be
// gone.
class TObjWrapper : public QObject {
public:
    explicit TObjWrapper(CompIMPNotificationSink* sink) : m_sink(sink) { }
    static void Run(QObject* o)
    {
        auto* w = static_cast<TObjWrapper*>(o);
        w->m_sink->ReselectPorts();
        w->m_sink->Release();
        w->deleteLater();
    }

private:
    CompIMPNotificationSink* m_sink;
};
} // namespace

HRESULT CompIMPNotificationSink::MPNotify(const tagMPMSG* message)
{
    if (!message)
        return 1;
    if (message->id == PortConfigurationChangedId) {
        if (NS_Utilities::mainThreadRunning())
            return ReselectPorts();
        AddRef(); // the posted re-selection keeps the plug-in object alive
        auto* w = new TObjWrapper(this);
        // Moved before posting, so that the deferred deletion in Run is handled by the GUI
        // thread's event loop.
        if (QThread* gui = CAppServer_qarn3::guiThread())
            w->moveToThread(gui);
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(w, &TObjWrapper::Run));
        CAppServer_qarn3::wakeUpGuiThread();
        return 1;
    }
    if (!m_plugin || !m_plugin->Model())
        return 1;
    // Other messages reach the model directly on the calling thread.
    return m_plugin->Model()->MAPI_MPNotify(*message);
}

int CompIMPNotificationSink::ReselectPorts()
{
    if (!m_plugin)
        return 1;
    int i = 0;
    for (; TInputOutput_qarn3* port = m_plugin->Port(i); ++i) {
        // The identifiers are read first and handed back after the refresh, which zeroes the
        // handles. Ports that are still there get their new handle, and missing ones are closed.
        const QUuid ids[2] = {port->portIdentity(0), port->portIdentity(1)};
        port->updatePortInformation();
        port->selectPorts(ids, i);
    }
    // 0 means that at least one port was gone through, 1 that there was none.
    return i == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
HRESULT CompIMPServices::MPTotalRecall(bool direction, IMPClientProgressHandler* progress, unsigned options)
{
    if (!m_plugin || !m_plugin->Model())
        return E_UNEXPECTED;
    return m_plugin->Model()->MAPI_totalRecall(0, direction, options, progress, nullptr);
}

HRESULT CompIMPServices::MPFormatNumber(int value, OLEString* out)
{
    if (!out || !m_plugin)
        return E_UNEXPECTED;
    *out = CreateOLEString(QString::number(value));
    return S_OK;
}

HRESULT CompIMPServices::MPCancelRecall()
{
    if (!m_plugin || !m_plugin->Model())
        return E_UNEXPECTED;
    m_plugin->Model()->MAPI_cancelRecall();
    // E_ABORT is also the answer when the cancel was passed on; E_UNEXPECTED tells that there was
    // no model to pass it to.
    return E_ABORT;
}

HRESULT CompIMPServices::MPGetStatusIcons(OLEString* off, OLEString* on)
{
    const QString dir = NS_Utilities::moduleLocation(nullptr);
    // The host gets file URLs, not plain paths; either pointer may be null.
    if (on)
        *on = CreateOLEString(QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("icon_host_on.png"))).toString());
    if (off)
        *off = CreateOLEString(QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("icon_host_off.png"))).toString());
    return S_OK;
}

HRESULT CompIMPServices::MPGetRecallOptions(int* a, OLEString* options, int* b, bool* offline, int* c)
{
    IMemAPI* model = m_plugin ? m_plugin->Model() : nullptr;
    if (model) {
        const HRESULT r = model->MAPI_recallFeatureSet(a, options, b, offline, c);
        // A failing model call is not reported: the fixed values below replace whatever it may
        // have set.
        if (r >= 0)
            return r;
    }
    if (options)
        *options = CreateOLEString(QStringLiteral("All;Current"));
    if (b)
        *b = 0;
    if (a)
        *a = 1;
    // Bit 0 of MAPI_online means online: 3 gives offline = false, 2 gives true. Without a model
    // the answer is false.
    if (offline)
        *offline = model ? !(model->MAPI_online() & 1) : false;
    if (c)
        *c = 0;
    return S_OK;
}
