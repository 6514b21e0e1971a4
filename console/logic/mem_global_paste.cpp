/*
 * Snapshots the scene collection's data and a record for each of 56 inputs, so that a later paste
 * works from the moment of capture. AllocateBuffers has to succeed first, because Capture refuses
 * to run without the scene buffer. Capture fills both buffers, raises m_captured, which
 * PasteToScene tests before it writes, and then tells the registered listeners. The destructor
 * hands both buffers back to the model that allocated them, so the model must outlive this object.
 */
#include "console/logic/mem_global_paste.h"

#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_utils.h"

CGlobalPaste::CGlobalPaste(CMixerMemory* model) : m_model(model) { }

CGlobalPaste::~CGlobalPaste()
{
    m_model->Release(m_capture);
    m_model->Release(m_inputs);
}

int CGlobalPaste::AllocateBuffers()
{
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    uint32_t n = scenes ? scenes->DataSize() : 0;
    // Rounds up to whole 32-bit words: 10 bytes take 3 words, and 0 bytes take none, which leaves
    // m_capture null.
    m_dataWords = n / 4 + ((n % 4) ? 1 : 0);
    if (m_dataWords > 0) {
        m_capture = static_cast<uint32_t*>(m_model->Allocate(m_dataWords, kMemUnitWords, 0x08000000u));
        if (m_capture)
            std::memset(m_capture, 0, m_dataWords * 4);
    }
    uint32_t bytes = uint32_t(sizeof(InputRec)) * 56;
    // Aligned for the record's 32-bit fields.
    m_inputs = static_cast<InputRec*>(m_model->Allocate((bytes + 3) / 4, kMemUnitWords, 0x08000000u));
    if (m_inputs) {
        for (unsigned i = 0; i < 56; ++i)
            m_inputs[i] = InputRec {0, 0x20202020u, 0x20202020u, {}};
    }
    m_captured = 0;
    return 0;
}

int CGlobalPaste::Capture(uint32_t, int checkSelector)
{
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    if (scenes == nullptr || m_capture == nullptr)
        return kMemNotAvailable;
    if (CheckOperation(checkSelector) != 0)
        return kMemUserLevelRefused;
    int rc = scenes->ReadData(0, 0, reinterpret_cast<uint8_t*>(m_capture), m_dataWords * 4);
    if (rc != 0)
        return rc;
    CElement* patch = m_model->Element(ElemIdx::kPatchInInput);
    CElement* names = m_model->Element(ElemIdx::kNameInputChannel);
    for (uint32_t i = 0; i < 56 && m_inputs; ++i) {
        InputRec& r = m_inputs[i];
        r.patchSource = patch ? uint16_t(patch->GetRawValue(i, 0)) : 0;
        r.name1 = names ? uint32_t(names->GetRawValue(i, 0)) : 0x20202020u;
        r.name2 = names ? uint32_t(names->GetRawValue(i, 1)) : 0x20202020u;
        // A name word read as zero gets the same filler that AllocateBuffers uses, so a record
        // never holds a zero name.
        if (r.name1 == 0)
            r.name1 = 0x20202020u;
        if (r.name2 == 0)
            r.name2 = 0x20202020u;
        ElementAddressRec ha[4] = {};
        // Cleared on each capture: an input whose source yields no head-amp addresses must not
        // keep those of an earlier capture.
        std::memset(r.headAmp, 0, sizeof(r.headAmp));
        if (GetHeadAmpParamAddresses(m_model->Elements(), r.patchSource, ha))
            for (int k = 0; k < 4; ++k) {
                r.headAmp[k][0] = ha[k].element;
                r.headAmp[k][1] = uint16_t(ha[k].parameter);
                r.headAmp[k][2] = ha[k].channel;
            }
    }
    // Raised only after both buffers are filled and before the listeners run, so they already see
    // IsCaptured as true.
    m_captured = 1;
    if (m_model->NotificationsEnabled()) {
        MemAPINotifyRec rec {kEventGlobalPaste, m_model, 0, 0, 0, 0, 0, 0, 0};
        NotifyCallbackList(m_model->CallbackList(kEventGlobalPaste), kMaskAll, &rec);
    }
    return 0;
}

int CGlobalPaste::RegisterPasteCallback(uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallback(kEventGlobalPasteDone, mask, function);
}
int CGlobalPaste::RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RegisterCallback(list, mask, function);
}
int CGlobalPaste::UnregisterCallback(uint32_t list, uint32_t mask, MemAPICallback function)
{
    return m_model->RemoveCallback(list, mask, function);
}
