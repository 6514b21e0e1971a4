// The time-code event list: up to 1000 scene recalls at time-code
// positions, kept in the setup elements, with one level of undo.
#pragma once

#include <cstdint>

class CMixerMemory;

struct TCEventRec {
    uint8_t hours;
    uint8_t minutes;
    uint8_t seconds;
    uint8_t frames;
    uint16_t relative; // 1..9999 frames after the event before
    uint8_t kind; // 0 absolute, 1 relative, 2 no time (the event waits)
    uint16_t scene;
};

class CTimeCodeEventList {
public:
    static constexpr int32_t kMaxEvents = 1000;
    static constexpr int32_t kCurrent = -1;
    static constexpr int32_t kPrevious = 8192;
    static constexpr int32_t kNext = 4096;
    static constexpr int kErrTooMany = -20;
    static constexpr int kErrTooManyScenes = -21;

    explicit CTimeCodeEventList(CMixerMemory* model) : m_model(model) { }

    int GetEventKind(int32_t position, uint8_t* kind) const;
    // Frames below the count of the current frame rate.
    int IsValidTime(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames) const;
    int GetEvent(int32_t position, TCEventRec* out, bool resolve) const;
    int SetEvent(int32_t position, const TCEventRec& event);
    int InsertEvent(int32_t position, const TCEventRec& event);
    int InsertScenes(int32_t position, uint32_t firstScene, uint32_t lastScene);
    int DeleteEvent(int32_t position);
    int MoveEvent(int32_t position, bool up);
    int ClearEvents();
    int UndoEdit();
    int RecallNextEvent(int32_t positionCode, int flag);

    int32_t Count() const;

    // The stored time word of an event record, and back.
    static uint32_t TimeWord(const TCEventRec& event);
    static void FromTimeWord(uint32_t word, TCEventRec* event);

private:
    bool Resolve(int32_t* position) const;
    bool IsValid(const TCEventRec& event) const;
    void SaveUndo();
    int32_t Setting(uint32_t instance, uint32_t parameter) const;
    void SetSetting(uint32_t instance, uint32_t parameter, int32_t value);
    void SetValid(uint32_t place, int32_t on);
    void WriteEvent(uint32_t place, uint32_t word, int32_t sceneNumber);
    void CopyEvent(uint32_t from, uint32_t to);

    CMixerMemory* m_model;
};
