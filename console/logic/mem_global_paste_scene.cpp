// Global paste into a stored scene: the filters that choose what a paste
// writes, and the head-amp carry of the pasted inputs.
#include <algorithm>
#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_global_paste.h"
#include "console/model/mem_user_access.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "console/model/mem_model_utils.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;

namespace {

constexpr uint32_t kKinds = 4; // 0 inputs, 1 outputs, 2 racks and effects, 3 patching and names
constexpr uint32_t kFilterCount = 48;
constexpr uint32_t kFilterAll = 0, kFilterSends = 15, kFilterHeadAmp = 16, kFirstMixFilter = 18,
                   kFirstMatrixFilter = 34;
constexpr int32_t kFixedBusType = ConsoleFacts::kBusFixed;

// What the filters read, taken from the current memory before the scene is selected.
struct PasteSettings {
    uint8_t filterIn[kFilterCount];
    uint8_t filterOut[kFilterCount];
    uint8_t chSelIn[ConsoleFacts::kInputChannels];
    uint8_t chSelOut[27];
    uint8_t chSelOthers[28];
    int32_t mixBusType[ConsoleFacts::kMixes];
    int32_t matrixBusType[ConsoleFacts::kMatrices];
};
// One paste at a time runs, under the model lock.
PasteSettings gPaste;

void ReadSettings(CMixerMemory* model)
{
    auto fill = [&](uint32_t e, uint8_t* out, uint32_t n) {
        CElement* x = model->Element(e);
        for (uint32_t i = 0; i < n; ++i)
            out[i] = (x && i < x->Instances() && x->GetRawValue(i, 0) != 0) ? 1 : 0;
    };
    fill(kSetupGlobalPasteFilterIn, gPaste.filterIn, kFilterCount);
    fill(kSetupGlobalPasteFilterOut, gPaste.filterOut, kFilterCount);
    fill(kSetupGlobalPasteChSelIn, gPaste.chSelIn, ConsoleFacts::kInputChannels);
    fill(kSetupGlobalPasteChSelOut, gPaste.chSelOut, 27);
    fill(kSetupGlobalPasteChSelOthers, gPaste.chSelOthers, 28);
    for (uint32_t i = 0; i < ConsoleFacts::kMixes; ++i)
        gPaste.mixBusType[i] = model->Element(kMixBusType)->GetRawValue(i, 0);
    for (uint32_t i = 0; i < ConsoleFacts::kMatrices; ++i)
        gPaste.matrixBusType[i] = model->Element(kMatrixBusType)->GetRawValue(i, 0);
}

bool NeverPasted(uint32_t e)
{
    switch (e) {
    case kMixPair:
    case kMatrixPair:
    case kInputPair:
    case kInputDyna2Link:
    case kInputEQLink:
    case kMixDynaLink:
    case kMixEQLink:
    case kMatrixDynaLink:
    case kMatrixEQLink:
    case kStereoPair:
    case kStereoDynaLink:
    case kStereoEQLink:
        return true;
    default:
        return false;
    }
}

// The filter instance that must be on for an element; 0 for none.
uint32_t FilterGroup(uint32_t e)
{
    switch (e) {
    case kInputAttenuator:
    case kMixAttenuator:
    case kMatrixAttenuator:
    case kStereoAttenuator:
        return 1;
    case kInputHPF:
    case kInputEQ:
    case kMixEQ:
    case kMatrixEQ:
    case kStereoEQ:
        return 2;
    case kInputDyna1Pair:
    case kInputDynamics1:
        return 3;
    case kInputDyna2Pair:
    case kInputDynamics2:
    case kMixDynaPair:
    case kMixDynamics:
    case kMatrixDynaPair:
    case kMatrixDynamics:
    case kStereoDynaPair:
    case kStereoDynamics:
        return 4;
    case kInputFader:
    case kMixFader:
    case kMatrixFader:
    case kStereoFader:
        return 6;
    case kInputOn:
    case kMixOn:
    case kMatrixOn:
    case kStereoOn:
        return 7;
    case kInputPan:
    case kMixBalance:
    case kMatrixBalance:
    case kStereoBalance:
        return 8;
    case kInputInsert:
    case kMixInsert:
    case kMatrixInsert:
    case kStereoInsert:
        return 9;
    default:
        return 0;
    }
}

// The bus a send parameter goes to: {0 none, 1 mix, 2 matrix} and its number.
int SendBus(uint32_t e, uint32_t p, uint32_t* bus)
{
    switch (e) {
    case kInputToMix:
        if (p < uint32_t(ConsoleFacts::kFirstSendParam))
            return 0;
        *bus = uint32_t(ConsoleFacts::sendBusOf(int(p)));
        return 1;
    case kInputToMixPan:
        *bus = p * 2;
        return 1;
    case kInputToMatrix:
    case kMixToMatrix:
    case kStereoToMatrix:
        if (p < uint32_t(ConsoleFacts::kFirstSendParam))
            return 0;
        *bus = uint32_t(ConsoleFacts::sendBusOf(int(p)));
        return 2;
    case kInputToMatrixPan:
    case kMixToMatrixPan:
    case kStereoToMatrixPan:
        *bus = p * 2;
        return 2;
    default:
        return 0;
    }
}

bool ElementRule(uint32_t e, uint32_t p, const uint8_t* filter)
{
    if (NeverPasted(e))
        return false;
    uint32_t bus = 0;
    if (const int kind = SendBus(e, p, &bus)) {
        const int32_t type = kind == 1 ? gPaste.mixBusType[bus % ConsoleFacts::kMixes]
                                       : gPaste.matrixBusType[bus % ConsoleFacts::kMatrices];
        if (type == kFixedBusType)
            return false;
        if (filter[kFilterAll])
            return true;
        if (!filter[kFilterSends])
            return false;
        return filter[(kind == 1 ? kFirstMixFilter : kFirstMatrixFilter) + bus] != 0;
    }
    if (filter[kFilterAll])
        return true;
    const uint32_t g = FilterGroup(e);
    return g != 0 && filter[g] != 0;
}

bool IsInputElement(uint32_t e) { return (e >= kInputPair && e <= kInputToMatrixPan) || e == kGroupID_Input; }
bool IsOutputElement(uint32_t e) { return e >= kMixPostToStereo && e <= kStereoToMatrixPan; }
// The output selection index of an output element's instance: mixes 0.., matrices 16.., stereo 24...
uint32_t OutputSelection(uint32_t e, uint32_t i)
{
    if (e < kMatrixFadeTime)
        return i;
    if (e < kStereoFadeTime)
        return 16 + i;
    return 24 + i;
}

bool InputFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    if (!IsInputElement(e) || i >= 56 || !gPaste.chSelIn[i])
        return false;
    return ElementRule(e, p, gPaste.filterIn);
}
bool OutputFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    // The sends from the inputs to a mix or matrix belong to the bus they go to.
    uint32_t bus = 0;
    if (IsInputElement(e)) {
        const int kind = SendBus(e, p, &bus);
        if (kind == 0 || !gPaste.chSelOut[kind == 1 ? bus % 16 : 16 + bus % 8])
            return false;
        return ElementRule(e, p, gPaste.filterOut);
    }
    if (!IsOutputElement(e))
        return false;
    const uint32_t s = OutputSelection(e, i);
    if (s >= 27 || !gPaste.chSelOut[s])
        return false;
    return ElementRule(e, p, gPaste.filterOut);
}
bool RackFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    if (e != kRackMount && e != kGEQ && e != kEffect && e != kPEQ)
        return false;
    return i < 28 && gPaste.chSelOthers[i] != 0;
}
bool PatchFilter(CElement** el, uint32_t e, uint32_t p, uint32_t i, int)
{
    switch (e) {
    case kPatchInInput:
    case kPatchInInsertInput:
    case kNameInputChannel:
    case kIconInputChannel:
        return i < 56 && gPaste.chSelIn[i] != 0;
    case kNameMixModule:
    case kIconMixChannel:
        return i < 16 && gPaste.chSelOut[i] != 0;
    case kNameMatrixModule:
    case kIconMatrixChannel:
        return i < 8 && gPaste.chSelOut[16 + i] != 0;
    case kNameStereoOutModule:
    case kIconStereoChannel:
        return i < 3 && gPaste.chSelOut[24 + i] != 0;
    default:
        return false;
    }
}
// The channels whose head amps a paste carries: their patch sources and their selection.
constexpr CGlobalPaste::HeadAmpTable kInputHeadAmps[2] = {{kPatchInInput, kSetupGlobalPasteChSelIn, 0},
                                                          {kPatchInInsertInput, kSetupGlobalPasteChSelIn, 0}};
constexpr CGlobalPaste::HeadAmpTable kOutputHeadAmps[3] = {{kPatchInInsertMix, kSetupGlobalPasteChSelOut, 0},
                                                           {kPatchInInsertMatrix, kSetupGlobalPasteChSelOut, 16},
                                                           {kPatchInInsertStereo, kSetupGlobalPasteChSelOut, 24}};
constexpr uint32_t kMaxHeadAmpChannels = 56;

constexpr ElementCallbackFn kFilters[kKinds] = {InputFilter, OutputFilter, RackFilter, PatchFilter};

// --- the scene library's entry state and the finish of a pasted entry. The
// library's own state lives in its kBackupLibrary instance: the current scene
// (kLibNow) and the scene a recall undo returns from (kLibRecallUndoNum).
enum : int { kEntryFree = 0, kEntryProtected = 1, kEntryRecalling = 2 };

int32_t SceneState(CMixerMemory* model, uint32_t parameter)
{
    CElement* state = model->Element(kBackupLibrary);
    return state ? state->GetRawValue(kLibraryScene, parameter) : -1;
}

// Nonzero while an entry cannot take a paste: it is protected, or it is being recalled.
int EntryState(CLibraryBase* scenes, uint32_t entry)
{
    if (scenes->IsEntryProtected(entry))
        return kEntryProtected;
    uint16_t recalling = 0;
    if (scenes->RecallState(&recalling) && recalling == entry)
        return kEntryRecalling;
    return kEntryFree;
}

// The current scene changed under the windows and the console: they read it again.
void RefreshIfCurrent(CMixerMemory* model, uint32_t entry, uint32_t mask)
{
    if (SceneState(model, kLibNow) == int32_t(entry))
        model->Element(kBackupLibrary)->SetChanged(kLibraryScene, kLibNow, mask);
}

// A recall undo of the pasted scene would restore settings from before a scene
// that no longer holds what was recalled; the store and edit undo copies of the
// entry no longer match its data.
void DropUndoIfCurrent(CMixerMemory* model, CLibraryBase* scenes, uint32_t entry)
{
    if (SceneState(model, kLibNow) == int32_t(entry) || SceneState(model, kLibRecallUndoNum) == int32_t(entry))
        scenes->DropRecallUndo();
    scenes->DropStoreUndoIfEntry(entry);
    scenes->DropEditUndoIfEntry(entry);
}

// The entry's data changed: its checksum is renewed and it counts as holding data.
void MarkEntryEdited(CLibraryBase* scenes, uint32_t entry, uint8_t* data)
{
    scenes->SealBlock(data);
    scenes->SetValidFlag(entry, true);
}

} // namespace

int CGlobalPaste::CheckOperation(int checkSelector)
{
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    if (checkSelector == kUserOpNone || scenes == nullptr)
        return 0;
    constexpr uint32_t kVariantFlag = 1;
    int op = kUserOpSceneStore;
    if (checkSelector == kUserOpLibraryOwn)
        op = (scenes->Capabilities() & kVariantFlag) ? kUserOpLibraryStore : kUserOpSceneStore;
    else if (checkSelector == kUserOpSceneStore || checkSelector == kUserOpLibraryStore)
        op = checkSelector;
    return scenes->CheckUserLevel(op, kUserOpSceneStore, kUserOpLibraryStore) ? kMemUserLevelRefused : 0;
}

void CGlobalPaste::CarryHeadAmps(uint8_t* entry, uint32_t, const HeadAmpTable& table)
{
    CElement** el = m_model->Elements();
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    CElement* sources = m_model->Element(table.sourceElement);
    if (sources == nullptr)
        return;
    const uint8_t* selected = table.selectionElement == kSetupGlobalPasteChSelIn ? gPaste.chSelIn : gPaste.chSelOut;
    const uint32_t count = std::min(sources->Instances(), kMaxHeadAmpChannels);
    for (uint32_t c = 0; c < count; ++c) {
        if (!selected[table.selectionOffset + c])
            continue;
        // The values of the head amp that feeds the channel now ...
        ElementAddressRec now[4];
        if (!GetHeadAmpParamAddresses(el, uint32_t(sources->GetRawValue(c, 0)), now))
            continue;
        int32_t values[4];
        for (int k = 0; k < 4; ++k)
            values[k] = m_model->Element(now[k].element)->GetRawValue(now[k].channel, uint32_t(now[k].parameter));
        // ... go to the head amp that feeds it in the scene.
        int32_t source = 0;
        ElementAddressRec there[4];
        if (scenes->ReadBlockParam(table.sourceElement, 0, c, &source, entry) != 0 ||
            !GetHeadAmpParamAddresses(el, uint32_t(source), there))
            continue;
        for (int k = 0; k < 4; ++k)
            scenes->SetBlockValue(there[k].element, uint32_t(there[k].parameter), there[k].channel, values[k], entry);
    }
}

int CGlobalPaste::PasteToScene(uint32_t kind, uint32_t scene, uint32_t mask, int checkSelector)
{
    CLibraryBase* scenes = m_model->Library(kLibraryScene);
    if (!m_captured || scenes == nullptr || m_capture == nullptr)
        return kMemNotAvailable;
    // Only the four kinds that have filters can be pasted.
    if (kind >= kKinds)
        return kMemOutOfRange;
    if (scene <= scenes->LastPresetEntry())
        return kMemReadOnly;
    if (scene >= scenes->UserEntryCount())
        return kMemOutOfRange;
    if (EntryState(scenes, scene) != kEntryFree)
        return kMemProtected;
    if (!scenes->IsEntryValid(scene))
        return kMemNotAvailable;
    if (scenes->IsPresetEntry(scene))
        return kMemReadOnly;
    if (CheckOperation(checkSelector) != 0)
        return kMemUserLevelRefused;
    ReadSettings(m_model);
    const bool carryInputHeadAmps = kind == 0 && (gPaste.filterIn[kFilterAll] || gPaste.filterIn[kFilterHeadAmp]);
    uint8_t* entry = nullptr;
    int rc = scenes->EntryDataPointer(scene, &entry);
    if (rc != 0 || entry == nullptr)
        return rc != 0 ? rc : kMemNotAvailable;
    // The scene becomes the model's data buffer, and the captured settings are
    // recalled into it through the scene collection, with the kind's filter in
    // place of the collection's own for the time of the recall.
    CElement* e0 = m_model->Element(kSharedStateElement);
    rc = e0->SelectLibraryEntry(scene);
    if (rc != 0)
        return rc;
    const ElementCallbackFn saved = scenes->GetCallback();
    scenes->SetLinkedObject(kFilters[kind]);
    rc = scenes->WriteData(0, 0, mask, reinterpret_cast<const uint8_t*>(m_capture), scenes->DataSize(), 1, kUserOpNone);
    scenes->SetLinkedObject(saved);
    // The head amps are read in the current memory and written into the entry's block.
    e0->SetClientBuffer(e0->GetHomeBuffer(), false);
    if (rc != 0)
        return rc; // a refused recall has written nothing
    if (kind == 0) {
        if (carryInputHeadAmps)
            CarryHeadAmps(entry, mask, kInputHeadAmps[0]);
        if (gPaste.filterIn[kFilterAll])
            CarryHeadAmps(entry, mask, kInputHeadAmps[1]);
    }
    if (kind == 1 && gPaste.filterOut[kFilterAll])
        for (const HeadAmpTable& t : kOutputHeadAmps)
            CarryHeadAmps(entry, mask, t);
    MarkEntryEdited(scenes, scene, entry);
    DropUndoIfCurrent(m_model, scenes, scene);
    RefreshIfCurrent(m_model, scene, mask);
    if (m_model->NotificationsEnabled()) {
        MemAPINotifyRec rec {kEventGlobalPasteDone, m_model, kind, 0, 1, scene, 0, 0, 0};
        NotifyCallbackList(m_model->CallbackList(kEventGlobalPasteDone), kMaskAll, &rec);
    }
    return 0;
}
