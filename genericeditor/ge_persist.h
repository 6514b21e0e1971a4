#pragma once
// The three small host-facing objects aggregated into the plug-in object:
// persistence of the editor's state in the host's document, the host's
// notifications, and the services it offers the host (synchronisation,
// options, status icons, number formatting).
//
// The host document stream: a 4-byte big-endian length n, then n bytes of a
// QDataStream (version pinned to Qt 6.4) written by the model. n is bounded
// by GetSizeMax (0x1000000) when reading and when writing.

#include "genericeditor/ge_com_pattern.h"
#include "platform/host/sdk/host_interfaces.h"

class CompIMPInitialise;

class CompIPersistStream : public TComPattern_qarn3<IPersistStream>
{
public:
    CompIPersistStream(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TComPattern_qarn3(outer, outerCount, IPersistStreamUUID, "CompIPersistStream"), m_plugin(plugin)
    {
    }
    HRESULT GetClassID(CLSID* out) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;

    static constexpr uint32_t kSizeMax = 0x1000000;

private:
    CompIMPInitialise* m_plugin;
};

class CompIMPNotificationSink : public TComPattern_qarn3<IMPNotificationSink>
{
public:
    CompIMPNotificationSink(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TComPattern_qarn3(outer, outerCount, IMPNotificationSinkUUID, "CompIMPNotificationSink"), m_plugin(plugin)
    {
    }
    HRESULT MPNotify(const tagMPMSG* message) override;
    // Refreshes every port's information and selects its ports again.
    int ReselectPorts();

private:
    CompIMPInitialise* m_plugin;
};

class CompIMPServices : public TComPattern_qarn3<IMPServices>
{
public:
    CompIMPServices(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TComPattern_qarn3(outer, outerCount, IMPServicesUUID, "CompIMPServices"), m_plugin(plugin)
    {
    }
    HRESULT MPTotalRecall(bool direction, IMPClientProgressHandler* progress, unsigned options) override;
    HRESULT MPFormatNumber(int value, OLEString* out) override;
    HRESULT MPCancelRecall() override;
    HRESULT MPGetStatusIcons(OLEString* off, OLEString* on) override;
    HRESULT MPGetRecallOptions(int* a, OLEString* options, int* b, bool* offline, int* c) override;

private:
    CompIMPInitialise* m_plugin;
};
