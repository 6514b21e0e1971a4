// Global paste: captures selected settings of the current console memory and
// pastes them into stored scenes. The model creates one through its factory
// and calls its set-up (AllocateBuffers) right after creation.
#pragma once

#include <cstdint>

#include "console/model/mem_utility.h"

class CMixerMemory;

class CGlobalPaste {
public:
    // Channels whose head amps a paste carries: {element of their patch sources, selection element, selection offset}.
    struct HeadAmpTable {
        uint32_t sourceElement;
        uint32_t selectionElement;
        uint32_t selectionOffset;
    };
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
    // kMemUserLevelRefused when the user level refuses; else the scene collection's data goes into the capture buffer.
    virtual int Capture(uint32_t mask, int checkSelector);
    // Pastes the captured settings of one kind (0 inputs, 1 outputs, 2 racks and effects, 3 patching and
    // names) into a stored scene, as the global paste filters and channel selections choose.
    virtual int PasteToScene(uint32_t kind, uint32_t scene, uint32_t mask, int checkSelector);
    virtual int RegisterPasteCallback(uint32_t mask, MemAPICallback function);
    virtual int RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual int UnregisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    virtual uint8_t* GetCaptureBuffer() const { return reinterpret_cast<uint8_t*>(m_capture); }

    uint32_t CaptureBytes() const { return m_dataWords * 4; }
    const InputRec* InputRecords() const { return m_inputs; }

private:
    int CheckOperation(int checkSelector);
    void CarryHeadAmps(uint8_t* entry, uint32_t mask, const HeadAmpTable& table);

    CMixerMemory* m_model;
    uint32_t m_dataWords = 0;
    uint32_t* m_capture = nullptr;
    InputRec* m_inputs = nullptr;
    uint8_t m_captured = 0;
};
