/*
 * Holds the console's parameters element by element, one array per parameter with a slot for each
 * channel, and controls how they are read, written and reported. A guarded write clamps the value,
 * runs set-check, access test and related procedure, stores it, may raise the library edit flag,
 * then sets change flags and calls callbacks. Client views, link ranges and the fader-law pointer
 * sit in one reference-counted table shared by a model's elements. Area-0 values can be viewed
 * through another buffer, and single writes then raise neither change flags nor edit marks. The
 * model must have its parameter types ready before an element is built, since the constructor
 * keeps that pointer.
 */
#include "console/model/mem_element.h"

#include <cstring>

#include "console/model/mem_element_index.h"
#include "console/model/mem_library_storage.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_parts.h"

namespace {

constexpr uint32_t kLibraryElement = ElemIdx::kBackupLibrary; // 335
constexpr uint32_t kLibEditFlagParam = 2;
// Stage-box parameters that leave the head-amp library's edit mark alone.
constexpr uint32_t kTallowHostIDParam = 0, kTallowPortValidityParam = 1, kTallowTypeParam = 0;

inline bool IsUnsignedWide(uint8_t typeCode) { return typeCode == kParamU32; }

// The upper half of an unsigned 32-bit range is negative in an int32_t. With a maximum of -1
// (0xFFFFFFFF) the value 5 is below it here, while a signed compare would call 5 too large.
inline bool Below(int32_t a, int32_t b, bool unsignedCompare)
{
    return unsignedCompare ? uint32_t(a) < uint32_t(b) : a < b;
}

// Addresses whose stores do not raise the library edit flag.
bool ExcludedFromEditMark(uint32_t e, uint32_t p)
{
    // Asked only for area-0 elements, so the numbers matter for that area alone. Some elements are
    // left out whole, others just for the listed parameters: in element 127 parameters 0 to 3 do
    // not mark, parameter 4 does.
    switch (e) {
    case 137:
    case 1:
    case 2:
    case 32:
    case 160:
        return true;
    case 126:
        return p == 5 || p == 6;
    case 60:
    case 83:
    case 100:
    case 114:
        return p == 0;
    case 127:
        return p <= 3;
    case 159:
        return p == 1 || p == 2;
    default:
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------

CElementDescParser::CElementDescParser(const void* table) : m_count(0), m_index(nullptr)
{
    // The table is a run of 32-bit words: the record count, then records of varying length placed
    // back to back. The index points into the table itself, so the table has to outlive the
    // parser.
    const uint32_t* words = static_cast<const uint32_t*>(table);
    if (words == nullptr)
        return;
    m_count = words[0];
    m_index = new const ElementDescRec*[m_count ? m_count : 1];
    size_t at = 1;
    for (uint32_t i = 0; i < m_count; ++i) {
        const ElementDescRec* d = reinterpret_cast<const ElementDescRec*>(words + at);
        m_index[i] = d;
        // The next record is found only through the length of this one, so a wrong length shifts
        // all that follow. With lengths 5 and 7 the first three records begin at words 1, 6 and
        // 13.
        at += d->WordCount();
    }
}

// Frees just the index; the records stay with whoever supplied the table.
CElementDescParser::~CElementDescParser() { delete[] m_index; }

const ElementDescRec* CElementDescParser::Get(uint32_t i) const
{
    // Null comes back only for an empty or missing table. An index past the end yields record 0,
    // so a caller cannot detect a bad index by testing for null.
    if (m_count == 0)
        return nullptr;
    return i < m_count ? m_index[i] : m_index[0];
}

// ---------------------------------------------------------------------------

CElement::CElement(const ElementDescRec* descriptor, CMixerMemory* model, uint32_t index)
    : m_index(index), m_desc(descriptor), m_model(model), m_types(model->ParamTypes())
{
    // The shared client table.
    m_clients = model->ClientTable();
    // The first element built for a model creates the client table and hands it to the model.
    // Later elements find it there and only add a reference, which the destructor takes back.
    if (m_clients == nullptr) {
        uint8_t count = model->ClientCount();
        MEM_ASSERT(0 < count);
        m_clients = new CElementClientTable {};
        m_clients->clientCount = count;
        m_clients->clients = new ElementClientRec[count]();
        // An empty range has lowest = 0xFFFFFFFF and highest = 0, so the first element with a
        // linked parameter replaces both ends.
        for (auto& r : m_clients->linkRanges)
            r = LinkClassRange {0xFFFFFFFFu, 0};
        m_clients->refCount = 0;
        m_clients->faderLaw = nullptr;
        m_clients->homeBuffer = model->AreaBase(0x00000000u);
        m_clients->relatedMask = 0xFFFFFFFFu;
        // Clients start on the home buffer with edit marking suppressed. Stores do not raise the
        // library edit flag until that is lifted, as SetModified(false) does.
        for (unsigned i = 0; i < count; ++i) {
            m_clients->clients[i].bufferBase = m_clients->homeBuffer;
            m_clients->clients[i].editMarkSuppressed = 1;
        }
        model->SetClientTable(m_clients);
        ElementClientRec* cur = Client();
        cur->effectDisplayFlag = 0;
        cur->spare = 0;
    }
    ++m_clients->refCount;

    const uint32_t n = m_desc->paramCount;
    const uint32_t inst = m_desc->instances;

    // Storage.
    if (m_desc->HasStorage() && n > 0) {
        // One pointer per parameter. The table stays null for an element without storage or
        // without parameters, which is why the accessors test it before they touch an array.
        m_params = static_cast<uint8_t**>(model->Allocate(n, kMemUnitPointers, 0xA0000000u));
        uint32_t bytes = 0;
        for (uint32_t p = 0; p < n; ++p) {
            const ParamTypeRec& t = m_types[m_desc->ParamType(p)];
            MEM_ASSERT(t.typeCode == kParamBit || t.typeCode == kParamU8 || t.typeCode == kParamS8 ||
                       t.typeCode == kParamU16 || t.typeCode == kParamS16 || t.typeCode == kParamU32 ||
                       t.typeCode == kParamS32);
            void* a = nullptr;
            uint32_t size = 0;
            // Allocate counts in the unit named by its second argument, while size is in bytes: 12
            // channels of a 16-bit type ask for 12 half-words and add 24 to m_valueBytes. Bits are
            // packed eight to a byte, so 12 channels take 2 bytes.
            switch (t.typeCode) {
            case kParamBit:
                size = (inst + 7) / 8;
                a = model->Allocate(size, kMemUnitBytes, Area());
                break;
            case kParamU8:
            case kParamS8:
                size = inst;
                a = model->Allocate(inst, kMemUnitBytes, Area());
                break;
            case kParamU16:
            case kParamS16:
                size = inst * 2;
                a = model->Allocate(inst, kMemUnitHalfWords, Area());
                break;
            default:
                size = inst * 4;
                a = model->Allocate(inst, kMemUnitWords, Area());
                break;
            }
            m_params[p] = static_cast<uint8_t*>(a);
            bytes += size;
        }
        m_valueBytes = static_cast<uint16_t>(bytes);
    }

    // Link classes and initial fill.
    for (uint32_t p = 0; p < n; ++p) {
        const ParamTypeRec& t = m_types[m_desc->ParamType(p)];
        if (t.linkClass != 0) {
            m_hasLinked = 1;
            if (t.linkClass < kLinkClassCount) {
                // Widens the range of the class to take in this element. Elements 40 and 52 of one
                // class leave 40..52; the elements between need not be linked, so the range only
                // bounds a search.
                LinkClassRange& r = m_clients->linkRanges[t.linkClass];
                if (index < r.lowest)
                    r.lowest = index;
                if (index > r.highest)
                    r.highest = index;
            }
        }
        if (m_params == nullptr || t.initialFill == kFillNone)
            continue;
        int32_t v = t.initialFill == kFillMinimum ? t.min : t.initialFill == kFillMaximum ? t.max : t.def;
        // Bits are filled by whole bytes, and the unused high bits of the last byte are then
        // cleared: 12 channels filled with ones give 0xFF, 0x0F.
        if (t.typeCode == kParamBit) {
            uint32_t size = (inst + 7) / 8;
            bool ones = (t.initialFill == kFillMaximum) || (t.initialFill == kFillDefault && t.def != 0) ||
                        (t.initialFill == kFillMinimum && t.min != 0);
            std::memset(m_params[p], ones ? 0xFF : 0x00, size);
            if (ones && (inst & 7) != 0)
                m_params[p][size - 1] = uint8_t((1u << (inst & 7)) - 1);
        } else {
            for (uint32_t c = 0; c < inst; ++c)
                Encode(m_params[p], c, t.typeCode, v);
        }
    }

    // Change flags and recall mask.
    m_groupBytes = static_cast<uint16_t>((inst * m_desc->changeGroups + 7) / 8);
    m_changeBytes = static_cast<uint16_t>((inst * n + 7) / 8);
    if (m_params != nullptr) {
        // Bits 0 to 10 of the descriptor flags choose which change arrays exist; one that is
        // absent stays null and is skipped later. Array 0 keeps a bit per channel and change
        // group, the others a bit per channel and parameter. 12 channels, 2 groups and 5
        // parameters take 3 bytes in array 0 and 8 in the others.
        for (unsigned k = 0; k < 11; ++k) {
            if ((m_desc->flags & (1u << k)) == 0)
                continue;
            uint32_t size = k == 0 ? m_groupBytes : m_changeBytes;
            if (size == 0)
                continue;
            m_changeArrays[k] = static_cast<uint8_t*>(model->Allocate(size, kMemUnitBytes, 0x18000000u));
            if (m_changeArrays[k])
                std::memset(m_changeArrays[k], 0, size);
        }
        // The recall mask exists for area 0 alone. It has the bit layout of the per-parameter
        // change arrays, hence the same byte count.
        if (Area() == 0x00000000u && m_changeBytes > 0) {
            m_recallMask = static_cast<uint8_t*>(model->Allocate(m_changeBytes, kMemUnitBytes, 0x18000000u));
            if (m_recallMask)
                std::memset(m_recallMask, 0, m_changeBytes);
        }
    }
    m_changeSummary = 0;
    m_clients->faderLaw = nullptr;
}

CElement::~CElement()
{
    // The last element frees the shared table, but first withdraws it from the model, so that an
    // element built later makes a new one instead of picking up a freed pointer. Value and flag
    // arrays came from the model's Allocate and are not released here.
    if (m_clients != nullptr && --m_clients->refCount <= 0) {
        if (m_model->ClientTable() == m_clients)
            m_model->SetClientTable(nullptr);
        delete[] m_clients->clients;
        delete m_clients;
    }
}

// ---------------------------------------------------------------------------
// Facts

const ParamTypeRec* CElement::ParamType(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? &m_types[m_desc->ParamType(parameter)] : nullptr;
}

namespace {

// The record of the model's current client (client 0 when there is none or
// the index is past the table). Kept inline: every value access asks for it.
inline ElementClientRec* CurrentClientOf(CMixerMemory* model, CElementClientTable* table)
{
    uint32_t c = model->CurrentClient();
    if (c >= table->clientCount)
        c = 0;
    return &table->clients[c];
}

// The storage of a parameter as the current client sees it: values of area-0
// elements are re-based on the client's buffer, other areas are not.
inline uint8_t* ViewOf(uint8_t* array, uint32_t flags, CMixerMemory* model, CElementClientTable* table)
{
    // A client's buffer has the layout of the home buffer, so shifting the address by the distance
    // between the two finds the same value. With home at 0x1000, an array at 0x1040 and the
    // client's buffer at 0x5000, the result is 0x5040.
    if ((flags & kElementAreaMask) == 0x00000000u)
        array += CurrentClientOf(model, table)->bufferBase - table->homeBuffer;
    return array;
}

} // namespace

ElementClientRec* CElement::Client() const { return CurrentClientOf(m_model, m_clients); }

uint8_t* CElement::GetHomeBuffer() const { return m_clients->homeBuffer; }

// Gives the start of the parameter's array, not the channel's slot: the channel argument is
// ignored and callers add the offset. Storage and parameter number are not tested here, so callers
// must have done that.
uint8_t* CElement::ValueAddress(uint32_t, uint32_t parameter) const
{
    return ViewOf(m_params[parameter], m_desc->flags, m_model, m_clients);
}

// The checked form of ValueAddress. The address belongs to the client that is current during the
// call and to the buffer it views then, so it should not be kept across a change of either.
const uint8_t* CElement::ViewArray(uint32_t parameter) const
{
    if (m_params == nullptr || parameter >= m_desc->paramCount)
        return nullptr;
    return ViewOf(m_params[parameter], m_desc->flags, m_model, m_clients);
}

void CElement::Encode(uint8_t* base, uint32_t i, uint8_t typeCode, int32_t value) const
{
    // Wider values are kept big-endian whatever the host's order: 0x1234 in slot 3 puts 0x12 at
    // byte 6 and 0x34 at byte 7. Bits count from the lowest: slot 10 is mask 0x04 in byte 1. A
    // value too wide for its type loses its upper bits, so range checks have to come first.
    switch (typeCode) {
    case kParamBit:
        if (value != 0)
            base[i >> 3] = uint8_t(base[i >> 3] | (1u << (i & 7)));
        else
            base[i >> 3] = uint8_t(base[i >> 3] & ~(1u << (i & 7)));
        break;
    case kParamU8:
    case kParamS8:
        base[i] = static_cast<uint8_t>(value);
        break;
    case kParamU16:
    case kParamS16:
        WriteBE16(base + 2 * i, static_cast<uint16_t>(value));
        break;
    default:
        WriteBE32(base + 4 * i, static_cast<uint32_t>(value));
        break;
    }
}

// Reads the current client's view with no range check, constraint or default applied; GetValue
// adds those.
int32_t CElement::GetRawValue(uint32_t channel, uint32_t parameter) const
{
    // Out-of-range addresses read 0 instead of reading outside the storage.
    if (m_params == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return 0;
    return DecodeStored(ViewOf(m_params[parameter], m_desc->flags, m_model, m_clients), channel,
                        m_types[m_desc->ParamType(parameter)].typeCode);
}

// Writes the bytes and nothing else: no range check, change flag, event or library edit mark. A
// bad address is dropped without a report.
void CElement::StoreBytes(uint32_t channel, uint32_t parameter, int32_t value)
{
    if (m_params == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return;
    Encode(ValueAddress(channel, parameter), channel, m_types[m_desc->ParamType(parameter)].typeCode, value);
}

int32_t CElement::GetIndParamTypeDefault(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? m_types[m_desc->ParamType(parameter)].def : 0;
}

// Takes the parameter before the channel, the reverse of GetValue and GetIndParamDefault. Both are
// uint32_t, so swapped arguments still compile.
int32_t CElement::GetIndParamMin(uint32_t parameter, uint32_t channel)
{
    if (parameter >= m_desc->paramCount)
        return 0;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    // Handler number 0 means none, and an empty slot falls back to the static minimum. The handler
    // finds that minimum in the record, and its last argument selects the bound: 0 here, 1 in
    // GetIndParamMax.
    if (t.rangeHandler != 0 && t.rangeHandler < kQarnRangeHandlerCount) {
        RangeHandlerFn h = m_model->RangeHandlers() ? m_model->RangeHandlers()[t.rangeHandler] : nullptr;
        if (h != nullptr) {
            ParamAccessRec r {int32_t(m_index), int32_t(channel), int32_t(parameter), t.min};
            return h(GetElements(), &r, 0);
        }
    }
    return t.min;
}

int32_t CElement::GetIndParamMax(uint32_t parameter, uint32_t channel)
{
    if (parameter >= m_desc->paramCount)
        return 0;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    // The two bounds are asked for separately, so a handler can answer with a maximum below the
    // minimum. AllowsNoValue reads that as no value being allowed.
    if (t.rangeHandler != 0 && t.rangeHandler < kQarnRangeHandlerCount) {
        RangeHandlerFn h = m_model->RangeHandlers() ? m_model->RangeHandlers()[t.rangeHandler] : nullptr;
        if (h != nullptr) {
            ParamAccessRec r {int32_t(m_index), int32_t(channel), int32_t(parameter), t.max};
            return h(GetElements(), &r, 1);
        }
    }
    return t.max;
}

// Succeeds only when no handler bounds the parameter, so the answer is the same for all channels
// and a caller may ask once and keep it. On false both outputs are left untouched.
bool CElement::GetIndParamStaticRange(uint32_t parameter, int32_t* min, int32_t* max) const
{
    if (parameter >= m_desc->paramCount)
        return false;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    // The same test as GetIndParamMin/GetIndParamMax: only a handler that exists bounds the value.
    if (HasRangeHandler(parameter))
        return false;
    *min = t.min;
    *max = t.max;
    return true;
}

bool CElement::GetIndParamStaticDefault(uint32_t parameter, int32_t* value) const
{
    // False means that a handler is involved or the parameter is out of range, and *value is
    // untouched. Otherwise the result is what GetIndParamDefault gives for any channel.
    int32_t lo = 0, hi = 0;
    if (!GetIndParamStaticRange(parameter, &lo, &hi))
        return false;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    if (t.defaultHandler != 0 && t.defaultHandler < kQarnDefaultHandlerCount && m_model->DefaultHandlers() != nullptr &&
        m_model->DefaultHandlers()[t.defaultHandler] != nullptr)
        return false;
    // As GetIndParamDefault: the static default clamped into the bounds.
    int32_t v = t.def;
    bool u = IsUnsignedWide(t.typeCode);
    if (Below(v, lo, u))
        v = lo;
    if (Below(hi, v, u))
        v = hi;
    *value = v;
    return true;
}

int32_t CElement::GetIndParamRange(int32_t* min, uint32_t parameter, uint32_t channel)
{
    if (min)
        *min = GetIndParamMin(parameter, channel);
    return GetIndParamMax(parameter, channel);
}

int32_t CElement::GetIndParamDefault(uint32_t channel, uint32_t parameter)
{
    if (parameter >= m_desc->paramCount)
        return 0;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    int32_t v = t.def;
    // The handler's answer, like the static default, is still forced into the current bounds
    // below: 50 with bounds 0..40 becomes 40. Where a handler allows no value at all, the minimum
    // is returned, the one value ClampToRange accepts then.
    if (t.defaultHandler != 0 && t.defaultHandler < kQarnDefaultHandlerCount) {
        DefaultHandlerFn h = m_model->DefaultHandlers() ? m_model->DefaultHandlers()[t.defaultHandler] : nullptr;
        if (h != nullptr)
            v = h(GetElements(), GetLibraries(), m_index, parameter, channel);
    }
    int32_t lo = 0;
    int32_t hi = GetIndParamRange(&lo, parameter, channel);
    if (AllowsNoValue(parameter, lo, hi))
        return lo;
    bool u = IsUnsignedWide(t.typeCode);
    if (Below(v, lo, u))
        v = lo;
    if (Below(hi, v, u))
        v = hi;
    return v;
}

uint8_t CElement::GetIndParamKind(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? m_types[m_desc->ParamType(parameter)].typeCode : 0;
}

// The low seven bits of a type code are the size in bytes; the top bit marks a signed type. Size 0
// stands for packed bits, but an out-of-range parameter gives 0 too.
uint8_t CElement::GetIndParamSize(uint32_t parameter) const { return GetIndParamKind(parameter) & 0x7F; }

uint32_t CElement::GetIndParamByteSize(uint32_t parameter, uint32_t count) const
{
    // Tested here because the size 0 of a bad parameter would pass for a bit type. 12 bit values
    // need 2 bytes, 12 values of a 16-bit type need 24.
    if (parameter >= m_desc->paramCount)
        return 0;
    uint8_t size = GetIndParamSize(parameter);
    return size == 0 ? (count + 7) / 8 : count * size;
}

uint32_t CElement::GetIndParamAllSize(uint32_t parameter) const
{
    return GetIndParamByteSize(parameter, m_desc->instances);
}

uint8_t CElement::GetIndParamLinkClass(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? m_types[m_desc->ParamType(parameter)].linkClass : 0;
}

uint8_t CElement::GetIndParamPairRule(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? m_types[m_desc->ParamType(parameter)].pairRule : 0;
}

uint32_t CElement::GetParamChangeGroup(uint32_t parameter) const
{
    return parameter < m_desc->paramCount ? m_desc->ParamGroup(parameter) : 0;
}

int CElement::GetPairElement(uint32_t parameter, uint32_t* element) const
{
    uint32_t e = 0;
    int rc = 0;
    // Link classes 1 to 4 each have a pair element. Any other class, and the class 0 of an
    // out-of-range parameter, gives kMemNotAvailable with *element set to 0.
    switch (GetIndParamLinkClass(parameter)) {
    case 1:
        e = ElemIdx::kInputPair;
        break;
    case 2:
        e = ElemIdx::kMixPair;
        break;
    case 3:
        e = ElemIdx::kMatrixPair;
        break;
    case 4:
        e = ElemIdx::kStereoPair;
        break;
    default:
        rc = kMemNotAvailable;
        break;
    }
    if (element)
        *element = e;
    return rc;
}

bool CElement::HasRangeHandler(uint32_t parameter) const
{
    if (parameter >= m_desc->paramCount)
        return false;
    // This condition has to stay in step with the handler lookup in GetIndParamMin and
    // GetIndParamMax, or AllowsNoValue would misjudge the bounds they return.
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    return t.rangeHandler != 0 && t.rangeHandler < kQarnRangeHandlerCount && m_model->RangeHandlers() != nullptr &&
           m_model->RangeHandlers()[t.rangeHandler] != nullptr;
}

bool CElement::AllowsNoValue(uint32_t parameter, int32_t lo, int32_t hi) const
{
    // Only a handler says "nothing allowed"; a static maximum of -1 is the
    // whole range of an unsigned 32-bit parameter.
    return hi < lo && HasRangeHandler(parameter);
}

// False means that no value is allowed and *value is not the minimum; SetValue then refuses the
// write. In other cases the value moves to the nearest bound and the write goes on: 15 in a range
// of 0..10 becomes 10.
bool CElement::ClampToRange(uint32_t channel, uint32_t parameter, int32_t* value)
{
    int32_t lo = 0;
    int32_t hi = GetIndParamRange(&lo, parameter, channel);
    if (AllowsNoValue(parameter, lo, hi)) {
        // The parameter holds its minimum until its element's state allows
        // more; any other value is refused.
        return *value == lo;
    }
    bool u = IsUnsignedWide(GetIndParamKind(parameter));
    if (Below(*value, lo, u))
        *value = lo;
    if (Below(hi, *value, u))
        *value = hi;
    return true;
}

int32_t CElement::GetValue(uint32_t channel, uint32_t parameter, bool raw)
{
    if (m_params == nullptr)
        return 0;
    if (parameter >= m_desc->paramCount)
        return 0;
    // A channel past the end reads as the type's static default, not as 0 the way GetRawValue
    // answers.
    if (channel >= m_desc->instances)
        return GetIndParamTypeDefault(parameter);
    int32_t v = GetRawValue(channel, parameter);
    if (raw)
        return v;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    // Without a constraint, a stored value outside the current bounds reads as the default while
    // the storage keeps it. Bounds from a handler can move after a write, so a value that was in
    // range when stored may end up here.
    if (t.constraint == 0 || t.constraint >= kQarnConstraintCount || m_model->Constraints() == nullptr ||
        m_model->Constraints()[t.constraint] == nullptr) {
        if (m_model->IsRangeCheckOff() || m_rangeOverride)
            return v;
        int32_t lo = 0;
        int32_t hi = GetIndParamRange(&lo, parameter, channel);
        bool u = IsUnsignedWide(t.typeCode);
        if (AllowsNoValue(parameter, lo, hi) || Below(v, lo, u) || Below(hi, v, u))
            return GetIndParamDefault(channel, parameter);
        return v;
    }
    // A constraint takes the place of the range test. It returns 0 to have the value in its record
    // used; any other result keeps the stored value.
    ParamAccessRec r {int32_t(m_index), int32_t(channel), int32_t(parameter), v};
    if (m_model->Constraints()[t.constraint](GetElements(), &r) == 0)
        return r.value;
    return v;
}

int32_t CElement::GetClampedValue(uint32_t channel, uint32_t parameter, bool raw)
{
    int32_t v = GetValue(channel, parameter, raw);
    // Repeats the range test, which matters for values that came out of a constraint. An outside
    // value is replaced by the default, not by the nearest bound: 12 in 0..10 with default 5 gives
    // 5. The element's own m_rangeOverride does not switch this test off.
    if (raw || m_model->IsRangeCheckOff() || parameter >= m_desc->paramCount)
        return v;
    int32_t lo = GetIndParamMin(parameter, channel);
    int32_t hi = GetIndParamMax(parameter, channel);
    bool u = IsUnsignedWide(GetIndParamKind(parameter));
    if (AllowsNoValue(parameter, lo, hi) || Below(v, lo, u) || Below(hi, v, u))
        return GetIndParamDefault(channel, parameter);
    return v;
}

// Packs one channel's parameters back to back without padding. A bit takes a whole byte, and 16-
// and 32-bit values keep the big-endian order of the storage. A bit, a 16-bit and an 8-bit
// parameter fill 4 bytes, and a closing zero byte follows, so the buffer needs 5. SetPackedParams
// reads the same layout, without the closing byte.
int CElement::GetPackedParams(uint32_t channel, uint32_t first, uint32_t last, uint8_t* buffer) const
{
    if (m_params == nullptr || buffer == nullptr || channel >= m_desc->instances || first > last ||
        last >= m_desc->paramCount)
        return kMemOutOfRange;
    uint8_t* out = buffer;
    for (uint32_t p = first; p <= last; ++p) {
        uint8_t kind = GetIndParamKind(p);
        const uint8_t* base = ValueAddress(channel, p);
        switch (kind & 0x7F) {
        case 0:
            *out++ = uint8_t((base[channel >> 3] >> (channel & 7)) & 1);
            break;
        case 1:
            *out++ = base[channel];
            break;
        case 2:
            std::memcpy(out, base + 2 * channel, 2);
            out += 2;
            break;
        default:
            std::memcpy(out, base + 4 * channel, 4);
            out += 4;
            break;
        }
    }
    *out = 0;
    return kMemOK;
}

int CElement::GetIndParamArray(uint32_t parameter, uint32_t size, void* destination) const
{
    if (m_params == nullptr || parameter >= m_desc->paramCount || destination == nullptr)
        return kMemOutOfRange;
    uint8_t kind = GetIndParamKind(parameter);
    uint32_t unit = (kind & 0x7F) == 0 ? 1 : (kind & 0x7F);
    // size counts bytes: 12 channels need 12 for a bit or 8-bit type and 24 for a 16-bit type. The
    // values come out in host order, unlike those of CopyParamRaw.
    uint32_t inst = m_desc->instances;
    if (size < inst * unit)
        return kMemBufferTooSmall;
    // The destination is written through uint16_t or uint32_t pointers, so an address not aligned
    // to the unit is refused.
    if ((reinterpret_cast<uintptr_t>(destination) % unit) != 0)
        return kMemNotAvailable;
    const uint8_t* base = ValueAddress(0, parameter);
    for (uint32_t c = 0; c < inst; ++c) {
        int32_t v = DecodeStored(base, c, kind);
        switch (unit) {
        case 1:
            static_cast<uint8_t*>(destination)[c] = uint8_t(v);
            break;
        case 2:
            static_cast<uint16_t*>(destination)[c] = uint16_t(v);
            break;
        default:
            static_cast<uint32_t*>(destination)[c] = uint32_t(v);
            break;
        }
    }
    return kMemOK;
}

int CElement::CopyParamRaw(uint32_t parameter, void* destination, uint32_t size) const
{
    if (m_params == nullptr || parameter >= m_desc->paramCount || destination == nullptr)
        return kMemOutOfRange;
    // Copies the storage form, with bits packed and wider values big-endian. 12 bit values take 2
    // bytes here but 12 in GetIndParamArray.
    uint32_t all = GetIndParamAllSize(parameter);
    if (size < all)
        return kMemBufferTooSmall;
    std::memcpy(destination, ValueAddress(0, parameter), all);
    return kMemOK;
}

int CElement::GetValueLocation(uint32_t channel, uint32_t parameter, uint8_t** address, uint32_t* size,
                               uint32_t* bit) const
{
    if (m_params == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    // The address lies in the current client's view. For a bit parameter *size is 0 and *bit picks
    // the bit: channel 13 is bit 5 of the array's second byte. Any of the output pointers may be
    // null.
    uint8_t unit = GetIndParamSize(parameter);
    uint8_t* base = ValueAddress(channel, parameter);
    if (unit == 0) {
        if (address)
            *address = base + (channel >> 3);
        if (size)
            *size = 0;
        if (bit)
            *bit = channel & 7;
    } else {
        if (address)
            *address = base + unit * channel;
        if (size)
            *size = unit;
        if (bit)
            *bit = 0;
    }
    return kMemOK;
}

int CElement::GetValueOffset(uint32_t channel, uint32_t parameter, uint32_t* offset, uint32_t* size,
                             uint32_t* bit) const
{
    // Only area-0 arrays lie at the same distance from the start of the home buffer and of a
    // client's buffer. The offset is therefore taken from the unshifted array and fits either
    // buffer; other areas are refused.
    if (Area() != 0x00000000u || m_params == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    uint8_t unit = GetIndParamSize(parameter);
    uint8_t* base = m_params[parameter];
    uint32_t byteOff = unit == 0 ? (channel >> 3) : unit * channel;
    if (offset)
        *offset = uint32_t(base + byteOff - m_clients->homeBuffer);
    if (size)
        *size = unit;
    if (bit)
        *bit = unit == 0 ? (channel & 7) : 0;
    return kMemOK;
}

int CElement::GetGroupValues(uint32_t group, uint32_t channel, uint32_t* firstParameter, int32_t* buffer) const
{
    if (buffer == nullptr)
        return kMemOutOfRange;
    if (group >= m_desc->changeGroups || channel >= m_desc->instances) {
        buffer[0] = 0;
        if (firstParameter)
            *firstParameter = 0;
        return kMemOutOfRange;
    }
    // buffer[0] takes the count and the values follow, so the buffer needs MaxGroupSize() + 1
    // entries. Members of a group need not be neighbours: with the groups 0, 1, 0 a request for
    // group 0 returns parameters 0 and 2, and *firstParameter is 0.
    int32_t count = 0;
    bool first = true;
    for (uint32_t p = 0; p < m_desc->paramCount; ++p) {
        if (m_desc->ParamGroup(p) != group)
            continue;
        if (first && firstParameter)
            *firstParameter = p;
        first = false;
        buffer[1 + count++] = GetRawValue(channel, p);
    }
    buffer[0] = count;
    return kMemOK;
}

uint32_t CElement::MaxGroupSize() const
{
    uint32_t best = 0;
    for (uint32_t g = 0; g < m_desc->changeGroups; ++g) {
        uint32_t n = 0;
        for (uint32_t p = 0; p < m_desc->paramCount; ++p)
            if (m_desc->ParamGroup(p) == g)
                ++n;
        if (n > best)
            best = n;
    }
    return best;
}

// ---------------------------------------------------------------------------
// Writes

int16_t CElement::SetValueGuarded(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, int origin)
{
    if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    ElementClientRec* client = Client();
    // The guard makes SetValue raise change flags; without it the value is stored and no flag goes
    // up. If a handler makes a nested guarded write, that inner call finds the guard set and
    // leaves it, otherwise the outer write would lose its flags.
    uint8_t was = client->inSetGuard;
    client->inSetGuard = 1;
    int16_t rc = SetValue(channel, parameter, value, mask, origin);
    if (was == 0)
        Client()->inSetGuard = 0;
    return rc;
}

bool CElement::AccessRefused(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, int origin)
{
    // True means refuse. Only paste and user writes are tested. The test is also passed over
    // without an access table, with range checking off, and for a muted client that is not
    // recalling.
    if (origin != kOriginPaste && origin != kOriginUser)
        return false;
    CUserLevelAccessTable* table = m_model->UserLevelAccessTable();
    if (table == nullptr || m_model->IsRangeCheckOff())
        return false;
    const ElementClientRec* c = Client();
    if (c->notifyMuted && !c->recalling)
        return false;
    CElement* levelElement = m_model->Element(ElemIdx::kUK_UserLevel);
    if (levelElement == nullptr)
        return false;
    // The level is the raw value at channel 0, parameter 0 of the user-level element. Outside 1..3
    // nothing is refused.
    int32_t level = levelElement->GetRawValue(0, 0);
    if (level < 1 || level > 3)
        return false;
    ElementAddressRec address {uint16_t(element), int16_t(parameter), 0};
    return !ModelLogic().isAllowed(table, level, 2, address, channel, value);
}

int16_t CElement::SetValue(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, int origin)
{
    // The override switches off clamping alone; the address is tested in both branches.
    if (!m_rangeOverride) {
        if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
            return kMemOutOfRange;
        if (!ClampToRange(channel, parameter, &value))
            return kMemOutOfRange;
    } else if (channel >= m_desc->instances || parameter >= m_desc->paramCount) {
        return kMemOutOfRange;
    }
    // The compare follows the clamping: with 10 stored and a maximum of 10, a request for 15 ends
    // here as kMemSameParam, before set-check, access test and procedure.
    int32_t old = GetRawValue(channel, parameter);
    if (value == old)
        return kMemSameParam;
    // Set-check and related procedure get this record by pointer and can rewrite it. From the
    // access test on, the code therefore goes by rec and no longer by the arguments.
    ParamAccessRec rec {int32_t(m_index), int32_t(channel), int32_t(parameter), value};
    ElementClientRec* client = Client();
    // Set-check.
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    if (client->proceduresEnabled && t.setCheck != 0 && t.setCheck < kQarnSetCheckCount && m_model->SetChecks() &&
        m_model->SetChecks()[t.setCheck] != nullptr) {
        int rc = m_model->SetChecks()[t.setCheck](GetElements(), &rec, mask);
        // A denial is also reported through the callbacks. kMemDropSilently ends the write as a
        // success although nothing was stored, and any other non-zero code goes back to the
        // caller.
        if (rc == kMemAccessDenied) {
            NotifyAccessDenied(origin);
            return kMemAccessDenied;
        }
        if (rc == kMemDropSilently)
            return kMemOK;
        if (rc != 0)
            return static_cast<int16_t>(rc);
    }
    // Access rights.
    if (AccessRefused(uint32_t(rec.element), uint32_t(rec.channel), uint32_t(rec.parameter), rec.value, origin)) {
        NotifyAccessDenied(2);
        return kMemAccessDenied;
    }
    // Related procedure of the element the record names now.
    CElement* target = m_model->Element(uint32_t(rec.element));
    if (target == nullptr)
        return kMemOutOfRange;
    // The procedure number comes from the element that rec names, which need not be this one after
    // the set-check.
    uint32_t proc = target->m_desc->relatedProc;
    if (proc >= 1 && proc <= 131 && client->proceduresEnabled && m_model->RelatedProcs() &&
        m_model->RelatedProcs()[proc] != nullptr) {
        // A result of 0 means there is nothing left to store. Otherwise the target is looked up
        // again, because the procedure can have pointed rec at another element.
        if (m_model->RelatedProcs()[proc](GetElements(), &rec, mask & m_clients->relatedMask) == 0)
            return kMemSameParam;
        target = m_model->Element(uint32_t(rec.element));
        if (target == nullptr)
            return kMemOutOfRange;
    }
    // StoreRaw tests the address once more, as rec may have moved. It does not compare, so the
    // value is written even if the procedure turned it into the one already stored.
    int rc = target->StoreRaw(uint32_t(rec.channel), uint32_t(rec.parameter), rec.value, mask);
    if (rc != 0)
        return static_cast<int16_t>(rc);
    // Flags go up after the store, so a callback that reads the parameter finds the new value.
    // They are raised on the target, and only while the guard set by SetValueGuarded is up.
    if (Client()->inSetGuard)
        target->MarkChanged(uint32_t(rec.channel), uint32_t(rec.parameter), mask);
    return kMemOK;
}

int CElement::StoreValue(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, bool compare)
{
    // Common end of the single writes: no range check, set-check or procedure, just store, edit
    // mark and event. Change flags are not touched here, so a caller that wants them calls
    // MarkChanged on a result of 0.
    if (m_params == nullptr)
        return kMemNotAvailable;
    if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    uint8_t kind = m_types[m_desc->ParamType(parameter)].typeCode;
    uint8_t* base = ValueAddress(channel, parameter);
    if (compare) {
        int32_t stored = DecodeStored(base, channel, kind);
        // The request is cut to the stored type before the compare. For an unsigned 8-bit
        // parameter 300 becomes 44, the byte Encode would write, so a stored 44 counts as the
        // same; comparing with 300 itself would report a change on each call.
        int32_t wanted = value;
        switch (kind) {
        case kParamBit:
            wanted = value != 0 ? 1 : 0;
            break;
        case kParamU8:
            wanted = uint8_t(value);
            break;
        case kParamS8:
            wanted = int8_t(value);
            break;
        case kParamU16:
            wanted = uint16_t(value);
            break;
        case kParamS16:
            wanted = int16_t(value);
            break;
        default:
            break;
        }
        if (stored == wanted)
            return kMemSameParam;
    }
    Encode(base, channel, kind, value);
    if (!m_model->IsRangeCheckOff())
        LibraryEditMarking(channel, parameter, mask);
    // The event carries the value decoded from storage, after any cut to the width of the type.
    if (m_model->NotificationsEnabled() && !Client()->notifyMuted)
        SendEvent(kEventValueStored, uint32_t(DecodeStored(base, channel, kind)), parameter, channel, mask);
    return kMemOK;
}

int CElement::StoreRaw(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask)
{
    return StoreValue(channel, parameter, value, mask, false);
}

int CElement::StoreIfChanged(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask)
{
    return StoreValue(channel, parameter, value, mask, true);
}

void CElement::LibraryEditMarking(uint32_t channel, uint32_t parameter, uint32_t mask)
{
    // The element's area selects the library whose edit flag, parameter 2 of the library element,
    // is set. Nothing happens while the client suppresses marking or views another buffer: a write
    // into a library entry is not an edit of the home values.
    ElementClientRec* client = Client();
    if (client->editMarkSuppressed)
        return;
    if (!KeepsArrays() || client->bufferBase != m_clients->homeBuffer)
        return;
    uint32_t instance;
    switch (Area()) {
    case 0x00000000u:
        if (ExcludedFromEditMark(m_index, parameter))
            return;
        instance = kLibraryScene;
        break;
    case 0x10000000u:
        instance = kLibraryInputPatch;
        break;
    case 0x20000000u:
        instance = kLibraryOutputPatch;
        break;
    case 0x30000000u:
        if (m_index == ElemIdx::kTallowHost && parameter == kTallowHostIDParam)
            return;
        // For channels 0 to 7 these two parameters do count as an edit; only the higher channels
        // are left out.
        if (channel > 7 && ((m_index == ElemIdx::kTallow && parameter == kTallowTypeParam) ||
                            (m_index == ElemIdx::kTallowSetup && parameter == kTallowPortValidityParam)))
            return;
        instance = kLibraryHeadAmp;
        break;
    default:
        return;
    }
    CElement* lib = m_model->Element(kLibraryElement);
    // Storing the flag below leads back into this method for the library element, and lib == this
    // keeps that from going round again.
    if (lib == nullptr || lib == this)
        return;
    // A change that the console made (no console bit in its mask) does not send the
    // derived edit flag back to the console either.
    const uint32_t markMask = (mask & kMaskConsole) ? kMaskAll : kMaskAllButConsole;
    // The result is 0 only when the flag was not yet 1, so a run of edits raises its change flags
    // once until something clears it.
    if (lib->StoreIfChanged(instance, kLibEditFlagParam, 1, markMask) == 0)
        lib->MarkChanged(instance, kLibEditFlagParam, markMask);
}

int CElement::SetValueAndMark(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask)
{
    int rc = SetValueGuarded(channel, parameter, value, mask, kOriginUser);
    // An unchanged value is flagged as well, so it is reported again; SetValueGuarded alone would
    // leave it unflagged. Refused writes return another code and get no flag here.
    if (rc == kMemSameParam)
        MarkChanged(channel, parameter, mask);
    return rc;
}

int CElement::SetValueByIndex(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask)
{
    CElement* e = m_model->Element(element);
    if (e == nullptr || channel >= e->m_desc->instances || parameter >= e->m_desc->paramCount)
        return kMemOutOfRange;
    // Goes straight to storage, past clamping, set-check, access test and related procedure, so
    // the value must already be in range. An unchanged value raises no flag.
    int rc = e->StoreIfChanged(channel, parameter, value, mask);
    if (rc == 0)
        e->MarkChanged(channel, parameter, mask);
    return rc;
}

int CElement::StepValue(uint32_t channel, uint32_t parameter, int32_t step, uint32_t mask)
{
    if (step == 0)
        return kMemSameParam;
    if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    const ParamTypeRec& t = m_types[m_desc->ParamType(parameter)];
    // The band gains of the equalizers snap to whole steps: one guarded write per step.
    if (t.setCheck == 19 || t.setCheck == 22) {
        int32_t n = step < 0 ? -step : step;
        int32_t dir = step < 0 ? -1 : 1;
        int rc = 0;
        // The value is read afresh in each round, since set-check or procedure may have changed
        // what was stored. A step of -3 makes up to three writes of -1, and the first non-zero
        // result, such as kMemSameParam at a bound, ends the run.
        for (int32_t i = 0; i < n; ++i) {
            rc = SetValueGuarded(channel, parameter, GetRawValue(channel, parameter) + dir, mask, kOriginUser);
            if (rc != 0)
                break;
        }
        return rc;
    }
    // Starts from the raw value and leaves the clamping to SetValue: 8 plus a step of 5 with a
    // maximum of 10 stores 10.
    return SetValueGuarded(channel, parameter, GetRawValue(channel, parameter) + step, mask, kOriginUser);
}

int CElement::SetValueList(const int32_t* list, uint32_t mask)
{
    if (list == nullptr)
        return kMemOutOfRange;
    // list[0] is the record count; each record is element, channel, parameter, value. Two records
    // make a list of 9 words.
    int32_t count = list[0];
    int first = 0;
    int32_t done = 0;
    for (; done < count; ++done) {
        const int32_t* r = list + 1 + 4 * done;
        int rc = SetValueByIndex(uint32_t(r[0]), uint32_t(r[1]), uint32_t(r[2]), r[3], mask);
        if (rc != 0 && rc != kMemSameParam) {
            first = rc;
            break;
        }
    }
    // Related procedures run in a second pass, so each starts with the listed values already in
    // place. After a failed record the earlier writes stay and their procedures still run; the
    // code of the failure is what the caller gets.
    for (int32_t i = 0; i < done; ++i) {
        const int32_t* r = list + 1 + 4 * i;
        CElement* e = m_model->Element(uint32_t(r[0]));
        if (e != nullptr)
            e->RunRelatedProc(uint32_t(r[1]), uint32_t(r[2]), e->GetRawValue(uint32_t(r[1]), uint32_t(r[2])), 1, mask);
    }
    return first;
}

int CElement::SetValuesForChannels(uint32_t parameter, const int32_t* first, const int32_t* end, uint32_t mask)
{
    if (parameter >= m_desc->paramCount || first == nullptr)
        return kMemOutOfRange;
    // The range holds pairs of value, then channel, so its length must be even. The channels are
    // tested before the first write, so a bad one leaves the storage unchanged.
    if (end < first || ((end - first) & 1) != 0)
        return kMemOutOfRange;
    for (const int32_t* r = first; r < end; r += 2)
        if (uint32_t(r[1]) >= m_desc->instances)
            return kMemOutOfRange;
    // Once the arguments are accepted, the result is the number of channels that changed, not a
    // status code.
    int changes = 0;
    bool fader = m_index == ElemIdx::kInputFader || m_index == ElemIdx::kMixFader || m_index == ElemIdx::kMatrixFader;
    for (const int32_t* r = first; r < end; r += 2) {
        int rc = StoreIfChanged(uint32_t(r[1]), parameter, r[0], mask);
        if (rc == 0) {
            MarkChanged(uint32_t(r[1]), parameter, mask);
            ++changes;
        } else if (fader && rc == kMemSameParam) {
            // An unchanged fader is still flagged, but in array 0 only (mask bit 0), and it is not
            // counted as a change.
            MarkChanged(uint32_t(r[1]), parameter, mask & 1u);
        }
    }
    return changes;
}

int CElement::SetPackedParams(uint32_t channel, uint32_t first, uint32_t last, const uint8_t* bytes, uint32_t mask,
                              int origin)
{
    if (m_params == nullptr || bytes == nullptr || channel >= m_desc->instances || first > last ||
        last >= m_desc->paramCount)
        return kMemOutOfRange;
    // Access tests and set-checks for the whole range come before the first store, so a refusal
    // does not leave the block half written. Both are given 0 as the value, because the bytes have
    // not been decoded yet.
    for (uint32_t p = first; p <= last; ++p)
        if (AccessRefused(m_index, channel, p, 0, origin)) {
            NotifyAccessDenied(2);
            return kMemAccessDenied;
        }
    if (Client()->proceduresEnabled && m_model->SetChecks()) {
        for (uint32_t p = first; p <= last; ++p) {
            const ParamTypeRec& t = m_types[m_desc->ParamType(p)];
            if (t.setCheck == 0 || t.setCheck >= kQarnSetCheckCount || m_model->SetChecks()[t.setCheck] == nullptr)
                continue;
            ParamAccessRec r {int32_t(m_index), int32_t(channel), int32_t(p), 0};
            int rc = m_model->SetChecks()[t.setCheck](GetElements(), &r, mask);
            if (rc != 0)
                return rc;
        }
    }
    const uint8_t* in = bytes;
    for (uint32_t p = first; p <= last; ++p) {
        uint8_t kind = GetIndParamKind(p);
        uint8_t* base = ValueAddress(channel, p);
        bool changed = false;
        switch (kind & 0x7F) {
        case 0: {
            int32_t now = (base[channel >> 3] >> (channel & 7)) & 1;
            // Any non-zero byte counts as a set bit, so 0x80 and 0x01 store the same.
            int32_t v = in[0] != 0 ? 1 : 0;
            if (now != v) {
                Encode(base, channel, kind, v);
                changed = true;
            }
            in += 1;
            break;
        }
        case 1:
            if (base[channel] != in[0]) {
                base[channel] = in[0];
                changed = true;
            }
            in += 1;
            break;
        case 2:
            // The packed form and the storage share the big-endian order, so the bytes are
            // compared and copied without decoding.
            if (std::memcmp(base + 2 * channel, in, 2) != 0) {
                std::memcpy(base + 2 * channel, in, 2);
                changed = true;
            }
            in += 2;
            break;
        default:
            if (std::memcmp(base + 4 * channel, in, 4) != 0) {
                std::memcpy(base + 4 * channel, in, 4);
                changed = true;
            }
            in += 4;
            break;
        }
        // An unchanged parameter raises no event, flag or edit mark, so sending the same block
        // again reports nothing.
        if (!changed)
            continue;
        if (m_model->NotificationsEnabled() && !Client()->notifyMuted)
            SendEvent(kEventValueStored, uint32_t(GetRawValue(channel, p)), p, channel, mask);
        MarkChanged(channel, p, mask);
        if (!m_model->IsRangeCheckOff())
            LibraryEditMarking(channel, p, mask);
    }
    return kMemOK;
}

int CElement::SetIndParamArray(uint32_t parameter, uint32_t size, const void* source, uint32_t mask)
{
    if (m_params == nullptr || parameter >= m_desc->paramCount || source == nullptr)
        return kMemOutOfRange;
    uint8_t kind = GetIndParamKind(parameter);
    uint32_t unit = (kind & 0x7F) == 0 ? 1 : (kind & 0x7F);
    uint32_t inst = m_desc->instances;
    if (size < inst * unit)
        return kMemBufferTooSmall;
    // The source holds host-order values of the type's width, the form GetIndParamArray writes,
    // and is read through typed pointers, hence the alignment test.
    if ((reinterpret_cast<uintptr_t>(source) % unit) != 0)
        return kMemNotAvailable;
    for (uint32_t c = 0; c < inst; ++c) {
        int32_t v;
        switch (unit) {
        case 1:
            // Signed types need sign extension: the byte 0xFF becomes -1, while an unsigned type
            // gives 255.
            v = (kind & 0x80) ? int8_t(static_cast<const uint8_t*>(source)[c]) : static_cast<const uint8_t*>(source)[c];
            break;
        case 2:
            v = (kind & 0x80) ? int16_t(static_cast<const uint16_t*>(source)[c])
                              : static_cast<const uint16_t*>(source)[c];
            break;
        default:
            v = int32_t(static_cast<const uint32_t*>(source)[c]);
            break;
        }
        // Channels are written one by one, so only those that differ from the storage raise flags
        // and events.
        SetValueByIndex(m_index, c, parameter, v, mask);
    }
    return kMemOK;
}

int CElement::CopyParamArray(CElement* source, uint32_t sourceParameter, CElement* destination,
                             uint32_t destinationParameter)
{
    if (source == nullptr || destination == nullptr || !source->HasStorage() || !destination->HasStorage() ||
        sourceParameter >= source->ParamCount() || destinationParameter >= destination->ParamCount())
        return kMemNotAvailable;
    // Equal type and channel count make both arrays the same size and form, so the bytes can be
    // copied as they are. Both addresses follow the current client's view, and the copy raises no
    // flag, event or edit mark.
    if (source->GetIndParamKind(sourceParameter) != destination->GetIndParamKind(destinationParameter) ||
        source->Instances() != destination->Instances())
        return kMemNotAvailable;
    std::memcpy(destination->ValueAddress(0, destinationParameter), source->ValueAddress(0, sourceParameter),
                source->GetIndParamAllSize(sourceParameter));
    return kMemOK;
}

void CElement::FillTypeDefaults()
{
    if (m_params == nullptr)
        return;
    for (uint32_t p = 0; p < m_desc->paramCount; ++p) {
        const ParamTypeRec& t = m_types[m_desc->ParamType(p)];
        // Writes the static defaults without handlers or clamping, into the current client's view,
        // and reports nothing. GetIndParamDefault may give another value for the same parameter.
        uint8_t* base = ValueAddress(0, p);
        if (t.typeCode == kParamBit) {
            uint32_t size = (m_desc->instances + 7) / 8;
            std::memset(base, t.def != 0 ? 0xFF : 0, size);
        } else {
            for (uint32_t c = 0; c < m_desc->instances; ++c)
                Encode(base, c, t.typeCode, t.def);
        }
    }
}

// ---------------------------------------------------------------------------
// Change flags

void CElement::SendEvent(uint32_t event, uint32_t value, uint32_t parameter, uint32_t channel, uint32_t mask)
{
    if (!m_model->NotificationsEnabled() || Client()->notifyMuted)
        return;
    // The record lives on the stack, so a callback has to copy what it wants to keep after it
    // returns.
    MemAPINotifyRec r {event, m_model, value, m_index, parameter, channel, 0, 0, 0};
    NotifyCallbackList(m_model->CallbackList(event), mask, &r);
}

void CElement::MarkChanged(uint32_t channel, uint32_t parameter, uint32_t mask)
{
    // Change flags describe the home buffer only. A client that writes into another buffer, such
    // as a library entry, raises none.
    if (!KeepsArrays() || Client()->bufferBase != m_clients->homeBuffer)
        return;
    if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return;
    if ((mask & 1u) && m_changeArrays[0]) {
        // Parameters of one change group share a bit per channel. Channel 2, 3 groups and group 1
        // give bit 7, which is 0x80 in byte 0.
        uint32_t bit = channel * m_desc->changeGroups + m_desc->ParamGroup(parameter);
        m_changeArrays[0][bit >> 3] = uint8_t(m_changeArrays[0][bit >> 3] | (1u << (bit & 7)));
        m_changeSummary |= 1u;
    }
    // The remaining arrays have a bit for each parameter: channel 2, 5 parameters and parameter 3
    // give bit 13, which is 0x20 in byte 1. m_changeSummary tells which arrays hold any bit and
    // has to be updated along with them.
    uint32_t bit = channel * m_desc->paramCount + parameter;
    for (unsigned k = 1; k < 11; ++k) {
        if (!(mask & (1u << k)) || m_changeArrays[k] == nullptr)
            continue;
        m_changeArrays[k][bit >> 3] = uint8_t(m_changeArrays[k][bit >> 3] | (1u << (bit & 7)));
        m_changeSummary |= 1u << k;
    }
    // With events off or the client muted no callback tells of the new flags, so the model is
    // informed through ChangesRaisedSilently instead.
    if (m_model->NotificationsEnabled() && !Client()->notifyMuted)
        SendEvent(kEventChangeFlags, m_desc->flags & mask & kElementChangeArrayMask, parameter, channel, mask);
    else
        m_model->ChangesRaisedSilently();
}

int CElement::SetChanged(uint32_t channel, uint32_t parameter, uint32_t mask)
{
    if (!KeepsArrays())
        return 0;
    if (mask == 0)
        return kMemOutOfRange;
    if (channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    // An element that keeps none of the arrays named in mask answers 0, as after a success; only
    // an empty mask or a bad address is an error.
    if ((m_desc->flags & mask & kElementChangeArrayMask) == 0)
        return 0;
    MarkChanged(channel, parameter, mask);
    return 0;
}

bool CElement::IsChanged(uint32_t channel, uint32_t parameter, uint32_t mask, bool clear)
{
    if (!KeepsArrays() || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return false;
    bool any = false;
    auto test = [&](unsigned k, uint32_t bit, uint32_t bytes) {
        uint8_t* a = m_changeArrays[k];
        if (a == nullptr || !(mask & (1u << k)))
            return;
        if (a[bit >> 3] & (1u << (bit & 7))) {
            any = true;
            if (clear) {
                a[bit >> 3] = uint8_t(a[bit >> 3] & ~(1u << (bit & 7)));
                // The summary bit may go only when no other bit is left in the array, so the whole
                // array is scanned after each cleared bit.
                bool empty = true;
                for (uint32_t i = 0; i < bytes && empty; ++i)
                    empty = a[i] == 0;
                if (empty)
                    m_changeSummary &= ~(1u << k);
            }
        }
    };
    // In array 0 the bit stands for a change group, so clearing it for one parameter clears it for
    // the rest of its group in that channel.
    test(0, channel * m_desc->changeGroups + m_desc->ParamGroup(parameter), m_groupBytes);
    for (unsigned k = 1; k < 11; ++k)
        test(k, channel * m_desc->paramCount + parameter, m_changeBytes);
    return any;
}

int CElement::ClearChanged(uint32_t channel, uint32_t parameter, uint32_t mask)
{
    if (!KeepsArrays())
        return 0;
    if (mask == 0 || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return kMemOutOfRange;
    IsChanged(channel, parameter, mask, true);
    return 0;
}

void CElement::ClearAllChanges(uint32_t mask)
{
    for (unsigned k = 0; k < 11; ++k) {
        if (!(mask & (1u << k)) || m_changeArrays[k] == nullptr)
            continue;
        // The whole array is zeroed, so the summary bit can go without the scan that IsChanged
        // needs.
        std::memset(m_changeArrays[k], 0, k == 0 ? m_groupBytes : m_changeBytes);
        m_changeSummary &= ~(1u << k);
    }
}

int CElement::MarkAllChanged(uint32_t mask)
{
    if (!KeepsArrays())
        return 0;
    if (mask == 0)
        return kMemOutOfRange;
    for (unsigned k = 0; k < 11; ++k) {
        if (!(mask & (1u << k)) || m_changeArrays[k] == nullptr)
            continue;
        uint32_t bits = k == 0 ? m_desc->instances * m_desc->changeGroups : m_desc->instances * m_desc->paramCount;
        uint32_t bytes = (bits + 7) / 8;
        if (bytes == 0)
            continue;
        // Unused bits in the last byte must stay clear. IsChanged takes any non-zero byte as a
        // remaining change and would never drop the summary bit. 60 bits fill 8 bytes, the last of
        // them 0x0F.
        std::memset(m_changeArrays[k], 0xFF, bytes);
        if (bits & 7)
            m_changeArrays[k][bytes - 1] = uint8_t((1u << (bits & 7)) - 1);
        m_changeSummary |= 1u << k;
    }
    m_model->ChangesRaisedSilently(); // no change-flag event for a whole element
    return 0;
}

bool CElement::GetRecallMask(uint32_t channel, uint32_t parameter) const
{
    // An element without a recall mask, as outside area 0, reads as false.
    if (m_recallMask == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return false;
    uint32_t bit = channel * m_desc->paramCount + parameter;
    return (m_recallMask[bit >> 3] >> (bit & 7)) & 1;
}

void CElement::SetRecallMask(uint32_t channel, uint32_t parameter, bool on)
{
    if (m_recallMask == nullptr || channel >= m_desc->instances || parameter >= m_desc->paramCount)
        return;
    uint32_t bit = channel * m_desc->paramCount + parameter;
    if (on)
        m_recallMask[bit >> 3] = uint8_t(m_recallMask[bit >> 3] | (1u << (bit & 7)));
    else
        m_recallMask[bit >> 3] = uint8_t(m_recallMask[bit >> 3] & ~(1u << (bit & 7)));
}

void CElement::SetAllRecallMask(uint8_t value)
{
    // value is a byte pattern, not a switch: 0xFF turns on each bit, while 1 would turn on only
    // the lowest bit of each byte.
    if (m_recallMask != nullptr)
        std::memset(m_recallMask, value, m_changeBytes);
}

// ---------------------------------------------------------------------------
// Client state

void CElement::SetClientBuffer(uint8_t* buffer, bool allClients)
{
    // The buffer must have the layout of the home buffer, because ViewOf only shifts addresses.
    // The client table is shared, so a call on one element moves the view for the model's other
    // elements too.
    if (allClients) {
        for (unsigned i = 0; i < m_clients->clientCount; ++i)
            m_clients->clients[i].bufferBase = buffer;
    } else {
        Client()->bufferBase = buffer;
    }
}

void CElement::SetProceduresEnabled(bool on, bool allClients)
{
    // Decides whether SetValue runs set-checks and related procedures, and whether SetPackedParams
    // runs set-checks. RunRelatedProc does not look at it. The setting applies to all elements
    // that share the table.
    if (allClients) {
        for (unsigned i = 0; i < m_clients->clientCount; ++i)
            m_clients->clients[i].proceduresEnabled = on ? 1 : 0;
    } else {
        Client()->proceduresEnabled = on ? 1 : 0;
    }
    if (m_model->NotificationsEnabled() && !Client()->notifyMuted) {
        MemAPINotifyRec r {kEventProceduresEnabled, m_model, on ? 1u : 0u, m_index, 0, 0, 0, 0, 0};
        NotifyCallbackList(m_model->CallbackList(kEventProceduresEnabled), kMaskAll, &r);
    }
}

void CElement::SetModified(bool on, bool allClients)
{
    // on = true suppresses the library edit mark; on = false lets stores raise it.
    if (allClients) {
        for (unsigned i = 0; i < m_clients->clientCount; ++i)
            m_clients->clients[i].editMarkSuppressed = on ? 1 : 0;
    } else {
        Client()->editMarkSuppressed = on ? 1 : 0;
    }
}

// Only the pointer is kept, in the shared table, so the law table must stay valid while in use.
// The constructor sets the pointer to null, so it has to be set after the elements are built.
void CElement::SetFaderLawTable(const uint16_t* table) { m_clients->faderLaw = table; }
const uint16_t* CElement::GetFaderLawTable() const { return m_clients->faderLaw; }

namespace {
// The bytes of an entry's header (title, version, attribute, extra), one library's share of them.
uint32_t EntryHeaderBytes(CMixerMemory* model)
{
    CElement* title = model->Element(ElemIdx::kBackupLibraryTitle);
    uint32_t header = 0;
    if (title != nullptr && title->Instances() > 0) {
        // Relies on the header elements being numbered in a row from title to extra. Each is
        // divided by the number of title instances: 64 bytes over 4 instances add 16.
        for (uint32_t e = ElemIdx::kBackupLibraryTitle; e <= ElemIdx::kBackupLibraryExtra; ++e) {
            CElement* h = model->Element(e);
            if (h != nullptr)
                header += h->GetDataSize() / title->Instances();
        }
    }
    return header;
}
} // namespace

int CElement::SelectLibraryEntry(uint32_t entry)
{
    CLibraryStorage* scenes = m_model->LibraryStorage(kLibraryScene);
    if (scenes == nullptr)
        return kMemNotAvailable;
    uint8_t* address = nullptr;
    int rc = scenes->EntryAddress(entry, &address);
    // A success code with a null address is turned into kMemNotAvailable, so the view is never
    // moved to null.
    if (rc != 0 || address == nullptr)
        return rc != 0 ? rc : kMemNotAvailable;
    // The area-0 values follow the header in home-buffer layout, so the base is set past the
    // header. From here on this client's reads and writes of area-0 elements go to the entry,
    // until SetClientBuffer or another selection moves the view.
    Client()->bufferBase = address + EntryHeaderBytes(m_model);
    return 0;
}

uint8_t* CElement::SelectedEntryBlock() const
{
    // Takes back the header offset that SelectLibraryEntry added, so the result is an entry's
    // start only if the view was set that way. Null means the client views the home buffer.
    if (ViewsHomeBuffer())
        return nullptr;
    return Client()->bufferBase - EntryHeaderBytes(m_model);
}

void CElement::NotifyChangedAt(uint32_t channel, uint32_t parameter, uint32_t mask)
{
    if (!KeepsArrays() || Client()->bufferBase != m_clients->homeBuffer)
        return;
    if (!m_model->NotificationsEnabled() || Client()->notifyMuted)
        return;
    // Sends kEventChangeNotice and leaves the change arrays alone, where MarkChanged sets bits and
    // sends kEventChangeFlags.
    SendEvent(kEventChangeNotice, m_desc->flags & mask & kElementChangeArrayMask, parameter, channel, mask);
}

bool CElement::NotificationsEnabled() const { return m_model->NotificationsEnabled(); }
void CElement::SetNotificationsEnabled(bool on) { m_model->SetNotificationsEnabled(on); }
bool CElement::IsRangeCheckOff() const { return m_model->IsRangeCheckOff(); }
CLibraryStorage** CElement::GetLibraries() const { return m_model->Libraries(); }
CCollectionBase** CElement::GetCollections() const { return m_model->Collections(); }
CElement** CElement::GetElements() const { return m_model->Elements(); }

LinkClassRange CElement::LinkRange(unsigned linkClass) const
{
    // An unknown class gives the empty range, with lowest above highest, so a loop from lowest to
    // highest does not run.
    if (linkClass >= kLinkClassCount)
        return LinkClassRange {0xFFFFFFFFu, 0};
    return m_clients->linkRanges[linkClass];
}

// ---------------------------------------------------------------------------

bool CElement::RegisterCallbackAll(uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallbackAll(mask, function);
}
int CElement::RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallback(list, mask, function);
}
int CElement::RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RemoveCallback(list, mask, function);
}

int32_t CElement::RunRelatedProc(uint32_t channel, uint32_t parameter, int32_t value, int32_t, uint32_t mask)
{
    // The procedure may rewrite the record; its flag does not matter here.
    ParamAccessRec r {int32_t(m_index), int32_t(channel), int32_t(parameter), value};
    uint32_t proc = m_desc->relatedProc;
    // Runs whatever proceduresEnabled says and passes the mask on unreduced, where SetValue tests
    // the one and narrows the other. This method stores nothing itself; the caller gets the value
    // as the procedure left it.
    if (proc >= 1 && proc <= 131 && m_model->RelatedProcs() != nullptr && m_model->RelatedProcs()[proc] != nullptr)
        m_model->RelatedProcs()[proc](GetElements(), &r, mask);
    return r.value;
}

void CElement::NotifyAccessDenied(int origin)
{
    // Only the model's switch is tested, so refusals of a muted client are still reported. The
    // record carries the origin as its value and names the element, but no channel or parameter.
    if (!m_model->NotificationsEnabled())
        return;
    MemAPINotifyRec r {kEventAccessRefused, m_model, uint32_t(origin), m_index, 0, 0, 0, 0, 0};
    NotifyCallbackList(m_model->CallbackList(kEventAccessRefused), kMaskAll, &r);
}
