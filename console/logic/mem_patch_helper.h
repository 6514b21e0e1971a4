// Patch port caches: named source and destination ports over the patch
// numbers of the model, so that a destination knows its source and a source
// knows every destination it feeds.
#pragma once

#include <cstdint>

#include "console/model/mem_utility.h"

class CElement;

struct PatchAddressRec {
  uint16_t element;    // bit 15 set: no address
  int16_t parameter;   // bit 0x4000: counts up with the port
  int16_t instance;    // bit 0x4000: counts up with the port
};

struct PatchPortDescRec {
  const char* name;
  uint32_t ports;
  PatchAddressRec primary;
  PatchAddressRec patch;
};

struct PatchDescRec {
  const PatchPortDescRec* sources;
  uint32_t sourceCount;
  const PatchPortDescRec* destinations;
  uint32_t destinationCount;
};

// The four descriptions: input patching (twice), output patching, output patching of the ES model.
const PatchDescRec* PatchDescription(unsigned index);

class CPatchPortBase {
 public:
  CPatchPortBase(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order, PatchAddressRec patch);
  virtual ~CPatchPortBase() = default;
  virtual const char* GetName() const { return mName; }
  virtual uint32_t GetIndex() const { return mIndex; }
  virtual PatchAddressRec GetAddress() const { return mPrimary; }
  virtual uint8_t GetPriority() const { return mPriority; }
  virtual void SetPriority(uint8_t p) { mPriority = p; }
  virtual CPatchPortBase* Matches(const char* name, uint32_t index);
  virtual bool Connect(CPatchPortBase* port) = 0;
  virtual bool Disconnect(CPatchPortBase* port) = 0;
  virtual bool IsConnected(CPatchPortBase* port) const = 0;
  virtual bool CanConnect(CPatchPortBase* port) const = 0;
  virtual CPatchPortBase* GetConnection(uint32_t i) const = 0;
  virtual uint32_t GetConnectionCount() const = 0;
  virtual uint32_t GetOrder() const { return mOrder; }
  virtual const PatchAddressRec* GetPatchAddress() const;
  // The destination port's order key used by the ordered lists.
  uint32_t ConnectionCount() const { return GetConnectionCount(); }

 protected:
  const char* mName;
  uint32_t mIndex;
  PatchAddressRec mPrimary;
  uint8_t mPriority = 0;
  uint32_t mOrder;
  PatchAddressRec mPatch;
};

using PatchPortList = WUtility::list<CPatchPortBase*>;
using PatchPortRepository = WUtility::CListNodeRepository<CPatchPortBase*>;

class CPatchPortSrc : public CPatchPortBase {
 public:
  CPatchPortSrc(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order, PatchAddressRec patch,
                PatchPortRepository* repository);
  bool Connect(CPatchPortBase* port) override;
  bool Disconnect(CPatchPortBase* port) override;
  bool IsConnected(CPatchPortBase* port) const override;
  bool CanConnect(CPatchPortBase*) const override { return true; }
  CPatchPortBase* GetConnection(uint32_t i) const override;
  uint32_t GetConnectionCount() const override { return mDestinations.size(); }

 private:
  PatchPortList mDestinations;
};

class CPatchPortDst : public CPatchPortBase {
 public:
  using CPatchPortBase::CPatchPortBase;
  bool Connect(CPatchPortBase* port) override {
    mSource = port;
    return true;
  }
  bool Disconnect(CPatchPortBase* port) override;
  bool IsConnected(CPatchPortBase* port) const override { return port != nullptr && port == mSource; }
  bool CanConnect(CPatchPortBase* port) const override;
  CPatchPortBase* GetConnection(uint32_t) const override { return mSource; }
  uint32_t GetConnectionCount() const override { return mSource ? 1 : 0; }
  const PatchAddressRec* GetPatchAddress() const override { return &mPatch; }

 private:
  CPatchPortBase* mSource = nullptr;
};

class CPatcher {
 public:
  class CCompositePort {
   public:
    CCompositePort(const PatchPortDescRec* entries, uint32_t count, bool sources, PatchPortRepository* repository);
    ~CCompositePort();
    uint32_t Count() const { return mCount; }
    CPatchPortBase* Port(uint32_t i) const { return i < mCount ? mPorts[i] : nullptr; }
    CPatchPortBase* Find(const char* name, uint32_t index) const;

   private:
    struct CacheRec {
      uint32_t first;
      uint32_t last;
      const char* name;
    };
    CPatchPortBase** mPorts = nullptr;
    uint32_t mCount = 0;
    CacheRec* mCache = nullptr;
    uint32_t mNumCacheEntry = 0;
  };

  explicit CPatcher(const PatchDescRec* description);
  ~CPatcher();
  void BuildCache(CElement** elements);
  CPatchPortBase* FindSource(const char* name, uint32_t index) const;
  CPatchPortBase* FindDestination(const char* name, uint32_t index) const;
  static CPatchPortBase* FindPortByOrder(const CCompositePort* composite, uint32_t order);
  static CPatchPortBase* FindPortsOfElement(const CCompositePort* composite, uint32_t element, int32_t* lowest,
                                            int32_t* highest);
  int SetPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName, uint32_t destinationIndex,
               uint32_t mask);
  int ClearPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName, uint32_t destinationIndex,
                 uint32_t mask);
  static bool IsCachedPatchValue(int32_t value, uint32_t patchElement, uint32_t instance);
  const CCompositePort* Sources() const { return mCompositeSrcPort; }
  const CCompositePort* Destinations() const { return mCompositeDstPort; }

 private:
  static bool Connect(CPatchPortBase* source, CPatchPortBase* destination);
  CElement** mElements = nullptr;
  CCompositePort* mCompositeSrcPort = nullptr;
  CCompositePort* mCompositeDstPort = nullptr;
  PatchPortRepository* mRepository = nullptr;
};
