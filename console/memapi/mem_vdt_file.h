// VDT chunk container: the big-endian envelope of the editor's files.
//
// An image is a file header record, a directory of record offsets and the
// records themselves. A file of a container type holds no records of its own
// but one nested file per run of records of one type (nesting is one level
// deep). The encoder builds a record tree and assembles it in End(); the
// decoder walks an image in place and checks every read against the length
// it was given, so a truncated, over-long or badly nested image is refused.
#pragma once

#include <cstddef>
#include <cstdint>

// Row of the record type table.
struct TVdtTypeRec {
    uint16_t version;
    uint8_t type;
    uint8_t flag; // 0xC0 container type, 0x40 record type
};

// The 45 rows of the record type table, ended by a row with type 0xFF.
const TVdtTypeRec* VdtTypeTable();
// The row of a type code, or null when the table does not hold it.
const TVdtTypeRec* VdtFindType(uint8_t type);
bool VdtIsContainerType(uint8_t type);

enum : uint8_t {
    kVdtTagFile = 0x01,
    kVdtTagDirectory = 0x02,
    kVdtTagData = 0x03,
    kVdtKindPlain = 0x00,
    kVdtKindNesting = 0x80,
    kVdtKindNamed = 0x40,
    kVdtKindNestingNamed = 0xC0
};

constexpr uint16_t kVdtVersion = 0x0300;
constexpr uint16_t kVdtUnknownTypeVersion = 0x0100;
constexpr size_t kVdtNameSize = 32;

// The header text of the editor's console files and the default name of the
// user key file (23 bytes, no terminator written).
extern const char kVdtHeaderText[];
constexpr size_t kVdtHeaderTextLength = 23;

// Walks a whole image: true when it starts and every record is well formed.
bool VdtValidate(const void* image, unsigned long length, bool* tooNew, uint8_t* type = nullptr);

class CVdtRecHdr_qarn3 {
public:
    CVdtRecHdr_qarn3();
    virtual ~CVdtRecHdr_qarn3();
    CVdtRecHdr_qarn3(const CVdtRecHdr_qarn3&) = delete;
    CVdtRecHdr_qarn3& operator=(const CVdtRecHdr_qarn3&) = delete;

    // Bytes this record and every record chained behind it occupy.
    virtual unsigned long GetSize();
    // Writes the record at position; returns the position after the chain.
    virtual unsigned long Assemble(unsigned char* buffer, unsigned long position, unsigned long dirSlot);
    virtual void AddData(short id, const void* data, unsigned long length);

    int16_t m_id = 0;
    uint16_t m_reserved1 = 0;
    uint32_t m_offset = 0;
    uint8_t m_tag = 0;
    uint8_t m_pad = 0;
    uint16_t m_reserved2 = 0;
    uint32_t m_length = 0;
    CVdtRecHdr_qarn3* m_next = nullptr; // owned

protected:
    // Size and assembly of this one record, without the chain behind it; the
    // chain is walked iteratively by GetSize and Assemble.
    virtual unsigned long OwnSize();
    virtual unsigned long AssembleOwn(unsigned char* buffer, unsigned long position, unsigned long dirSlot);
};

class CVdtMemRec_qarn3 : public CVdtRecHdr_qarn3 {
public:
    CVdtMemRec_qarn3(short id, const void* data, unsigned long length);
    ~CVdtMemRec_qarn3() override;

    void AddData(short id, const void* data, unsigned long length) override;

protected:
    unsigned long OwnSize() override;
    unsigned long AssembleOwn(unsigned char* buffer, unsigned long position, unsigned long dirSlot) override;

private:
    unsigned char* m_data = nullptr; // padded copy, m_length bytes
};

class CVdtFile_qarn3 : public CVdtRecHdr_qarn3 {
public:
    // Plain form: content length 8.
    CVdtFile_qarn3(unsigned short userWord, unsigned char type);
    // Name form: content length 40 with a 32-byte name block.
    CVdtFile_qarn3(const char* name, unsigned long nameLength, unsigned char type);
    ~CVdtFile_qarn3() override;

    void AddData(short id, const void* data, unsigned long length) override;
    // Adds a record; in a nesting file it goes into the latest nested file of
    // the type, a new one being started when the type changes.
    void AddRecord(unsigned char type, short id, const void* data, unsigned long length);

    bool IsNesting() const { return (m_kind & kVdtKindNesting) != 0; }

    uint16_t m_version = kVdtVersion;
    uint8_t m_type = 0;
    uint8_t m_kind = 0;
    uint16_t m_count = 0;
    uint16_t m_userWord = 0;
    CVdtRecHdr_qarn3* m_first = nullptr; // owned
    CVdtRecHdr_qarn3* m_last = nullptr;
    uint8_t m_currentType = 0;
    CVdtFile_qarn3* m_currentNested = nullptr;
    unsigned char m_name[kVdtNameSize] = {};

protected:
    unsigned long OwnSize() override;
    unsigned long AssembleOwn(unsigned char* buffer, unsigned long position, unsigned long dirSlot) override;

private:
    void Append(CVdtRecHdr_qarn3* rec);
};

class CVdtDataEncoder_qarn3 {
public:
    CVdtDataEncoder_qarn3();
    ~CVdtDataEncoder_qarn3();
    CVdtDataEncoder_qarn3(const CVdtDataEncoder_qarn3&) = delete;
    CVdtDataEncoder_qarn3& operator=(const CVdtDataEncoder_qarn3&) = delete;

    // 1 on success, 0 for a type code the record type table does not hold.
    int Start(const char* name, unsigned long nameLength, unsigned char type);
    int Start(unsigned short userWord, unsigned char type);
    // Adds one record (copied); returns length, or 0 when it is refused.
    unsigned long SetData(unsigned char type, short id, const void* data, unsigned long length);
    // Assembles the image; the buffer belongs to the encoder until the next
    // Start or its destruction.
    unsigned char* End(unsigned long* size);

private:
    void Reset();
    unsigned char* m_buffer = nullptr;
    CVdtFile_qarn3* m_root = nullptr;
};

class CVdtDataDecoder_qarn3 {
public:
    CVdtDataDecoder_qarn3();
    ~CVdtDataDecoder_qarn3();
    CVdtDataDecoder_qarn3(const CVdtDataDecoder_qarn3&) = delete;
    CVdtDataDecoder_qarn3& operator=(const CVdtDataDecoder_qarn3&) = delete;

    bool Start(unsigned short userWord, char* nameOut, const void* image, unsigned long length, unsigned int offset,
               bool* tooNew);
    bool Start(char* nameOut, const void* image, unsigned long length, unsigned int offset, bool* tooNew);
    bool Start(unsigned short userWord, const void* image, unsigned long length, unsigned int offset, bool* tooNew);

    // The next record's data (a pointer into the image), or null at the end
    // and for a malformed record.
    const unsigned char* GetData(unsigned short* type, short* id, unsigned long* size);

    // After GetData returned null: true when a malformed record stopped the
    // walk (or Start failed), false at the regular end.
    bool Malformed() const { return !m_started; }

    uint16_t Version() const { return m_version; }
    uint8_t Type() const { return m_type; }
    uint8_t Kind() const { return m_kind; }
    uint16_t RecordCount() const { return m_count; }
    uint16_t StoredUserWord() const { return m_storedUserWord; }

private:
    bool StartAt(unsigned short userWord, char* nameOut, const unsigned char* image, unsigned long length,
                 unsigned long offset, bool* tooNew, bool nested);
    bool NextEntry(uint16_t* id, unsigned long* offset);
    bool Read32(unsigned long at, uint32_t* v) const;
    bool Read16(unsigned long at, uint16_t* v) const;

    const unsigned char* m_image = nullptr;
    unsigned long m_length = 0;
    unsigned long m_readCursor = 0;
    unsigned long m_dirCursor = 0;
    unsigned long m_dirEnd = 0;
    unsigned short m_userWord = 0;
    uint16_t m_version = 0;
    uint8_t m_type = 0;
    uint8_t m_kind = 0;
    uint16_t m_count = 0;
    uint16_t m_storedUserWord = 0;
    bool m_started = false;
    bool m_nestedActive = false;
    bool* m_tooNew = nullptr;
    CVdtDataDecoder_qarn3* m_nested = nullptr; // owned
};
