/*
 * Builds source and destination ports from constant tables and links them according to the patch
 * numbers held in the model. A port's running number over its whole table is its order; a stored
 * patch value is the source's order plus one, with 0 for unpatched. BuildCache reads the values at
 * the destinations' patch addresses and links both sides, and it must have run before SetPatch or
 * ClearPatch can succeed. Those two write the model but leave the links alone, so the links follow
 * at the next BuildCache.
 */
#include "console/logic/mem_patch_helper.h"

#include <cstring>

#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"

namespace {

constexpr uint16_t kNoElement = 0x8000;
// Marks the field that grows with the port number; the remaining bits give its start, so kUp | 16
// begins at 16.
constexpr int16_t kUp = 0x4000;
// Bit 15 is set in every field, so PortAddress returns it unchanged and Complete rejects it.
constexpr PatchAddressRec kNone {kNoElement, int16_t(0x8000), int16_t(0x8000)};

constexpr PatchAddressRec A(uint16_t e, int16_t p, int16_t i) { return PatchAddressRec {e, p, i}; }

// The entry order fixes the numbers stored in the model: ADIN takes 1 to 56, the three slots 57 to
// 104 and the racks 105 to 120. Inserting, moving or resizing an entry shifts the numbers after
// it, and the ranges in IsCachedPatchValue depend on them.
const PatchPortDescRec kInputSources[] = {
    {"ADIN", 56, A(201, 0, kUp | 0), kNone},
    {"SLOT1 IN", 16, A(202, 0, kUp | 0), kNone},
    {"SLOT2 IN", 16, A(202, 0, kUp | 16), kNone},
    {"SLOT3 IN", 16, A(202, 0, kUp | 32), kNone},
    {"RACK1 OUT", 2, kNone, kNone},
    {"RACK2 OUT", 2, kNone, kNone},
    {"RACK3 OUT", 2, kNone, kNone},
    {"RACK4 OUT", 2, kNone, kNone},
    {"RACK5 OUT", 2, kNone, kNone},
    {"RACK6 OUT", 2, kNone, kNone},
    {"RACK7 OUT", 2, kNone, kNone},
    {"RACK8 OUT", 2, kNone, kNone},
};

// The second address of an entry is where the model keeps the number of the source feeding it. The
// entry order here only decides how a source sorts its destinations; it does not change stored
// numbers.
const PatchPortDescRec kInputDestinations[] = {
    {"INPUT", 56, A(147, 0, kUp | 0), A(138, 0, kUp | 0)}, {"INS IN IN", 48, kNone, A(139, 0, kUp | 0)},
    {"INS IN MIX", 16, kNone, A(140, 0, kUp | 0)},         {"INS IN MTX", 8, kNone, A(141, 0, kUp | 0)},
    {"INS IN ST", 3, kNone, A(142, 0, kUp | 0)},           {"CAS IN MIX", 16, kNone, A(143, 0, kUp | 0)},
    {"CAS IN MTX", 8, kNone, A(144, 0, kUp | 0)},          {"CAS IN ST", 3, kNone, A(145, 0, kUp | 0)},
    {"CAS IN CUE", 2, kNone, A(146, 0, kUp | 0)},          {"TALKBACK", 1, kNone, A(185, 2, kUp | 0)},
};

// Stored numbers run MIX 1 to 16, MTX 17 to 24, ST 25 to 27, MONI 28 to 30 and DIRECT 31 to 78, so
// INS OUT IN starts at 79, just above the limit that IsCachedPatchValue sets for element 149.
const PatchPortDescRec kOutputSources[] = {
    {"MIX", 16, A(153, 0, kUp | 0), kNone}, {"MTX", 8, A(154, 0, kUp | 0), kNone},
    {"ST", 3, A(155, 0, kUp | 0), kNone},   {"MONI", 3, kNone, kNone},
    {"DIRECT", 48, kNone, kNone},           {"INS OUT IN", 48, kNone, kNone},
    {"INS OUT MIX", 16, kNone, kNone},      {"INS OUT MTX", 8, kNone, kNone},
    {"INS OUT ST", 3, kNone, kNone},        {"CAS OUT MIX", 16, kNone, kNone},
    {"CAS OUT MTX", 8, kNone, kNone},       {"CAS OUT ST", 3, kNone, kNone},
    {"CAS OUT CUE", 2, kNone, kNone},
};

// Shared by both output destination tables so that their rack entries stay the same. The instance
// selects the rack and the parameter counts its two ports.
#define QARN_RACKS_IN                                                                                                  \
    {"RACK1 IN", 2, kNone, A(151, kUp | 0, 0)}, {"RACK2 IN", 2, kNone, A(151, kUp | 0, 1)},                            \
        {"RACK3 IN", 2, kNone, A(151, kUp | 0, 2)}, {"RACK4 IN", 2, kNone, A(151, kUp | 0, 3)},                        \
        {"RACK5 IN", 2, kNone, A(151, kUp | 0, 4)}, {"RACK6 IN", 2, kNone, A(151, kUp | 0, 5)},                        \
        {"RACK7 IN", 2, kNone, A(151, kUp | 0, 6)},                                                                    \
    {                                                                                                                  \
        "RACK8 IN", 2, kNone, A(151, kUp | 0, 7)                                                                       \
    }

// Slots and racks count ports in the parameter, while OMNI OUT and D2TR OUT count them in the
// instance. Port 5 of SLOT2 OUT is thus parameter 5, instance 1 of element 150.
const PatchPortDescRec kOutputDestinations[] = {
    {"OMNI OUT", 16, kNone, A(149, 0, kUp | 0)},
    {"SLOT1 OUT", 16, A(203, 0, kUp | 0), A(150, kUp | 0, 0)},
    {"SLOT2 OUT", 16, A(203, 0, kUp | 16), A(150, kUp | 0, 1)},
    {"SLOT3 OUT", 16, A(203, 0, kUp | 32), A(150, kUp | 0, 2)},
    QARN_RACKS_IN,
    {"D2TR OUT", 2, A(204, 0, kUp | 0), A(152, 0, kUp | 0)},
};

// ES OUT and OMNI OUT share element 149 here: the first takes instances 0 to 23, the second 24 to
// 31.
const PatchPortDescRec kOutputDestinationsES[] = {
    {"ES OUT", 24, kNone, A(149, 0, kUp | 0)},
    {"OMNI OUT", 8, kNone, A(149, 0, kUp | 24)},
    {"SLOT1 OUT", 16, A(203, 0, kUp | 0), A(150, kUp | 0, 0)},
    {"SLOT2 OUT", 16, A(203, 0, kUp | 16), A(150, kUp | 0, 1)},
    {"SLOT3 OUT", 16, A(203, 0, kUp | 32), A(150, kUp | 0, 2)},
    QARN_RACKS_IN,
    {"D2TR OUT", 2, A(204, 0, kUp | 0), A(152, 0, kUp | 0)},
};
#undef QARN_RACKS_IN

// Takes the array by reference, so passing a pointer fails to compile instead of giving a wrong
// count.
template <typename T, size_t N> constexpr uint32_t Count(const T (&)[N]) { return N; }

// Indexed by PatchDescription. Patchers made from the first two share the tables but each builds
// its own ports.
const PatchDescRec kDescriptions[4] = {
    {kInputSources, Count(kInputSources), kInputDestinations, Count(kInputDestinations)},
    {kInputSources, Count(kInputSources), kInputDestinations, Count(kInputDestinations)},
    {kOutputSources, Count(kOutputSources), kOutputDestinations, Count(kOutputDestinations)},
    {kOutputSources, Count(kOutputSources), kOutputDestinationsES, Count(kOutputDestinationsES)},
};

// The address of port k of an entry: a field with bit 0x4000 counts up (parameter first).
PatchAddressRec PortAddress(PatchAddressRec a, uint32_t k)
{
    if (a.element & kNoElement)
        return a;
    // At most one field grows, and its marker bit is removed on the way: A(202, 0, kUp | 16) with
    // k = 3 becomes instance 19.
    if (a.parameter & kUp)
        a.parameter = int16_t((a.parameter & ~kUp) + int32_t(k));
    else if (a.instance & kUp)
        a.instance = int16_t((a.instance & ~kUp) + int32_t(k));
    return a;
}

bool Complete(const PatchAddressRec& a)
{
    // The casts expose bit 15 of the signed fields, so a negative parameter or instance also
    // counts as incomplete.
    return !(a.element & 0x8000) && !(uint16_t(a.parameter) & 0x8000) && !(uint16_t(a.instance) & 0x8000);
}

// Returned for ports that do not override GetPatchAddress, such as sources. Complete accepts it,
// because element 0 has no marker bit, so it cannot serve as a test for a missing patch address.
const PatchAddressRec kSharedEmptyAddress {0, 0, 0};

} // namespace

const PatchDescRec* PatchDescription(unsigned index) { return index < 4 ? &kDescriptions[index] : nullptr; }

// ---------------------------------------------------------------------------

CPatchPortBase::CPatchPortBase(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order,
                               PatchAddressRec patch)
    : m_name(name), m_index(index), m_primary(primary), m_order(order), m_patch(patch)
{
}

CPatchPortBase* CPatchPortBase::Matches(const char* name, uint32_t index)
{
    return (name != nullptr && std::strcmp(name, m_name) == 0 && index == m_index) ? this : nullptr;
}

const PatchAddressRec* CPatchPortBase::GetPatchAddress() const { return &kSharedEmptyAddress; }

CPatchPortSrc::CPatchPortSrc(const char* name, uint32_t index, PatchAddressRec primary, uint32_t order,
                             PatchAddressRec patch, PatchPortRepository* repository)
    : CPatchPortBase(name, index, primary, order, patch), m_destinations(repository)
{
}

bool CPatchPortSrc::Connect(CPatchPortBase* port)
{
    if (port == nullptr)
        return false;
    // The list is kept in ascending order of the destinations. BuildCache visits destinations in
    // that order, so a first build mostly appends, and the walk is needed only when the last entry
    // does not sort before the new port. With 2 and 7 in the list, 5 goes in before 7.
    auto* last = m_destinations.empty() ? nullptr : m_destinations.end_node()->prev;
    if (last != nullptr && last->value->GetOrder() >= port->GetOrder()) {
        for (auto* n = m_destinations.first(); n != nullptr; n = m_destinations.next_of(n)) {
            // An equal order also stops here, so connecting the same port twice would list it
            // twice; CPatcher::Connect returns early in that case.
            if (n->value->GetOrder() >= port->GetOrder())
                return m_destinations.insert_before(n, port) != nullptr;
        }
    }
    return m_destinations.push_back(port);
}

bool CPatchPortSrc::Disconnect(CPatchPortBase* port)
{
    for (auto* n = m_destinations.first(); n != nullptr; n = m_destinations.next_of(n)) {
        if (n->value == port) {
            // The walk ends right after the removal, since n must not be used to step on.
            m_destinations.remove(n);
            return true;
        }
    }
    return false;
}

bool CPatchPortSrc::IsConnected(CPatchPortBase* port) const
{
    for (auto* n = m_destinations.first(); n != nullptr; n = m_destinations.next_of(n))
        if (n->value == port)
            return true;
    return false;
}

CPatchPortBase* CPatchPortSrc::GetConnection(uint32_t i) const
{
    // Index 0 is the connected destination with the lowest order. Each call walks from the head of
    // the list.
    if (i >= GetConnectionCount())
        return nullptr;
    auto* n = m_destinations.first();
    while (n != nullptr && i-- > 0)
        n = m_destinations.next_of(n);
    return n ? n->value : nullptr;
}

bool CPatchPortDst::Disconnect(CPatchPortBase* port)
{
    // Only the current source can be detached; any other port leaves the link as it is.
    if (port == nullptr || port != m_source)
        return false;
    m_source = nullptr;
    return true;
}

bool CPatchPortDst::CanConnect(CPatchPortBase* port) const
{
    // A free destination accepts anything, even null. An occupied one accepts a source of equal or
    // higher priority, so with all priorities at their initial 0 no source is refused.
    return m_source == nullptr || (port != nullptr && port->GetPriority() >= m_source->GetPriority());
}

// ---------------------------------------------------------------------------

CPatcher::CCompositePort::CCompositePort(const PatchPortDescRec* entries, uint32_t count, bool sources,
                                         PatchPortRepository* repository)
{
    // A first pass finds the total, because the port array is allocated once at its final size.
    for (uint32_t i = 0; i < count; ++i)
        m_count += entries[i].ports;
    m_ports = new CPatchPortBase*[m_count ? m_count : 1];
    uint32_t order = 0;
    uint32_t runs = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Neighbouring entries with the same name form one run and share a cache record.
        if (i == 0 || std::strcmp(entries[i].name, entries[i - 1].name) != 0)
            ++runs;
        // k restarts with each entry while order runs on through the table: port 0 of SLOT1 IN
        // gets order 56, after the 56 ADIN ports.
        for (uint32_t k = 0; k < entries[i].ports; ++k, ++order) {
            PatchAddressRec primary = PortAddress(entries[i].primary, k);
            PatchAddressRec patch = PortAddress(entries[i].patch, k);
            if (sources)
                m_ports[order] = new CPatchPortSrc(entries[i].name, k, primary, order, patch, repository);
            else
                m_ports[order] = new CPatchPortDst(entries[i].name, k, primary, order, patch);
        }
    }
    m_cache = new CacheRec[runs ? runs : 1];
    uint32_t entry = 0;
    uint32_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Records hold inclusive bounds, so SLOT1 IN becomes 56 to 71. Every entry needs at least
        // one port, or last would fall below first.
        if (i == 0 || std::strcmp(entries[i].name, entries[i - 1].name) != 0)
            m_cache[entry++] = CacheRec {at, at + entries[i].ports - 1, entries[i].name};
        else
            m_cache[entry - 1].last = at + entries[i].ports - 1;
        at += entries[i].ports;
    }
    m_numCacheEntry = runs;
    MEM_ASSERT(entry == m_numCacheEntry);
}

CPatcher::CCompositePort::~CCompositePort()
{
    for (uint32_t i = 0; i < m_count; ++i)
        delete m_ports[i];
    delete[] m_ports;
    delete[] m_cache;
}

CPatchPortBase* CPatcher::CCompositePort::Find(const char* name, uint32_t index) const
{
    if (name == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < m_numCacheEntry; ++i) {
        if (std::strcmp(m_cache[i].name, name) != 0)
            continue;
        // The index counts from the start of the run: SLOT2 IN with index 3 is 72 + 3, order 75.
        // An index past the run ends in null.
        if (m_cache[i].first + index <= m_cache[i].last)
            return m_ports[m_cache[i].first + index];
    }
    return nullptr;
}

CPatcher::CPatcher(const PatchDescRec* description)
{
    // Without a description all pointers stay null; lookups then return null, BuildCache does
    // nothing and writes report kMemNotAvailable.
    if (description == nullptr)
        return;
    // Destinations come first because their count sizes the node repository that the source ports
    // receive. A destination has at most one source, so one node per destination covers all links.
    m_compositeDstPort = new CCompositePort(description->destinations, description->destinationCount, false, nullptr);
    m_repository = new PatchPortRepository(m_compositeDstPort->Count());
    m_compositeSrcPort = new CCompositePort(description->sources, description->sourceCount, true, m_repository);
}

CPatcher::~CPatcher()
{
    delete m_compositeDstPort;
    delete m_compositeSrcPort; // gives the list nodes back before the repository goes
    delete m_repository;
}

bool CPatcher::IsCachedPatchValue(int32_t v, uint32_t e, uint32_t instance)
{
    // For elements 139 to 142 the ADIN numbers 1 to 56 are left out of the links; elements 143 to
    // 146 also leave out the rack numbers 105 to 120. BuildCache treats a refused value like an
    // unpatched one.
    if (e >= 139 && e <= 142 && v >= 1 && v <= 56)
        return false;
    if (e >= 143 && e <= 146 && ((v >= 1 && v <= 56) || (v >= 105 && v <= 120)))
        return false;
    if (e == 149 && (instance > 15 || v > 78))
        return false;
    return true;
}

bool CPatcher::Connect(CPatchPortBase* source, CPatchPortBase* destination)
{
    // The destination must not be null. The old link is undone on both sides before the new one is
    // made, which keeps the total of list entries within the destination count.
    CPatchPortBase* current = destination->GetConnection(0);
    if (current != nullptr) {
        if (current == source)
            return true;
        destination->Disconnect(current);
        current->Disconnect(destination);
    }
    if (source == nullptr)
        return true;
    bool a = source->Connect(destination);
    bool b = destination->Connect(source);
    return a && b;
}

void CPatcher::BuildCache(CElement** elements)
{
    if (m_compositeSrcPort == nullptr || m_compositeDstPort == nullptr || elements == nullptr)
        return;
    // The array is kept by pointer, not copied, so it must stay valid for later writes, and its
    // first entry must not be null.
    m_elements = elements;
    CMixerMemory* model = elements[0]->Model();
    for (uint32_t i = 0; i < m_compositeDstPort->Count(); ++i) {
        CPatchPortBase* d = m_compositeDstPort->Port(i);
        const PatchAddressRec* a = d->GetPatchAddress();
        if (!Complete(*a))
            continue;
        CElement* e = model->Element(a->element);
        if (e == nullptr)
            continue;
        int32_t v = e->GetRawValue(uint32_t(a->instance), uint32_t(a->parameter));
        CPatchPortBase* source = nullptr;
        // Stored value 60 means order 59, which is port 3 of SLOT1 IN. Zero, refused values and
        // numbers past the last source leave source null, and Connect then drops any link from an
        // earlier build.
        if (v > 0 && IsCachedPatchValue(v, a->element, uint32_t(a->instance)))
            source = FindPortByOrder(m_compositeSrcPort, uint32_t(v - 1));
        Connect(source, d);
    }
}

CPatchPortBase* CPatcher::FindSource(const char* name, uint32_t index) const
{
    return m_compositeSrcPort ? m_compositeSrcPort->Find(name, index) : nullptr;
}

CPatchPortBase* CPatcher::FindDestination(const char* name, uint32_t index) const
{
    return m_compositeDstPort ? m_compositeDstPort->Find(name, index) : nullptr;
}

CPatchPortBase* CPatcher::FindPortByOrder(const CCompositePort* composite, uint32_t order)
{
    if (composite == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < composite->Count(); ++i)
        if (composite->Port(i)->GetOrder() == order)
            return composite->Port(i);
    return nullptr;
}

CPatchPortBase* CPatcher::FindPortsOfElement(const CCompositePort* composite, uint32_t element, int32_t* lowest,
                                             int32_t* highest)
{
    CPatchPortBase* first = nullptr;
    // If no port matches, lowest stays 0x7FFFFFFF and highest 0, so lowest above highest means
    // nothing was found.
    int32_t lo = 0x7FFFFFFF, hi = 0;
    if (composite != nullptr) {
        for (uint32_t i = 0; i < composite->Count(); ++i) {
            CPatchPortBase* p = composite->Port(i);
            // This compares the primary address, not the patch address, and the bounds cover
            // parameters only.
            PatchAddressRec a = p->GetAddress();
            if (a.element != element)
                continue;
            if (first == nullptr)
                first = p;
            if (a.parameter < lo)
                lo = a.parameter;
            if (a.parameter > hi)
                hi = a.parameter;
        }
    }
    if (lowest)
        *lowest = lo;
    if (highest)
        *highest = hi;
    return first;
}

int CPatcher::WritePatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName,
                         uint32_t destinationIndex, bool connect, uint32_t mask)
{
    // Both names must resolve, even for clearing, where the source is otherwise unused and 0 is
    // written.
    CPatchPortBase* s = FindSource(sourceName, sourceIndex);
    CPatchPortBase* d = FindDestination(destinationName, destinationIndex);
    if (s == nullptr || d == nullptr || m_elements == nullptr)
        return kMemNotAvailable;
    const PatchAddressRec* a = d->GetPatchAddress();
    if (!Complete(*a))
        return kMemNotAvailable;
    // The check uses the source linked by the last BuildCache, not the value now in the model.
    if (connect && !d->CanConnect(s))
        return kMemOutOfRange;
    CElement* e = m_elements[0]->Model()->Element(a->element);
    if (e == nullptr)
        return kMemNotAvailable;
    return e->SetValueGuarded(uint32_t(a->instance), uint32_t(a->parameter), connect ? int32_t(s->GetOrder() + 1) : 0,
                              mask, kOriginUser);
}

int CPatcher::SetPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName,
                       uint32_t destinationIndex, uint32_t mask)
{
    return WritePatch(sourceName, sourceIndex, destinationName, destinationIndex, true, mask);
}

int CPatcher::ClearPatch(const char* sourceName, uint32_t sourceIndex, const char* destinationName,
                         uint32_t destinationIndex, uint32_t mask)
{
    return WritePatch(sourceName, sourceIndex, destinationName, destinationIndex, false, mask);
}
