// The accessors of one library entry: what an entry property object does on
// the console's own library (CLibAccessMapi) or on one entry data block of a
// library file held in memory (CLibAccessFile). Every operation gives 0 or
// E_FAIL; a library result code on the way is kept as the last error text.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

class CLibraryBase;
class IMemAPI;

class ILibAccessor {
public:
    ILibAccessor(CLibraryBase* library, IMemAPI* memApi, uint32_t number);
    virtual ~ILibAccessor();
    ILibAccessor(const ILibAccessor&) = delete;
    ILibAccessor& operator=(const ILibAccessor&) = delete;

    virtual long StoreEntry(uint16_t entry, int flag, uint32_t mask) = 0;
    virtual long RecallEntry(uint16_t entry, int flag, uint32_t mask) = 0;
    virtual long ClearEntry(uint16_t entry) = 0;
    virtual long UndoStore(uint32_t argument) = 0;
    virtual long UndoRecall(uint32_t mask, int flag) = 0;
    virtual long UndoClear(uint32_t argument) = 0;
    virtual long PrepareRecallUndo(int flag) = 0;
    virtual long ReadEntryData(uint16_t entry, QByteArray* data) = 0;
    virtual long WriteEntryData(uint16_t entry, const uint8_t* data, uint32_t size, uint32_t mask, int force) = 0;
    virtual long IsEntryValid(uint16_t entry, bool* valid) = 0;
    virtual long SetEntryTitle(uint16_t entry, const char* title16, uint32_t mask) = 0;
    virtual long GetEntryTitle(uint16_t entry, char* title16) = 0;
    virtual long SetEntryProtect(uint16_t entry, bool on, uint32_t mask) = 0;
    virtual long GetEntryProtect(uint16_t entry, bool* on) = 0;
    virtual long GetEntryReadOnly(uint16_t entry, bool* on) = 0;
    virtual long SetInPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) = 0;
    virtual long GetInPatchLink(uint16_t entry, uint16_t* number, bool* on) = 0;
    virtual long SetOutPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) = 0;
    virtual long GetOutPatchLink(uint16_t entry, uint16_t* number, bool* on) = 0;
    virtual long SetHaPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) = 0;
    virtual long GetHaPatchLink(uint16_t entry, uint16_t* number, bool* on) = 0;
    virtual long SetEntryComment(uint16_t entry, const char* bytes, uint32_t length, uint32_t mask) = 0;
    virtual long GetEntryComment(uint16_t entry, char* text33) = 0;
    virtual long SetMidiMessage(uint16_t entry, const uint16_t* words, bool txOn, uint32_t mask) = 0;
    virtual long GetMidiMessage(uint16_t entry, uint16_t* words, bool* txOn) = 0;
    virtual long SetTimeStamp(uint16_t entry, const QDateTime& when, uint32_t mask) = 0;
    virtual long GetTimeStamp(uint16_t entry, QDateTime* when) = 0;
    virtual long SetGpiOut(uint16_t entry, uint8_t index, uint8_t value, uint32_t mask) = 0;
    virtual long GetGpiOut(uint16_t entry, uint8_t index, uint8_t* value) = 0;
    virtual long SetRemoteTransport(uint16_t entry, uint8_t remote, uint8_t transport, uint32_t mask) = 0;
    virtual long GetRemoteTransport(uint16_t entry, uint8_t* remote, uint8_t* transport) = 0;
    virtual long SetRecallSafe(uint16_t entry, bool on, uint32_t mask) = 0;
    virtual long GetRecallSafe(uint16_t entry, uint8_t* on, uint8_t* recallOrSafe) = 0;
    virtual long NotSupportedA();
    virtual long NotSupportedB();
    virtual long GetEntryType(uint16_t entry, int16_t* type);
    virtual long SetFocusRecallMode(uint16_t entry, int16_t value, uint32_t mask);
    virtual long GetFocusRecallMode(uint16_t entry, int16_t* value);
    virtual long SetFadeLevelOn(uint16_t entry, bool on, uint32_t mask);
    virtual long GetFadeLevelOn(uint16_t entry, bool* on);
    virtual long SetFadeTimeMaster(uint16_t entry, uint16_t value, uint32_t mask);
    virtual long GetFadeTimeMaster(uint16_t entry, uint16_t* value);
    virtual long GetHaPhantom(uint16_t entry, int16_t* value);
    virtual bool IsFileAccessor() const = 0;
    virtual long EntryDataSize(uint16_t entry, uint32_t* size);

    // Keeps the text of a library result code; 0 for 0, else E_FAIL.
    long SetLastError(int code);
    const QString& LastError() const { return m_lastError; }
    uint32_t LibraryNumber() const { return m_number; }
    CLibraryBase* Library() const { return m_library; }
    IMemAPI* MemApi() const { return m_memApi; }

    // The variant and channel a store or recall of this library works on,
    // from the console's selected channel and the target flag.
    bool ResolveTarget(int flag, uint32_t* variant, uint32_t* channel);
    // The console's current settings of the target into a block (made when
    // missing); the outcome is the last error text, null exactly on success.
    long CaptureFromConsole(QByteArray* block, int flag);
    // A block onto the target's current settings.
    long ApplyToConsole(const QByteArray& block, int flag, int keepCallback);

protected:
    void Refresh();
    void Alert();
    long Fail(const char* text);
    // The entry's type parameter for GetEntryType: false for a library without one.
    bool TypeParameter(uint32_t* element, uint32_t* parameter) const;
    // One parameter of the entry's data, on the console's library or in the
    // file's block (which has one entry: entry and mask do not apply).
    virtual long WriteParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t value, uint32_t mask) = 0;
    virtual long ReadParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t* value) = 0;
    // A field of the scene library as T (value untouched for another library).
    template <class T> long ReadSceneField(uint16_t entry, uint32_t element, uint32_t parameter, T* value);

    CLibraryBase* m_library;
    IMemAPI* m_memApi;
    uint32_t m_number;
    QString m_lastError;
};

class CLibAccessMapi : public ILibAccessor {
public:
    CLibAccessMapi(IMemAPI* memApi, int library, CLibraryBase* lib);

    long StoreEntry(uint16_t entry, int flag, uint32_t mask) override;
    long RecallEntry(uint16_t entry, int flag, uint32_t mask) override;
    long ClearEntry(uint16_t entry) override;
    long UndoStore(uint32_t argument) override;
    long UndoRecall(uint32_t mask, int flag) override;
    long UndoClear(uint32_t argument) override;
    long PrepareRecallUndo(int flag) override;
    long ReadEntryData(uint16_t entry, QByteArray* data) override;
    long WriteEntryData(uint16_t entry, const uint8_t* data, uint32_t size, uint32_t mask, int force) override;
    long IsEntryValid(uint16_t entry, bool* valid) override;
    long SetEntryTitle(uint16_t entry, const char* title16, uint32_t mask) override;
    long GetEntryTitle(uint16_t entry, char* title16) override;
    long SetEntryProtect(uint16_t entry, bool on, uint32_t mask) override;
    long GetEntryProtect(uint16_t entry, bool* on) override;
    long GetEntryReadOnly(uint16_t entry, bool* on) override;
    long SetInPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetInPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetOutPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetOutPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetHaPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetHaPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetEntryComment(uint16_t entry, const char* bytes, uint32_t length, uint32_t mask) override;
    long GetEntryComment(uint16_t entry, char* text33) override;
    long SetMidiMessage(uint16_t entry, const uint16_t* words, bool txOn, uint32_t mask) override;
    long GetMidiMessage(uint16_t entry, uint16_t* words, bool* txOn) override;
    long SetTimeStamp(uint16_t entry, const QDateTime& when, uint32_t mask) override;
    long GetTimeStamp(uint16_t entry, QDateTime* when) override;
    long SetGpiOut(uint16_t entry, uint8_t index, uint8_t value, uint32_t mask) override;
    long GetGpiOut(uint16_t entry, uint8_t index, uint8_t* value) override;
    long SetRemoteTransport(uint16_t entry, uint8_t remote, uint8_t transport, uint32_t mask) override;
    long GetRemoteTransport(uint16_t entry, uint8_t* remote, uint8_t* transport) override;
    long SetRecallSafe(uint16_t entry, bool on, uint32_t mask) override;
    long GetRecallSafe(uint16_t entry, uint8_t* on, uint8_t* recallOrSafe) override;
    bool IsFileAccessor() const override { return false; }

    // A patch library entry counts as protected when a protected scene links to it.
    bool IsLinkedFromProtectedScene(const char* property, uint16_t entry);

private:
    long WriteParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t value, uint32_t mask) override;
    long ReadParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t* value) override;
};

class CLibAccessFile : public ILibAccessor {
public:
    CLibAccessFile(IMemAPI* memApi, int library, CLibraryBase* lib);
    ~CLibAccessFile() override;

    long StoreEntry(uint16_t entry, int flag, uint32_t mask) override;
    long RecallEntry(uint16_t entry, int flag, uint32_t mask) override;
    long ClearEntry(uint16_t entry) override;
    long UndoStore(uint32_t argument) override;
    long UndoRecall(uint32_t mask, int flag) override;
    long UndoClear(uint32_t argument) override;
    long PrepareRecallUndo(int flag) override;
    long ReadEntryData(uint16_t entry, QByteArray* data) override;
    long WriteEntryData(uint16_t entry, const uint8_t* data, uint32_t size, uint32_t mask, int force) override;
    long IsEntryValid(uint16_t entry, bool* valid) override;
    long SetEntryTitle(uint16_t entry, const char* title16, uint32_t mask) override;
    long GetEntryTitle(uint16_t entry, char* title16) override;
    long SetEntryProtect(uint16_t entry, bool on, uint32_t mask) override;
    long GetEntryProtect(uint16_t entry, bool* on) override;
    long GetEntryReadOnly(uint16_t entry, bool* on) override;
    long SetInPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetInPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetOutPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetOutPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetHaPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t mask) override;
    long GetHaPatchLink(uint16_t entry, uint16_t* number, bool* on) override;
    long SetEntryComment(uint16_t entry, const char* bytes, uint32_t length, uint32_t mask) override;
    long GetEntryComment(uint16_t entry, char* text33) override;
    long SetMidiMessage(uint16_t entry, const uint16_t* words, bool txOn, uint32_t mask) override;
    long GetMidiMessage(uint16_t entry, uint16_t* words, bool* txOn) override;
    long SetTimeStamp(uint16_t entry, const QDateTime& when, uint32_t mask) override;
    long GetTimeStamp(uint16_t entry, QDateTime* when) override;
    long SetGpiOut(uint16_t entry, uint8_t index, uint8_t value, uint32_t mask) override;
    long GetGpiOut(uint16_t entry, uint8_t index, uint8_t* value) override;
    long SetRemoteTransport(uint16_t entry, uint8_t remote, uint8_t transport, uint32_t mask) override;
    long GetRemoteTransport(uint16_t entry, uint8_t* remote, uint8_t* transport) override;
    long SetRecallSafe(uint16_t entry, bool on, uint32_t mask) override;
    long GetRecallSafe(uint16_t entry, uint8_t* on, uint8_t* recallOrSafe) override;
    bool IsFileAccessor() const override { return true; }

    // Makes the zero-filled block of the library's entry length when there is none.
    void EnsureDataBlock();
    bool HoldsData() const { return !m_block.isNull(); }

private:
    uint8_t* Block() { return reinterpret_cast<uint8_t*>(m_block.data()); }
    const uint8_t* Block() const { return reinterpret_cast<const uint8_t*>(m_block.constData()); }
    long WriteParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t value, uint32_t mask) override;
    long ReadParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t* value) override;

    QByteArray m_block; // null: the entry holds no data
    QByteArray m_snapshot;
    int m_snapshotFlag = 0;
};

// The link of a scene being stored to the current entry of one patch library.
class ScenePatchLink {
public:
    ScenePatchLink(IMemAPI* memApi, CLibraryBase* patchLibrary, CLibraryBase* scenes, uint32_t library,
                   uint32_t linkElement);
    // The entry the scene will link to.
    uint32_t Target() const;
    // Stores the patch when it was edited or its entry is empty, and sets the scene's link.
    void Update(uint32_t mask);

private:
    struct Address {
        uint16_t element, channel, parameter;
    };
    int32_t Value(const Address& a) const;

    IMemAPI* m_memApi;
    CLibraryBase* m_library;
    CLibraryBase* m_scenes;
    Address m_last, m_edited, m_linkOn, m_linkNumber;
    uint32_t m_libraryNumber;
};
