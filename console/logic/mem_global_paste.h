// Global paste: captures selected settings of the current console memory and
// pastes them into stored scenes. The model creates one through its factory
// and calls its set-up (AllocateBuffers) right after creation.
#pragma once

#include <cstdint>

#include "console/model/mem_utility.h"

class CMixerMemory;

class CGlobalPaste {
public:
    struct InputRec {
        uint16_t patchSource;
        uint32_t name1;
        uint32_t name2;
        uint16_t headAmp[4][3]; // head-amp addresses {element, parameter, channel} of the input's source
    };

    explicit CGlobalPaste(CMixerMemory* model);
    virtual ~CGlobalPaste();
    virtual int AllocateBuffers();
    virtual bool IsCaptured() const { return m_captured != 0; }
    // -23 when the user level refuses; else the scene collection's data goes into the capture buffer.
    virtual int Capture(uint32_t mask, int checkSelector);
    virtual int RegisterPasteCallback(uint32_t mask, MemAPICallback function);
    virtual int RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual int UnregisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual uint8_t* GetCaptureBuffer() const { return reinterpret_cast<uint8_t*>(m_capture); }

    uint32_t CaptureBytes() const { return m_dataWords * 4; }
    const InputRec* InputRecords() const { return m_inputs; }

private:
    CMixerMemory* m_model;
    uint32_t m_dataWords = 0;
    uint32_t* m_capture = nullptr;
    InputRec* m_inputs = nullptr;
    uint8_t m_captured = 0;
};
