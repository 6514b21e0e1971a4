#pragma once
// The three small host-facing objects aggregated into the plug-in object:
// persistence of the editor's state in the host's document, the host's
// notifications, and the services it offers the host (synchronisation,
// options, status icons, number formatting).
//
// The host document stream: a 4-byte big-endian length n, then n bytes of a
// QDataStream (version pinned to Qt 6.4) written by the model. n is bounded
// by GetSizeMax (0x1000000) when reading and when writing.

#include "platform/sdk/com_pattern.h"
#include "platform/sdk/host_interfaces.h"

class CompIMPInitialise;

// An object aggregated into the plug-in object that works through it.
template <class Interface> class TPluginPart_qarn3 : public TComPattern_qarn3<Interface> {
protected:
    TPluginPart_qarn3(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin, const CFUUIDBytes& ownId,
                      const char* className)
        : TComPattern_qarn3<Interface>(outer, outerCount, ownId, className), m_plugin(plugin)
    {
    }
    CompIMPInitialise* m_plugin;
};

class CompIPersistStream : public TPluginPart_qarn3<IPersistStream> {
public:
    CompIPersistStream(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TPluginPart_qarn3(outer, outerCount, plugin, IPersistStreamUUID, "CompIPersistStream")
    {
    }
    HRESULT GetClassID(CLSID* out) override;
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;

    static constexpr uint32_t kSizeMax = 0x1000000;
};

class CompIMPNotificationSink : public TPluginPart_qarn3<IMPNotificationSink> {
public:
    CompIMPNotificationSink(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TPluginPart_qarn3(outer, outerCount, plugin, IMPNotificationSinkUUID, "CompIMPNotificationSink")
    {
    }
    HRESULT MPNotify(const tagMPMSG* message) override;
    // Refreshes every port's information and selects its ports again.
    int ReselectPorts();
};

class CompIMPServices : public TPluginPart_qarn3<IMPServices> {
public:
    CompIMPServices(IUnknown* outer, TComOuter_qarn3* outerCount, CompIMPInitialise* plugin)
        : TPluginPart_qarn3(outer, outerCount, plugin, IMPServicesUUID, "CompIMPServices")
    {
    }
    HRESULT MPTotalRecall(bool direction, IMPClientProgressHandler* progress, unsigned options) override;
    HRESULT MPFormatNumber(int value, OLEString* out) override;
    HRESULT MPCancelRecall() override;
    HRESULT MPGetStatusIcons(OLEString* off, OLEString* on) override;
    HRESULT MPGetRecallOptions(int* a, OLEString* options, int* b, bool* offline, int* c) override;
};
