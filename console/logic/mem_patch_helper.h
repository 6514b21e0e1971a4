// Patch port caches: named source and destination ports over the patch
// numbers of the model, so that a destination knows its source and a source
// knows every destination it feeds.
#pragma once

#include <cstdint>

#include "console/model/mem_utility.h"

class CElement;

// In the tables this is a pattern for a whole entry; in a port it is the final address, worked out
// by PortAddress.
struct PatchAddressRec {
    uint16_t element; // bit 15 set: no address
    int16_t parameter; // bit 0x4000: counts up with the port
    int16_t instance; // bit 0x4000: counts up with the port
};

// One named group of ports. A port's address is derived from these patterns and its number within
// the group.
struct PatchPortDescRec {
    const char* name;
    uint32_t ports;
    PatchAddressRec primary;
    PatchAddressRec patch;
};

// Points to the tables without owning them; the counts are entries, not ports.
struct PatchDescRec {
    const PatchPortDescRec* sources;
    uint32_t sourceCount;
    const PatchPortDescRec* destinations;
    uint32_t destinationCount;
};

// The four descriptions: input patching (twice), output patching, output patching of the ES model.
const PatchDescRec* PatchDescription(unsigned index);

// Common side of both port kinds. Connect and Disconnect change only the port they are called on,
// so a link is complete only when both ends have been told.
class CPatchPortBase {
public:
    CPatchPortBase(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order, PatchAddressRec patch);
    virtual ~CPatchPortBase() = default;
    virtual const char* GetName() const { return m_name; }
    virtual uint32_t GetIndex() const { return m_index; }
    virtual PatchAddressRec GetAddress() const { return m_primary; }
    virtual uint8_t GetPriority() const { return m_priority; }
    virtual void SetPriority(uint8_t p) { m_priority = p; }
    virtual CPatchPortBase* Matches(const char* name, uint32_t index);
    virtual bool Connect(CPatchPortBase* port) = 0;
    virtual bool Disconnect(CPatchPortBase* port) = 0;
    virtual bool IsConnected(CPatchPortBase* port) const = 0;
    virtual bool CanConnect(CPatchPortBase* port) const = 0;
    virtual CPatchPortBase* GetConnection(uint32_t i) const = 0;
    virtual uint32_t GetConnectionCount() const = 0;
    virtual uint32_t GetOrder() const { return m_order; }
    virtual const PatchAddressRec* GetPatchAddress() const;
    // The destination port's order key used by the ordered lists.
    uint32_t ConnectionCount() const { return GetConnectionCount(); }

protected:
    // Kept as a pointer, so the text must outlive the port; the names in the description tables
    // do.
    const char* m_name;
    uint32_t m_index;
    PatchAddressRec m_primary;
    uint8_t m_priority = 0;
    // Position over all entries of the table, unlike m_index, which restarts with each entry. For
    // a source, this plus one is the number stored in the model.
    uint32_t m_order;
    // Given to every port but handed out only by the destination's GetPatchAddress.
    PatchAddressRec m_patch;
};

using PatchPortList = WUtility::list<CPatchPortBase*>;
using PatchPortRepository = WUtility::CListNodeRepository<CPatchPortBase*>;

// Can feed many destinations, so it keeps a list sorted by their order and accepts any number of
// them without a priority check.
class CPatchPortSrc : public CPatchPortBase {
public:
    CPatchPortSrc(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order, PatchAddressRec patch,
                  PatchPortRepository* repository);
    bool Connect(CPatchPortBase* port) override;
    bool Disconnect(CPatchPortBase* port) override;
    bool IsConnected(CPatchPortBase* port) const override;
    bool CanConnect(CPatchPortBase*) const override { return true; }
    CPatchPortBase* GetConnection(uint32_t i) const override;
    uint32_t GetConnectionCount() const override { return m_destinations.size(); }

private:
    PatchPortList m_destinations;
};

// Has at most one source, and its patch address tells where the model stores that source's number.
class CPatchPortDst : public CPatchPortBase {
public:
    using CPatchPortBase::CPatchPortBase;
    bool Connect(CPatchPortBase* port) override
    {
        // Overwrites the previous source without informing it. CPatcher::Connect therefore
        // detaches the old one first; otherwise that source would still list this port.
        m_source = port;
        return true;
    }
    bool Disconnect(CPatchPortBase* port) override;
    bool IsConnected(CPatchPortBase* port) const override { return port != nullptr && port == m_source; }
    bool CanConnect(CPatchPortBase* port) const override;
    CPatchPortBase* GetConnection(uint32_t) const override { return m_source; }
    uint32_t GetConnectionCount() const override { return m_source ? 1 : 0; }
    const PatchAddressRec* GetPatchAddress() const override { return &m_patch; }

private:
    CPatchPortBase* m_source = nullptr;
};

// Call BuildCache after construction and again whenever the model's patch values have changed,
// because the links are a snapshot of them.
class CPatcher {
public:
    // Creates and owns all ports of one side, stored so that the array position equals the port's
    // order.
    class CCompositePort {
    public:
        CCompositePort(const PatchPortDescRec* entries, uint32_t count, bool sources, PatchPortRepository* repository);
        ~CCompositePort();
        uint32_t Count() const { return m_count; }
        CPatchPortBase* Port(uint32_t i) const { return i < m_count ? m_ports[i] : nullptr; }
        CPatchPortBase* Find(const char* name, uint32_t index) const;

    private:
        // Inclusive range of array positions for one name, which spares Find from comparing the
        // name of every port.
        struct CacheRec {
            uint32_t first;
            uint32_t last;
            const char* name;
        };
        CPatchPortBase** m_ports = nullptr;
        uint32_t m_count = 0;
        CacheRec* m_cache = nullptr;
        uint32_t m_numCacheEntry = 0;
    };

    explicit CPatcher(const PatchDescRec* description);
    ~CPatcher();
    void BuildCache(CElement** elements);
    CPatchPortBase* FindSource(const char* name, uint32_t index) const;
    CPatchPortBase* FindDestination(const char* name, uint32_t index) const;
    // Gives null for an order past the last port, so an excessive patch number ends up as no
    // source.
    static CPatchPortBase* FindPortByOrder(const CCompositePort* composite, uint32_t order);
    static CPatchPortBase* FindPortsOfElement(const CCompositePort* composite, uint32_t element, int32_t* lowest,
                                              int32_t* highest);
    int SetPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName, uint32_t destinationIndex,
                 uint32_t mask);
    int ClearPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName, uint32_t destinationIndex,
                   uint32_t mask);
    static bool IsCachedPatchValue(int32_t value, uint32_t patchElement, uint32_t instance);
    // Null, like Destinations, if the patcher was built without a description.
    const CCompositePort* Sources() const { return m_compositeSrcPort; }
    const CCompositePort* Destinations() const { return m_compositeDstPort; }

private:
    // Moves a destination to another source, or detaches it when source is null. Priorities are
    // not looked at here, since the links have to follow the model.
    static bool Connect(CPatchPortBase* source, CPatchPortBase* destination);
    // Writes the destination's patch: the source's order + 1 when connecting, else 0.
    int WritePatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName, uint32_t destinationIndex,
                   bool connect, uint32_t mask);
    // Borrowed from the caller of BuildCache; while it is null, writes are refused.
    CElement** m_elements = nullptr;
    CCompositePort* m_compositeSrcPort = nullptr;
    CCompositePort* m_compositeDstPort = nullptr;
    // Supplies the nodes for the lists of all source ports, so it must outlive m_compositeSrcPort.
    PatchPortRepository* m_repository = nullptr;
};
