/*
 * Writes and reads a tagged byte image: a file header, a directory of positions, then the records.
 * The encoder needs Start, then SetData for each record, then End, which measures the tree of file
 * and data records and lays it out in one buffer. In the decoder, Start checks header and
 * directory, and GetData then returns one record per call until null. A container holds one level
 * of nested files, one for each run of records of the same type, which the decoder reads through a
 * second decoder of its own.
 */
#include "console/memapi/mem_vdt_file.h"

#include <cstring>

const char kVdtHeaderText[] = "QARN V3 [OSX, 3.0.5.41]";
// sizeof also counts the terminating zero, so one is taken off.
static_assert(sizeof(kVdtHeaderText) - 1 == kVdtHeaderTextLength, "header text is 23 bytes");

namespace {

// These two are values of the flag column in kTypeTable, not the kind byte stored in an image.
constexpr uint8_t kContainer = 0xC0;
constexpr uint8_t kRecord = 0x40;

// VdtFindType scans up to type 0xFF, so new rows go before the end marker, 0xFF cannot be a usable
// type, and the row count asserted below must follow.
const TVdtTypeRec kTypeTable[] = {
    {0x0300, 0x00, kContainer}, {0x0300, 0x02, kContainer}, {0x0300, 0x03, kContainer}, {0x0300, 0x04, kContainer},
    {0x0300, 0x05, kContainer}, {0x0300, 0x10, kRecord},    {0x0300, 0x12, kRecord},    {0x0300, 0x20, kRecord},
    {0x0300, 0x31, kRecord},    {0x0300, 0x32, kRecord},    {0x0300, 0x33, kRecord},    {0x0300, 0x34, kRecord},
    {0x0300, 0x35, kRecord},    {0x0300, 0x36, kRecord},    {0x0300, 0x37, kRecord},    {0x0300, 0x38, kRecord},
    {0x0300, 0x39, kRecord},    {0x0300, 0x3A, kRecord},    {0x0300, 0x3B, kRecord},    {0x0300, 0x3C, kRecord},
    {0x0300, 0x3D, kRecord},    {0x0300, 0x3E, kRecord},    {0x0300, 0x40, kRecord},    {0x0300, 0x41, kRecord},
    {0x0300, 0x42, kRecord},    {0x0300, 0x43, kRecord},    {0x0300, 0x44, kRecord},    {0x0300, 0x45, kRecord},
    {0x0300, 0x46, kRecord},    {0x0300, 0x47, kRecord},    {0x0300, 0x48, kRecord},    {0x0300, 0x49, kRecord},
    {0x0300, 0x4A, kRecord},    {0x0300, 0x50, kRecord},    {0x0300, 0x51, kRecord},    {0x0300, 0x52, kRecord},
    {0x0300, 0x53, kRecord},    {0x0300, 0x54, kRecord},    {0x0300, 0x60, kRecord},    {0x0300, 0x70, kRecord},
    {0x0300, 0xF0, kRecord},    {0x0300, 0xF1, kRecord},    {0x0300, 0xF2, kRecord},    {0x0300, 0xF3, kRecord},
    {0x0300, 0xF4, kRecord},    {0x0000, 0xFF, 0x00}, // end marker
};
static_assert(sizeof(kTypeTable) / sizeof(kTypeTable[0]) == 46, "45 rows and the end marker");

// The high byte comes first, whatever the byte order of the machine; Read16 and Read32 expect the
// same.
void Put16(unsigned char* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

void Put32(unsigned char* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// An entry is 8 bytes: id, two zero bytes and the position. Positions count from the start of the
// buffer, not from the enclosing file.
void PutDirEntry(unsigned char* buffer, unsigned long slot, int16_t id, unsigned long position)
{
    // Slot 0 means that the record is in no directory. It cannot be a real slot, because the
    // root's header stands at the start of the buffer.
    if (slot == 0)
        return;
    Put16(buffer + slot, uint16_t(id));
    Put16(buffer + slot + 2, 0);
    Put32(buffer + slot + 4, uint32_t(position));
}

// Longest record the 32-bit length field can describe once padded.
constexpr unsigned long kMaxRecordLength = 0x7FFFFFF0UL;

} // namespace

const TVdtTypeRec* VdtTypeTable() { return kTypeTable; }

// Returns null for an unknown type, and for 0xFF, which only ends the table.
const TVdtTypeRec* VdtFindType(uint8_t type)
{
    for (const TVdtTypeRec* r = kTypeTable; r->type != 0xFF; ++r)
        if (r->type == type)
            return r;
    return nullptr;
}

// Unknown types count as not being containers.
bool VdtIsContainerType(uint8_t type)
{
    const TVdtTypeRec* r = VdtFindType(type);
    return r && r->flag == kContainer;
}

// Starts a decoder and reads every record without using the contents, so that each one passes the
// checks in GetData. type is set once the header is accepted, even if a later record turns out
// bad.
bool VdtValidate(const void* image, unsigned long length, bool* tooNew, uint8_t* type)
{
    CVdtDataDecoder_qarn3 dec;
    // The cast selects the overload with a user word; a plain 0 would fit the char pointer
    // overload equally well and not compile.
    if (!dec.Start(uint16_t(0), image, length, 0, tooNew))
        return false;
    if (type)
        *type = dec.Type();
    unsigned short t;
    short id;
    unsigned long n;
    while (dec.GetData(&t, &id, &n)) { }
    // GetData returns null both after the last record and at a bad one, so the decoder is asked
    // which it was.
    return !dec.Malformed();
}

// ---- record tree ----------------------------------------------------------

CVdtRecHdr_qarn3::CVdtRecHdr_qarn3() = default;

CVdtRecHdr_qarn3::~CVdtRecHdr_qarn3()
{
    // The chain is deleted iteratively so that a long run of records cannot
    // exhaust the stack.
    CVdtRecHdr_qarn3* n = m_next;
    m_next = nullptr;
    while (n) {
        CVdtRecHdr_qarn3* after = n->m_next;
        // Cuts the record loose before it is deleted, so that its own destructor finds no chain to
        // follow.
        n->m_next = nullptr;
        delete n;
        n = after;
    }
}

// Covers this record and those linked after it, so calling it on the first child gives the size of
// all children.
unsigned long CVdtRecHdr_qarn3::GetSize()
{
    unsigned long size = 0;
    for (CVdtRecHdr_qarn3* r = this; r; r = r->m_next)
        size += r->OwnSize();
    return size;
}

// Writes the chain one record after another and returns the position after the last. Each record
// fills its own directory slot, 8 bytes after the previous one.
unsigned long CVdtRecHdr_qarn3::Assemble(unsigned char* buffer, unsigned long position, unsigned long dirSlot)
{
    for (CVdtRecHdr_qarn3* r = this; r; r = r->m_next) {
        position = r->AssembleOwn(buffer, position, dirSlot);
        // A slot of 0 must stay 0, or the root would write a directory entry over its own header.
        if (dirSlot)
            dirSlot += 8;
    }
    return position;
}

void CVdtRecHdr_qarn3::AddData(short, const void*, unsigned long) { }

unsigned long CVdtRecHdr_qarn3::OwnSize() { return 8; }

unsigned long CVdtRecHdr_qarn3::AssembleOwn(unsigned char*, unsigned long position, unsigned long) { return position; }

// Copies the data, so the caller may free it afterwards. The stored length is made even: 5 bytes
// get m_pad 1 and m_length 6, and the pad count lets the decoder return 5. Null data with a length
// gives zeros.
CVdtMemRec_qarn3::CVdtMemRec_qarn3(short id, const void* data, unsigned long length)
{
    m_id = id;
    m_tag = kVdtTagData;
    m_pad = uint8_t(length & 1);
    m_length = uint32_t(length + m_pad);
    // At least one byte is allocated, so an empty record also has a buffer to delete.
    m_data = new unsigned char[m_length ? m_length : 1];
    if (length && data)
        std::memcpy(m_data, data, length);
    else if (length)
        std::memset(m_data, 0, length);
    if (m_pad)
        m_data[length] = 0;
}

CVdtMemRec_qarn3::~CVdtMemRec_qarn3() { delete[] m_data; }

unsigned long CVdtMemRec_qarn3::OwnSize() { return 8 + m_length; }

// Must write exactly OwnSize bytes, since End allocates the buffer from those sizes: 8 bytes of
// tag, pad count and length, then the padded data.
unsigned long CVdtMemRec_qarn3::AssembleOwn(unsigned char* buffer, unsigned long position, unsigned long dirSlot)
{
    PutDirEntry(buffer, dirSlot, m_id, position);
    m_offset = uint32_t(position);
    unsigned char* p = buffer + position;
    p[0] = kVdtTagData;
    p[1] = m_pad;
    p[2] = p[3] = 0;
    Put32(p + 4, m_length);
    if (m_length)
        std::memcpy(p + 8, m_data, m_length);
    return position + 8 + m_length;
}

void CVdtMemRec_qarn3::AddData(short id, const void* data, unsigned long length)
{
    CVdtRecHdr_qarn3* r = this;
    while (r->m_next)
        r = r->m_next;
    r->m_next = new CVdtMemRec_qarn3(id, data, length);
}

// The id is the type, so the directory entry of a nested file tells the decoder its type before
// the file is opened. m_length counts the header bytes after the tag and length, 8 here and 40
// with a name.
CVdtFile_qarn3::CVdtFile_qarn3(unsigned short userWord, unsigned char type)
{
    const TVdtTypeRec* row = VdtFindType(type);
    m_id = int16_t(type);
    m_tag = kVdtTagFile;
    m_length = 8;
    m_version = row ? row->version : kVdtUnknownTypeVersion;
    m_type = type;
    m_kind = (row && row->flag == kContainer) ? kVdtKindNesting : kVdtKindPlain;
    m_userWord = userWord;
    m_currentType = type;
}

CVdtFile_qarn3::CVdtFile_qarn3(const char* name, unsigned long nameLength, unsigned char type)
{
    const TVdtTypeRec* row = VdtFindType(type);
    m_id = int16_t(type);
    m_tag = kVdtTagFile;
    m_length = 40;
    m_version = row ? row->version : kVdtUnknownTypeVersion;
    m_type = type;
    m_kind = (row && row->flag == kContainer) ? kVdtKindNestingNamed : kVdtKindNamed;
    m_userWord = 0;
    m_currentType = type;
    // A longer name is cut at kVdtNameSize, and no terminator is added to one that fills the
    // field.
    if (name && nameLength)
        std::memcpy(m_name, name, nameLength < kVdtNameSize ? nameLength : kVdtNameSize);
}

// Deleting the first child deletes the whole chain. m_last and m_currentNested only point into it
// and must not be deleted as well.
CVdtFile_qarn3::~CVdtFile_qarn3() { delete m_first; }

unsigned long CVdtFile_qarn3::OwnSize()
{
    // The 16 are the 8-byte prefixes of the header and the directory. A file without a name and
    // with one 5-byte record takes 8 + 16 + 8 = 32 bytes, plus 14 for the record.
    unsigned long size = m_length + 16 + 8UL * m_count;
    if (m_first)
        size += m_first->GetSize();
    return size;
}

// Writes the header, then the directory, then the children. In a nameless root the directory
// starts at 16, its first slot is at 24, and with a single record that record starts at 32.
unsigned long CVdtFile_qarn3::AssembleOwn(unsigned char* buffer, unsigned long position, unsigned long dirSlot)
{
    PutDirEntry(buffer, dirSlot, m_id, position);
    m_offset = uint32_t(position);
    unsigned char* p = buffer + position;
    p[0] = kVdtTagFile;
    p[1] = p[2] = p[3] = 0;
    Put32(p + 4, m_length);
    Put16(p + 8, m_version);
    p[10] = m_type;
    p[11] = m_kind;
    Put16(p + 12, m_count);
    Put16(p + 14, m_userWord);
    if (m_length == 40)
        std::memcpy(p + 16, m_name, kVdtNameSize);
    unsigned long dir = position + 8 + m_length;
    unsigned char* d = buffer + dir;
    d[0] = kVdtTagDirectory;
    d[1] = d[2] = d[3] = 0;
    Put32(d + 4, 8U * m_count);
    unsigned long firstSlot = dir + 8;
    // The children start after the whole directory, so m_count must be final here. Without
    // children this is the end of the file.
    unsigned long end = firstSlot + 8UL * m_count;
    if (m_first)
        end = m_first->Assemble(buffer, end, firstSlot);
    return end;
}

// Takes over the record. m_last makes appending quick, and m_count must grow with each record
// because it fixes the size of the directory.
void CVdtFile_qarn3::Append(CVdtRecHdr_qarn3* rec)
{
    if (!m_first)
        m_first = rec;
    else
        m_last->m_next = rec;
    m_last = rec;
    ++m_count;
}

void CVdtFile_qarn3::AddData(short id, const void* data, unsigned long length)
{
    Append(new CVdtMemRec_qarn3(id, data, length));
}

// In a nesting file, records of the same type in a row share one nested file, and a change of type
// opens a new one even if that type occurred before. Types 0x10, 0x10, 0x12, 0x10 give three
// nested files with 2, 1 and 1 records.
void CVdtFile_qarn3::AddRecord(unsigned char type, short id, const void* data, unsigned long length)
{
    if (!IsNesting()) {
        AddData(id, data, length);
        return;
    }
    if (!m_currentNested || type != m_currentType) {
        m_currentNested = new CVdtFile_qarn3(m_userWord, type);
        Append(m_currentNested);
        m_currentType = type;
    }
    m_currentNested->AddData(id, data, length);
}

// ---- encoder --------------------------------------------------------------

CVdtDataEncoder_qarn3::CVdtDataEncoder_qarn3() = default;

CVdtDataEncoder_qarn3::~CVdtDataEncoder_qarn3() { Reset(); }

// Also frees the buffer returned by End, so that pointer must not be used after Reset, another
// Start or the destructor.
void CVdtDataEncoder_qarn3::Reset()
{
    delete[] m_buffer;
    m_buffer = nullptr;
    delete m_root;
    m_root = nullptr;
}

int CVdtDataEncoder_qarn3::Start(const char* name, unsigned long nameLength, unsigned char type)
{
    // Runs before the type check, so a failed Start also discards the earlier tree; SetData then
    // returns 0 and End returns null.
    Reset();
    if (!VdtFindType(type))
        return 0;
    m_root = new CVdtFile_qarn3(name, nameLength, type);
    return 1;
}

int CVdtDataEncoder_qarn3::Start(unsigned short userWord, unsigned char type)
{
    Reset();
    if (!VdtFindType(type))
        return 0;
    m_root = new CVdtFile_qarn3(userWord, type);
    return 1;
}

// Returns the length on success and 0 on refusal; an empty record is stored and returns 0 as well.
// A plain root takes only its own type, a nesting root takes types that are not containers.
unsigned long CVdtDataEncoder_qarn3::SetData(unsigned char type, short id, const void* data, unsigned long length)
{
    if (!m_root || VdtIsContainerType(type))
        return 0;
    if (!m_root->IsNesting() && type != m_root->m_type)
        return 0;
    if ((!data && length) || length > kMaxRecordLength)
        return 0;
    // A directory holds at most 65535 entries.
    if (m_root->IsNesting()) {
        // Must be the same test as in AddRecord, because it decides which directory will grow:
        // that of the root or that of the current nested file.
        bool newNested = !m_root->m_currentNested || type != m_root->m_currentType;
        if (newNested ? m_root->m_count == 0xFFFF : m_root->m_currentNested->m_count == 0xFFFF)
            return 0;
    } else if (m_root->m_count == 0xFFFF) {
        return 0;
    }
    m_root->AddRecord(type, id, data, length);
    return length;
}

unsigned char* CVdtDataEncoder_qarn3::End(unsigned long* size)
{
    if (!m_root) {
        if (size)
            *size = 0;
        return nullptr;
    }
    // End may be called again, also after more SetData calls, because the tree is kept. Each call
    // frees the previous buffer, which belongs to the encoder.
    delete[] m_buffer;
    unsigned long total = m_root->GetSize();
    m_buffer = new unsigned char[total];
    std::memset(m_buffer, 0, total);
    // Both zeros matter: the image starts at position 0, and the root has no directory slot.
    unsigned long end = m_root->Assemble(m_buffer, 0, 0);
    if (size)
        *size = end;
    return m_buffer;
}

// ---- decoder --------------------------------------------------------------

CVdtDataDecoder_qarn3::CVdtDataDecoder_qarn3() = default;

CVdtDataDecoder_qarn3::~CVdtDataDecoder_qarn3() { delete m_nested; }

bool CVdtDataDecoder_qarn3::Read32(unsigned long at, uint32_t* v) const
{
    // Testing at first keeps the unsigned subtraction from wrapping. On failure the target is left
    // unchanged.
    if (at > m_length || m_length - at < 4)
        return false;
    const unsigned char* p = m_image + at;
    *v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return true;
}

bool CVdtDataDecoder_qarn3::Read16(unsigned long at, uint16_t* v) const
{
    if (at > m_length || m_length - at < 2)
        return false;
    *v = uint16_t((m_image[at] << 8) | m_image[at + 1]);
    return true;
}

// The image is not copied. It must stay in place while the decoder is used and as long as pointers
// from GetData are needed.
bool CVdtDataDecoder_qarn3::Start(unsigned short userWord, char* nameOut, const void* image, unsigned long length,
                                  unsigned int offset, bool* tooNew)
{
    return StartAt(userWord, nameOut, static_cast<const unsigned char*>(image), length, offset, tooNew, false);
}

bool CVdtDataDecoder_qarn3::Start(char* nameOut, const void* image, unsigned long length, unsigned int offset,
                                  bool* tooNew)
{
    return Start(0, nameOut, image, length, offset, tooNew);
}

bool CVdtDataDecoder_qarn3::Start(unsigned short userWord, const void* image, unsigned long length, unsigned int offset,
                                  bool* tooNew)
{
    // Receives a name that this overload does not report.
    char scratch[kVdtNameSize];
    return Start(userWord, scratch, image, length, offset, tooNew);
}

// Opens the file at offset and sets the decoder to its first record. For a container it also opens
// the first nested file, with nested set to true. m_started becomes true only when the checks have
// passed, so GetData returns null after a failed start.
bool CVdtDataDecoder_qarn3::StartAt(unsigned short userWord, char* nameOut, const unsigned char* image,
                                    unsigned long length, unsigned long offset, bool* tooNew, bool nested)
{
    m_started = false;
    m_nestedActive = false;
    m_image = image;
    m_length = image ? length : 0;
    m_userWord = userWord;
    m_tooNew = tooNew;
    if (tooNew)
        *tooNew = false;
    if (!image)
        return false;

    uint32_t headerLength = 0;
    if (offset >= m_length || image[offset] != kVdtTagFile || !Read32(offset + 4, &headerLength))
        return false;
    if (headerLength != 8 && headerLength != 40)
        return false;
    // Once the whole header is known to fit, the reads below cannot fail and their results need no
    // test.
    if (m_length - offset < 8UL + headerLength)
        return false;
    Read16(offset + 8, &m_version);
    m_type = image[offset + 10];
    m_kind = image[offset + 11];
    Read16(offset + 12, &m_count);
    Read16(offset + 14, &m_storedUserWord);
    // Tested before the kind and the directory, so a newer version is reported as too new even if
    // its later fields have changed.
    if (m_version > kVdtVersion) {
        if (tooNew)
            *tooNew = true;
        return false;
    }
    // The header length and the kind must agree: 8 bytes for the kinds without a name, 40 for
    // those with one.
    if (headerLength == 8) {
        if (m_kind != kVdtKindPlain && m_kind != kVdtKindNesting)
            return false;
    } else {
        if (m_kind != kVdtKindNamed && m_kind != kVdtKindNestingNamed)
            return false;
        if (nameOut)
            std::memcpy(nameOut, image + offset + 16, kVdtNameSize);
    }

    unsigned long dir = offset + 8 + headerLength;
    uint32_t dirLength = 0;
    if (dir >= m_length || image[dir] != kVdtTagDirectory || !Read32(dir + 4, &dirLength))
        return false;
    // Only whole 8-byte entries are accepted. The successful Read32 shows that 8 bytes exist at
    // dir, so the subtraction cannot wrap.
    if (dirLength % 8 != 0 || m_length - dir - 8 < dirLength)
        return false;
    m_dirCursor = dir + 8;
    // The walk is bounded by the length of the directory, not by m_count.
    m_dirEnd = m_dirCursor + dirLength;
    m_readCursor = m_dirEnd;

    bool container = VdtIsContainerType(m_type);
    // The nesting bit of the kind and the type table must agree, or the file is refused.
    if (!(m_kind & kVdtKindNesting)) {
        if (container)
            return false;
        m_started = true;
        return true;
    }
    // Nesting is one level deep: a nested file must itself be plain.
    if (nested || !container)
        return false;
    m_started = true;
    if (m_dirCursor == m_dirEnd)
        return true; // a container without records
    uint16_t id = 0;
    unsigned long at = 0;
    // The low byte of a nested file's id is its type, so a container inside a container is refused
    // before it is opened.
    if (!NextEntry(&id, &at) || VdtIsContainerType(uint8_t(id & 0xFF))) {
        m_started = false;
        return false;
    }
    // Created once and then reused for each nested file in turn.
    if (!m_nested)
        m_nested = new CVdtDataDecoder_qarn3;
    char scratch[kVdtNameSize];
    // Gets the whole image rather than a part of it, because directory positions count from the
    // image start.
    if (!m_nested->StartAt(userWord, scratch, image, m_length, at, tooNew, true)) {
        m_started = false;
        return false;
    }
    m_nestedActive = true;
    return true;
}

// The reads cannot fail, because StartAt has checked that the directory lies inside the image. The
// position it returns is unchecked, and the callers must test it.
bool CVdtDataDecoder_qarn3::NextEntry(uint16_t* id, unsigned long* offset)
{
    if (m_dirCursor >= m_dirEnd)
        return false;
    uint32_t off = 0;
    Read16(m_dirCursor, id);
    Read32(m_dirCursor + 4, &off);
    *offset = off;
    m_dirCursor += 8;
    return true;
}

// Returns a pointer into the image, so nothing has to be freed. For a container the records of the
// nested files come out as one sequence, with type telling which kind of file each came from.
const unsigned char* CVdtDataDecoder_qarn3::GetData(unsigned short* type, short* id, unsigned long* size)
{
    if (!m_started)
        return nullptr;
    if (m_kind & kVdtKindNesting) {
        if (!m_nestedActive)
            return nullptr;
        // Loops because a nested file may be empty: it opens well, yields null at once, and the
        // next directory entry is tried.
        for (;;) {
            const unsigned char* p = m_nested->GetData(type, id, size);
            if (p)
                return p;
            // A nested decoder that has merely reached its end stays started, which separates the
            // end from a bad record.
            if (!m_nested->m_started) {
                // A malformed record inside a nested file ends the walk.
                m_started = false;
                return nullptr;
            }
            uint16_t eid = 0;
            unsigned long at = 0;
            if (!NextEntry(&eid, &at)) {
                m_nestedActive = false;
                return nullptr;
            }
            char scratch[kVdtNameSize];
            if (VdtIsContainerType(uint8_t(eid & 0xFF)) ||
                !m_nested->StartAt(m_userWord, scratch, m_image, m_length, at, m_tooNew, true)) {
                // Clearing m_started marks the image as bad and makes later calls return null.
                m_started = false;
                return nullptr;
            }
        }
    }
    uint16_t eid = 0;
    unsigned long at = 0;
    if (!NextEntry(&eid, &at))
        return nullptr; // end of the records (the decoder stays started)
    uint32_t stored = 0;
    // The order matters: the position is tested before the tag is read, and Read32 proves that the
    // 8-byte prefix exists before the pad count is read and the remaining length is computed.
    if (at >= m_length || m_image[at] != kVdtTagData || !Read32(at + 4, &stored) || m_image[at + 1] > 1 ||
        stored < m_image[at + 1] || m_length - at - 8 < stored) {
        m_started = false;
        return nullptr;
    }
    if (type)
        *type = m_type;
    if (id)
        *id = short(eid);
    // Gives the length without padding: 6 stored bytes with a pad count of 1 give 5.
    if (size)
        *size = stored - m_image[at + 1];
    return m_image + at + 8;
}
