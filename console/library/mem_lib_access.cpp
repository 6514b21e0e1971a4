/*
 * Gives one library two kinds of access behind the ILibAccessor interface: CLibAccessMapi works on
 * numbered entries in the console's library, CLibAccessFile on a single data block in memory and
 * ignores the entry number. Both ask ResolveTarget which variant and channel the present key
 * selection means, let CLibraryBase do the data work, and turn its codes into E_FAIL and a text
 * through SetLastError. In the file accessor, setters create a missing block, while getters need
 * one to exist. ScenePatchLink runs just before a scene is stored and brings the scene's links to
 * the patch and head-amp libraries up to date.
 */
#include "console/library/mem_lib_access.h"

#include <QMdiArea>
#include <QVariant>

#include <cstring>

#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_entry_info.h"
#include "console/model/mem_proc_params.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_task.h"
#include "platform/sdk/console_facts.h"

namespace {

constexpr uint32_t kConsoleWriteBit = 0x800;

// Selected-channel numbering: inputs, mixes, matrices, stereo and mono.
constexpr int32_t kFirstMix = ConsoleFacts::kFirstMixChannel, kFirstMatrix = ConsoleFacts::kFirstMatrixChannel,
                  kFirstStereo = ConsoleFacts::kFirstStereoChannel, kLastStereo = ConsoleFacts::kLastChannel;

// Scene parameters the accessors read and write by element.
constexpr uint32_t kFocusRecallMode = 1;
// Both are parameters of the element kSceneFadeTimeEnable.
constexpr uint32_t kFadeLevelOn = 0, kFadeTimeMaster = 3;
constexpr uint32_t kHAPhantom = 0;
constexpr uint32_t kPreferenceLinkedProtect = 14; // console preference 14 (channel of kSetupPreference)
constexpr uint32_t kYearBase = 2000;

// Month and day are stored from zero, so month 3 becomes 2 and day 15 becomes 14. The year is one
// byte counted from kYearBase, which reaches 255 years beyond it. FromStamp must undo exactly
// these offsets.
void StampBytes(const QDateTime& when, uint8_t six[6])
{
    const QDate d = when.date();
    const QTime t = when.time();
    six[0] = uint8_t(d.year() - int(kYearBase));
    six[1] = uint8_t(d.month() - 1);
    six[2] = uint8_t(d.day() - 1);
    six[3] = uint8_t(t.hour());
    six[4] = uint8_t(t.minute());
    six[5] = uint8_t(t.second());
}

// Six zero bytes give the first day of the base year at midnight. Bytes that form no real date or
// time give an invalid QDateTime, which callers can test with isValid().
QDateTime FromStamp(const uint8_t six[6])
{
    return QDateTime(QDate(int(kYearBase) + six[0], six[1] + 1, six[2] + 1), QTime(six[3], six[4], six[5], 0));
}

// A scene's link to a patch or head-amp library entry, as the accessor answers it.
long ReadSceneLink(CLibraryBase* scenes, int (CLibraryBase::*get)(uint32_t, uint16_t*, uint8_t*), uint16_t entry,
                   uint16_t* number, bool* on)
{
    // The library reports the switch as a byte, so it is read into a local first. On failure *on
    // stays as the caller left it, and the accessor's error text is not touched.
    uint8_t o = 0;
    if ((scenes->*get)(entry, number, &o) != 0)
        return long(E_FAIL);
    *on = o != 0;
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared

ILibAccessor::ILibAccessor(CLibraryBase* library, IMemAPI* memApi, uint32_t number)
    : m_library(library), m_memApi(memApi), m_number(number)
{
}

ILibAccessor::~ILibAccessor() = default;

// Folds the library's many codes into 0 or E_FAIL; the particular reason survives only as text in
// m_lastError. Code 0 clears that text, so a successful call also removes the message of an
// earlier failure.
long ILibAccessor::SetLastError(int code)
{
    switch (code) {
    case 0:
        // A null string, not just an empty one: CLibAccessFile::StoreEntry uses isNull() to tell
        // whether the capture worked.
        m_lastError = QString();
        return 0;
    case kMemNotAvailable:
        m_lastError = QStringLiteral("Not available.");
        break;
    case kMemReadOnly:
        m_lastError = QStringLiteral("Read only.");
        break;
    case kMemDifferentKind:
        m_lastError = QStringLiteral("Different kinds of data.");
        break;
    case kMemProtected:
        m_lastError = QStringLiteral("Protected.");
        break;
    case kMemEffectNotAvailable:
        m_lastError = QStringLiteral("Effect is unavailable.");
        break;
    case -15:
        m_lastError = QStringLiteral("Insufficient memory capacity.");
        break;
    case kMemAccessDenied:
        m_lastError = QStringLiteral("Read only  or  Protected.");
        break;
    default:
        m_lastError = QStringLiteral("Unknown Error");
        break;
    }
    return long(E_FAIL);
}

// For refusals decided here, where there is no library code to translate.
long ILibAccessor::Fail(const char* text)
{
    m_lastError = QString::fromLatin1(text);
    return long(E_FAIL);
}

void ILibAccessor::Refresh()
{
    if (QMdiArea* workspace = m_memApi->MAPI_workspace(nullptr))
        m_memApi->MAPI_forceRecursiveUpdate(workspace);
}

void ILibAccessor::Alert()
{
    if (MemAPITask_qarn3* task = m_memApi->MAPI_task(nullptr))
        task->alert();
}

// Derives the library's variant and channel from the console's current selection, so the same call
// can reach another channel once the user selects one. It returns false when the selected channel
// does not suit the library, for example a mix for an input EQ; callers must not use the outputs
// then.
bool ILibAccessor::ResolveTarget(int flag, uint32_t* variant, uint32_t* channel)
{
    auto key = [&](uint32_t parameter) {
        return m_memApi->MAPI_getValue(short(ElemIdx::kBackupKeySelect), short(parameter), 0, 0, nullptr);
    };
    const int32_t s = key(ParamIdx::kKeySelectSelCh);
    const bool input = s >= 0 && s < kFirstMix;
    // Mix, matrix and stereo take three successive variants from `base`. Output channels and EQs
    // start at 0, output dynamics at 2, because variants 0 and 1 of that library belong to the
    // inputs. The channel comes from the selection key of the group concerned, not from s.
    auto output = [&](uint32_t base) -> bool {
        if (s >= kFirstMix && s < kFirstMatrix)
            return *variant = base, *channel = uint32_t(key(ParamIdx::kKeySelectMix)), true;
        if (s >= kFirstMatrix && s < kFirstStereo)
            return *variant = base + 1, *channel = uint32_t(key(ParamIdx::kKeySelectMatrix)), true;
        if (s >= kFirstStereo && s <= kLastStereo)
            return *variant = base + 2, *channel = uint32_t(key(ParamIdx::kKeySelectStereo)), true;
        return false;
    };
    switch (m_number) {
    case kLibraryScene:
        *variant = 0;
        *channel = 0;
        return true;
    case kLibraryInputChannel:
    case kLibraryInputEQ:
        if (!input)
            return false;
        *variant = 0;
        *channel = uint32_t(key(ParamIdx::kKeySelectIn));
        return true;
    case kLibraryOutputChannel:
    case kLibraryOutputEQ:
        return output(0);
    case kLibraryDynamics:
        // `flag` picks between the two input dynamics; for outputs it has no effect.
        if (input) {
            *variant = flag != 0 ? 1 : 0;
            *channel = uint32_t(key(ParamIdx::kKeySelectIn));
            return true;
        }
        return output(2);
    case kLibraryGEQ: {
        const int32_t g = key(ParamIdx::kKeySelectGEQ);
        // Units are selected as 1 to 16 but addressed in pairs: 1 and 2 give channel 0, 3 and 4
        // give 1, and 15 and 16 give 7.
        if (g < 1 || g > 16)
            return false;
        *variant = 0;
        *channel = uint32_t((g - 1) / 2);
        return true;
    }
    case kLibraryEffect:
        *variant = 0;
        *channel = uint32_t(key(ParamIdx::kKeySelectEff));
        return true;
    case kLibraryInputPatch:
    case kLibraryOutputPatch:
    // *variant is not set for these kinds; it keeps the 0 that each caller in this code starts it
    // with.
    case kLibraryHeadAmp:
        *channel = 0;
        return true;
    default:
        return false;
    }
}

// Copies the selected channel's present data into the block. The return value is 0 even when this
// fails, so callers must look at m_lastError.
long ILibAccessor::CaptureFromConsole(QByteArray* block, int flag)
{
    // Only a null block is allocated. An existing one is overwritten in place, and its own size is
    // the limit passed to ReadData.
    if (block->isNull())
        *block = QByteArray(qsizetype(m_library->DataSize()), 0);
    uint32_t variant = 0, channel = 0;
    if (!ResolveTarget(flag, &variant, &channel)) {
        Fail("Different Kinds of Data");
        return 0;
    }
    const int rc =
        m_library->ReadData(variant, channel, reinterpret_cast<uint8_t*>(block->data()), uint32_t(block->size()));
    SetLastError(rc);
    if (rc == 0)
        Refresh();
    return 0;
}

// The reverse of CaptureFromConsole, but its result does report failure. An empty block is refused
// before the selection is looked at and without setting an error text.
long ILibAccessor::ApplyToConsole(const QByteArray& block, int flag, int keepCallback)
{
    if (block.isEmpty())
        return long(E_FAIL);
    uint32_t variant = 0, channel = 0;
    if (!ResolveTarget(flag, &variant, &channel))
        return Fail("Different Kinds of Data");
    const int rc = m_library->WriteData(variant, channel, m_memApi->MAPI_allClientsMask(),
                                        reinterpret_cast<const uint8_t*>(block.constData()), uint32_t(block.size()),
                                        keepCallback, 0);
    if (SetLastError(rc) != 0)
        return long(E_FAIL);
    Alert();
    return 0;
}

// Tells where an entry of this library keeps its type. Kinds that answer false have none, and
// GetEntryType then returns 0 together with E_FAIL.
bool ILibAccessor::TypeParameter(uint32_t* element, uint32_t* parameter) const
{
    switch (m_number) {
    case kLibraryInputChannel:
    case kLibraryOutputChannel:
        *element = ElemIdx::kBackupLibraryExtra;
        *parameter = 0;
        return true;
    case kLibraryDynamics:
        *element = ElemIdx::kInputDynamics1;
        *parameter = 1;
        return true;
    case kLibraryGEQ:
        *element = ElemIdx::kGEQ;
        *parameter = 0;
        return true;
    case kLibraryEffect:
        *element = ElemIdx::kEffect;
        *parameter = 10;
        return true;
    default:
        return false;
    }
}

long ILibAccessor::NotSupportedA() { return long(E_FAIL); }
long ILibAccessor::NotSupportedB() { return long(E_FAIL); }

long ILibAccessor::EntryDataSize(uint16_t, uint32_t* size)
{
    *size = m_library->DataSize();
    return 0;
}

long ILibAccessor::GetEntryType(uint16_t entry, int16_t* type)
{
    uint32_t element = 0, parameter = 0;
    *type = 0;
    if (!TypeParameter(&element, &parameter))
        return long(E_FAIL);
    int32_t v = 0;
    // ReadParam is the derived class's, so the same code reads a console entry or a file block.
    const long rc = ReadParam(entry, element, parameter, &v);
    *type = int16_t(v);
    return rc;
}

long ILibAccessor::SetFocusRecallMode(uint16_t entry, int16_t value, uint32_t mask)
{
    // No test for the scene library is needed here, since both versions of WriteParam refuse other
    // kinds. ReadParam accepts them, so the scene getters go through ReadSceneField, which makes
    // the test.
    return WriteParam(entry, ElemIdx::kSceneFocusRecallMaster, kFocusRecallMode, value, mask);
}

template <class T> long ILibAccessor::ReadSceneField(uint16_t entry, uint32_t element, uint32_t parameter, T* value)
{
    if (m_number != kLibraryScene)
        return long(E_FAIL);
    int32_t v = 0;
    // After a failed read the value comes from v, which starts at 0. For another kind of library
    // the caller's variable is not touched at all.
    const long rc = ReadParam(entry, element, parameter, &v);
    *value = T(v);
    return rc;
}

long ILibAccessor::GetFocusRecallMode(uint16_t entry, int16_t* value)
{
    return ReadSceneField(entry, ElemIdx::kSceneFocusRecallMaster, kFocusRecallMode, value);
}

long ILibAccessor::SetFadeLevelOn(uint16_t entry, bool on, uint32_t mask)
{
    return WriteParam(entry, ElemIdx::kSceneFadeTimeEnable, kFadeLevelOn, on ? 1 : 0, mask);
}

long ILibAccessor::GetFadeLevelOn(uint16_t entry, bool* on)
{
    return ReadSceneField(entry, ElemIdx::kSceneFadeTimeEnable, kFadeLevelOn, on);
}

long ILibAccessor::SetFadeTimeMaster(uint16_t entry, uint16_t value, uint32_t mask)
{
    return WriteParam(entry, ElemIdx::kSceneFadeTimeEnable, kFadeTimeMaster, value, mask);
}

long ILibAccessor::GetFadeTimeMaster(uint16_t entry, uint16_t* value)
{
    return ReadSceneField(entry, ElemIdx::kSceneFadeTimeEnable, kFadeTimeMaster, value);
}

long ILibAccessor::GetHaPhantom(uint16_t entry, int16_t* value)
{
    *value = 0;
    // Answers for the input channel library only. The 0 stored beforehand is what a caller sees on
    // refusal.
    if (m_number != kLibraryInputChannel)
        return long(E_FAIL);
    int32_t v = 0;
    const long rc = ReadParam(entry, ElemIdx::kInputHA, kHAPhantom, &v);
    *value = int16_t(v);
    return rc;
}

// ---------------------------------------------------------------------------
// The console's library

CLibAccessMapi::CLibAccessMapi(IMemAPI* memApi, int library, CLibraryBase* lib)
    : ILibAccessor(lib, memApi, uint32_t(library))
{
}

// Stores the selected channel's data, or the current scene, as a library entry. For scenes, the
// links and the time stamp are written first, so that they are in place when the library stores
// the entry.
long CLibAccessMapi::StoreEntry(uint16_t entry, int flag, uint32_t mask)
{
    uint32_t variant = 0, channel = 0;
    if (!ResolveTarget(flag, &variant, &channel))
        return Fail("Different Kinds of Data");
    if (m_number == kLibraryScene) {
        CMixerMemory* model = m_library->Model();
        const struct {
            uint32_t library, element;
        } links[] = {{kLibraryInputPatch, ElemIdx::kSceneInPatchLink},
                     {kLibraryOutputPatch, ElemIdx::kSceneOutPatchLink},
                     {kLibraryHeadAmp, ElemIdx::kSceneHALink}};
        for (const auto& l : links) {
            // Each of the three libraries may store an entry of its own here, if its current patch
            // was edited or the entry it would link to is not valid.
            ScenePatchLink link(m_memApi, model->Library(l.library), m_library, l.library, l.element);
            link.Update(mask);
        }
        // The stamp goes to the current state, not to the target entry. Its result is not
        // examined; the error text that counts is the one StoreEntry sets below.
        SetTimeStamp(uint16_t(kSceneCurrentState), QDateTime::currentDateTime(), mask);
    }
    if (SetLastError(m_library->StoreEntry(variant, channel, entry, mask, 0)) != 0)
        return long(E_FAIL);
    Refresh();
    Alert();
    return 0;
}

long CLibAccessMapi::RecallEntry(uint16_t entry, int flag, uint32_t mask)
{
    uint32_t variant = 0, channel = 0;
    if (!ResolveTarget(flag, &variant, &channel))
        return Fail("Different Kinds of Data");
    // The lock spans the recall and the alert. The refusal above returns before it is taken and
    // nothing returns while it is held; keep it so, or the lock would stay on.
    m_memApi->MAPI_lock(true);
    const long rc = SetLastError(m_library->RecallEntry(variant, channel, entry, mask, 0, 0));
    if (rc == 0)
        Alert();
    m_memApi->MAPI_lock(false);
    return rc;
}

long CLibAccessMapi::ClearEntry(uint16_t entry)
{
    if (m_number == kLibraryScene)
        return SetLastError(m_library->ClearEntries(entry, 1, kMaskAll, 0));
    return SetLastError(m_library->ClearEntry(entry, kMaskAll, 0));
}

long CLibAccessMapi::UndoStore(uint32_t argument) { return SetLastError(m_library->ExecStoreUndo(argument, 0)); }

// Unlike UndoStore and UndoClear, this one also redraws the workspace and alerts the task after
// success.
long CLibAccessMapi::UndoRecall(uint32_t mask, int flag)
{
    if (SetLastError(m_library->ExecRecallUndo(mask, flag, 0)) != 0)
        return long(E_FAIL);
    Refresh();
    Alert();
    return 0;
}

long CLibAccessMapi::UndoClear(uint32_t argument) { return SetLastError(m_library->ExecClearUndo(argument, 0)); }

// Nothing to prepare: UndoRecall relies on the library's own ExecRecallUndo, whereas
// CLibAccessFile has to take a snapshot.
long CLibAccessMapi::PrepareRecallUndo(int) { return 0; }

long CLibAccessMapi::ReadEntryData(uint16_t entry, QByteArray* data)
{
    uint32_t size = 0;
    EntryDataSize(entry, &size);
    QByteArray block(qsizetype(size), 0);
    // Goes in as the room available and comes back as the bytes used, to which the block is then
    // cut. The caller's array is replaced only on success.
    uint32_t length = size;
    if (SetLastError(m_library->ReadEntryData(entry, reinterpret_cast<uint8_t*>(block.data()), &length, 1)) != 0)
        return long(E_FAIL);
    block.truncate(qsizetype(length));
    *data = block;
    return 0;
}

long CLibAccessMapi::WriteEntryData(uint16_t entry, const uint8_t* data, uint32_t size, uint32_t mask, int force)
{
    // The console write bit is added to whatever mask the caller gives; `force` is handed on
    // unchanged.
    if (SetLastError(m_library->WriteEntryData(entry, data, size, mask | kConsoleWriteBit, force, 0)) != 0)
        return long(E_FAIL);
    Refresh();
    Alert();
    return 0;
}

long CLibAccessMapi::IsEntryValid(uint16_t entry, bool* valid)
{
    *valid = m_library->IsEntryValid(entry);
    return 0;
}

// The mask argument is ignored: the title is written with kMaskAll. Several other setters of this
// class do the same.
long CLibAccessMapi::SetEntryTitle(uint16_t entry, const char* title16, uint32_t)
{
    if (SetLastError(m_library->SetEntryTitle(entry, title16, kMaskAll, 0)) != 0)
        return long(E_FAIL);
    Refresh();
    Alert();
    return 0;
}

long CLibAccessMapi::GetEntryTitle(uint16_t entry, char* title16)
{
    // The library writes into a local buffer with room for a terminator. The caller gets exactly
    // 16 characters without one, and nothing at all on failure.
    char text[17] = {};
    const long rc = SetLastError(m_library->GetEntryTitle(entry, text));
    if (rc == 0)
        std::memcpy(title16, text, 16);
    return rc;
}

long CLibAccessMapi::SetEntryProtect(uint16_t entry, bool on, uint32_t)
{
    if (SetLastError(m_library->SetEntryProtect(entry, on, kMaskAll, 0)) != 0)
        return long(E_FAIL);
    Refresh();
    return 0;
}

// For patch and head-amp entries the answer is not a stored flag: such an entry counts as
// protected while a protected scene links to it. Other kinds ask the library for the entry's own
// protection.
long CLibAccessMapi::GetEntryProtect(uint16_t entry, bool* on)
{
    switch (m_number) {
    case kLibraryInputPatch:
        *on = IsLinkedFromProtectedScene("lib_in_patch_num", entry);
        break;
    case kLibraryOutputPatch:
        *on = IsLinkedFromProtectedScene("lib_out_patch_num", entry);
        break;
    case kLibraryHeadAmp:
        *on = IsLinkedFromProtectedScene("lib_ha_patch_num", entry);
        break;
    default:
        *on = m_library->IsEntryProtected(entry);
        break;
    }
    return 0;
}

long CLibAccessMapi::GetEntryReadOnly(uint16_t entry, bool* on)
{
    *on = m_library->IsPresetEntry(entry);
    return 0;
}

long CLibAccessMapi::SetInPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t)
{
    return SetLastError(m_library->SetSceneInPatchLink(entry, number, on, kMaskAll));
}

long CLibAccessMapi::GetInPatchLink(uint16_t entry, uint16_t* number, bool* on)
{
    return ReadSceneLink(m_library, &CLibraryBase::GetSceneInPatchLink, entry, number, on);
}

long CLibAccessMapi::SetOutPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t)
{
    return SetLastError(m_library->SetSceneOutPatchLink(entry, number, on, kMaskAll));
}

long CLibAccessMapi::GetOutPatchLink(uint16_t entry, uint16_t* number, bool* on)
{
    return ReadSceneLink(m_library, &CLibraryBase::GetSceneOutPatchLink, entry, number, on);
}

long CLibAccessMapi::SetHaPatchLink(uint16_t entry, uint16_t number, bool on, uint32_t)
{
    return SetLastError(m_library->SetSceneHALink(entry, number, on, kMaskAll));
}

long CLibAccessMapi::GetHaPatchLink(uint16_t entry, uint16_t* number, bool* on)
{
    return ReadSceneLink(m_library, &CLibraryBase::GetSceneHALink, entry, number, on);
}

long CLibAccessMapi::SetEntryComment(uint16_t entry, const char* bytes, uint32_t length, uint32_t)
{
    // Only the low byte of the length is passed on, so lengths up to 255 arrive unchanged.
    return SetLastError(m_library->SetSceneComment(entry, bytes, length & 0xFF, kMaskAll, 0));
}

long CLibAccessMapi::GetEntryComment(uint16_t entry, char* text33)
{
    return SetLastError(m_library->GetSceneComment(entry, text33));
}

long CLibAccessMapi::SetMidiMessage(uint16_t entry, const uint16_t* words, bool txOn, uint32_t mask)
{
    return SetLastError(m_library->SetSceneMIDIMessage(entry, words, txOn, mask));
}

long CLibAccessMapi::GetMidiMessage(uint16_t entry, uint16_t* words, bool* txOn)
{
    uint8_t on = 0;
    const long rc = SetLastError(m_library->GetSceneMIDIMessage(entry, words, &on));
    if (rc == 0)
        *txOn = on != 0;
    return rc;
}

long CLibAccessMapi::SetTimeStamp(uint16_t entry, const QDateTime& when, uint32_t)
{
    // Only scenes carry a stamp, and entry 0 is refused. The file version instead accepts other
    // kinds and does nothing.
    if (entry == 0 || m_number != kLibraryScene)
        return long(E_FAIL);
    uint8_t six[6];
    StampBytes(when, six);
    return SetLastError(m_library->SetSceneDateTime(entry, six, kMaskAll));
}

long CLibAccessMapi::GetTimeStamp(uint16_t entry, QDateTime* when)
{
    if (entry == 0)
        return long(E_FAIL);
    uint8_t six[6] = {};
    if (SetLastError(m_library->GetSceneDateTime(entry, six)) != 0)
        return long(E_FAIL);
    *when = FromStamp(six);
    return 0;
}

long CLibAccessMapi::SetGpiOut(uint16_t entry, uint8_t index, uint8_t value, uint32_t)
{
    return SetLastError(m_library->SetSceneGPIOut(entry, index, value, kMaskAll));
}

long CLibAccessMapi::GetGpiOut(uint16_t entry, uint8_t index, uint8_t* value)
{
    // The result is compared directly, without SetLastError, so a text from an earlier call stays
    // in place.
    return m_library->GetSceneGPIOut(entry, index, value) == 0 ? 0 : long(E_FAIL);
}

long CLibAccessMapi::SetRemoteTransport(uint16_t entry, uint8_t remote, uint8_t transport, uint32_t)
{
    return SetLastError(m_library->SetSceneRemoteTransport(entry, remote, transport, kMaskAll));
}

long CLibAccessMapi::GetRemoteTransport(uint16_t entry, uint8_t* remote, uint8_t* transport)
{
    return SetLastError(m_library->GetSceneRemoteTransport(entry, remote, transport));
}

long CLibAccessMapi::SetRecallSafe(uint16_t entry, bool on, uint32_t mask)
{
    // The recall-safe pair is reached through the library's SceneReserved functions, and the file
    // version through the matching BufferReserved ones.
    return SetLastError(m_library->SceneReserved1(entry, on, mask));
}

long CLibAccessMapi::GetRecallSafe(uint16_t entry, uint8_t* on, uint8_t* recallOrSafe)
{
    return SetLastError(m_library->SceneReserved3(entry, on, recallOrSafe));
}

long CLibAccessMapi::WriteParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t value, uint32_t mask)
{
    if (m_number != kLibraryScene)
        return long(E_FAIL);
    return SetLastError(m_library->SetEntryAttributes(entry, element, 0, parameter, value, mask, 0, 0));
}

long CLibAccessMapi::ReadParam(uint16_t entry, uint32_t element, uint32_t parameter, int32_t* value)
{
    // Open to every kind of library, because GetEntryType needs it for channel, dynamics, GEQ and
    // effect entries.
    return SetLastError(m_library->EntryParamValue(entry, element, 0, parameter, value));
}

// Searches the scenes from first to last for one that is protected and whose link property names
// this entry. `property` selects which of the three links is compared. The cost grows with the
// number of scenes, so the cheap tests on the entry and the preference come first.
bool CLibAccessMapi::IsLinkedFromProtectedScene(const char* property, uint16_t entry)
{
    if (!m_library->IsEntryValid(entry))
        return false;
    if (m_memApi->MAPI_getValue(short(ElemIdx::kSetupPreference), 0, short(kPreferenceLinkedProtect), 0, nullptr) == 0)
        return false;
    TMemLibCounts_qarn3 counts;
    if (m_memApi->MAPI_getLibInfo(int(kLibraryScene), 0, nullptr, &counts, false) != 0)
        return false;
    for (int scene = counts.firstEntry; scene <= counts.lastEntry; ++scene) {
        CPellorLibInfoBase* info = nullptr;
        // A scene whose information cannot be had is passed over and does not end the search.
        if (m_memApi->MAPI_getLibInfo(int(kLibraryScene), short(scene), &info, nullptr, false) != 0 || info == nullptr)
            continue;
        QObject* object = info;
        // Properties are read by name; a scene without lib_protect gives an invalid QVariant,
        // which reads as false and so as unprotected.
        if (object->property("lib_protect").toBool() && object->property(property).toInt() == int(entry))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// One entry data block of a library file

CLibAccessFile::CLibAccessFile(IMemAPI* memApi, int library, CLibraryBase* lib)
    : ILibAccessor(lib, memApi, uint32_t(library))
{
}

CLibAccessFile::~CLibAccessFile() = default;

// Makes a zero-filled block of the library's entry length if there is none. Setters call it before
// Block(), so they can be used on an empty accessor and leave it holding data.
void CLibAccessFile::EnsureDataBlock()
{
    if (m_block.isNull())
        m_block = QByteArray(qsizetype(m_library->DataSize()), 0);
}

long CLibAccessFile::StoreEntry(uint16_t, int flag, uint32_t)
{
    // Remembered because EnsureDataBlock makes a block before it is known whether the capture
    // works. After a failure a block created here is dropped again, so the accessor does not claim
    // to hold data; one that existed before is kept.
    const bool held = HoldsData();
    EnsureDataBlock();
    CaptureFromConsole(&m_block, flag);
    // CaptureFromConsole returns 0 in either case, so the error text is what decides.
    if (!m_lastError.isNull()) {
        if (!held)
            m_block = QByteArray();
        return long(E_FAIL);
    }
    // Called for every kind of library; SetTimeStamp itself does nothing for those other than
    // scenes.
    SetTimeStamp(0, QDateTime::currentDateTime(), 0);
    return 0;
}

long CLibAccessFile::RecallEntry(uint16_t, int flag, uint32_t)
{
    if (!HoldsData())
        return long(E_FAIL);
    // Passes 1 for keepCallback, where the undo below passes 0.
    return ApplyToConsole(m_block, flag, 1);
}

long CLibAccessFile::ClearEntry(uint16_t)
{
    // A null array marks the accessor as empty. The undo snapshot is a separate array and survives
    // this.
    m_block = QByteArray();
    return 0;
}

// Writes the snapshot back to the console. It fails unless PrepareRecallUndo was called before,
// and it uses the flag remembered there, so that dynamics return to the same one of the two input
// variants. The channel, however, is resolved anew from the selection at this moment.
long CLibAccessFile::UndoStore(uint32_t)
{
    if (m_snapshot.isNull())
        return long(E_FAIL);
    return ApplyToConsole(m_snapshot, m_snapshotFlag, 0);
}

// There is just one snapshot, so all three undo calls do the same.
long CLibAccessFile::UndoRecall(uint32_t argument, int) { return UndoStore(argument); }
long CLibAccessFile::UndoClear(uint32_t argument) { return UndoStore(argument); }

// Call this before RecallEntry: it keeps the console's data as they are now, and after the recall
// the old values are gone.
long CLibAccessFile::PrepareRecallUndo(int flag)
{
    // Reset to null so that the capture allocates a fresh block of full size.
    m_snapshot = QByteArray();
    m_snapshotFlag = flag;
    CaptureFromConsole(&m_snapshot, flag);
    return 0;
}

long CLibAccessFile::ReadEntryData(uint16_t, QByteArray* data)
{
    if (m_block.isEmpty())
        return long(E_FAIL);
    *data = m_block;
    return 0;
}

long CLibAccessFile::WriteEntryData(uint16_t, const uint8_t* data, uint32_t size, uint32_t, int)
{
    if (data == nullptr || size == 0)
        return long(E_FAIL);
    // The block keeps the library's entry length, so that the library's block
    // operations stay inside it: a block of an older version or another
    // length is converted (and refused when it does not check out).
    if (size == m_library->DataSize()) {
        m_block = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
        return 0;
    }
    // Converted into a separate buffer, so a refused block leaves the one already held unchanged.
    QByteArray converted(qsizetype(m_library->DataSize()), 0);
    const int rc =
        m_library->ConvertData(data, size, reinterpret_cast<uint8_t*>(converted.data()), uint32_t(converted.size()));
    if (SetLastError(rc) != 0)
        return long(E_FAIL);
    m_block = converted;
    return 0;
}

long CLibAccessFile::IsEntryValid(uint16_t, bool* valid)
{
    *valid = HoldsData();
    return 0;
}

long CLibAccessFile::SetEntryTitle(uint16_t, const char* title16, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferTitle(Block(), title16));
}

long CLibAccessFile::GetEntryTitle(uint16_t, char* title16)
{
    // An accessor without data gives a title of 16 blanks and reports success, unlike the other
    // getters here, which fail.
    if (!HoldsData()) {
        std::memset(title16, ' ', 16);
        return 0;
    }
    char text[17] = {};
    const long rc = SetLastError(m_library->GetBufferTitle(Block(), text));
    if (rc == 0)
        std::memcpy(title16, text, 16);
    return rc;
}

long CLibAccessFile::SetEntryProtect(uint16_t, bool on, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferProtect(Block(), on));
}

long CLibAccessFile::GetEntryProtect(uint16_t, bool* on)
{
    if (!HoldsData())
        return long(E_FAIL);
    *on = m_library->IsBufferProtected(Block());
    return 0;
}

long CLibAccessFile::GetEntryReadOnly(uint16_t, bool* on)
{
    *on = false;
    return long(E_FAIL);
}

long CLibAccessFile::SetInPatchLink(uint16_t, uint16_t number, bool on, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferInPatchLink(Block(), number, on));
}

long CLibAccessFile::GetInPatchLink(uint16_t, uint16_t* number, bool* on)
{
    if (!HoldsData())
        return long(E_FAIL);
    // Starts at 0 and is copied out even when the library call fails, so a failed read reports the
    // link as off.
    uint8_t o = 0;
    const long rc = SetLastError(m_library->GetBufferInPatchLink(Block(), number, &o));
    *on = o != 0;
    return rc;
}

long CLibAccessFile::SetOutPatchLink(uint16_t, uint16_t number, bool on, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferOutPatchLink(Block(), number, on));
}

long CLibAccessFile::GetOutPatchLink(uint16_t, uint16_t* number, bool* on)
{
    if (!HoldsData())
        return long(E_FAIL);
    uint8_t o = 0;
    const long rc = SetLastError(m_library->GetBufferOutPatchLink(Block(), number, &o));
    *on = o != 0;
    return rc;
}

long CLibAccessFile::SetHaPatchLink(uint16_t, uint16_t number, bool on, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferHALink(Block(), number, on));
}

long CLibAccessFile::GetHaPatchLink(uint16_t, uint16_t* number, bool* on)
{
    if (!HoldsData())
        return long(E_FAIL);
    uint8_t o = 0;
    const long rc = SetLastError(m_library->GetBufferHALink(Block(), number, &o));
    *on = o != 0;
    return rc;
}

long CLibAccessFile::SetEntryComment(uint16_t, const char* bytes, uint32_t length, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferComment(Block(), bytes, length & 0xFF));
}

long CLibAccessFile::GetEntryComment(uint16_t, char* text33)
{
    if (!HoldsData())
        return long(E_FAIL);
    return SetLastError(m_library->GetBufferComment(Block(), text33));
}

long CLibAccessFile::SetMidiMessage(uint16_t, const uint16_t* words, bool txOn, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferMIDIMessage(Block(), words, txOn));
}

long CLibAccessFile::GetMidiMessage(uint16_t, uint16_t* words, bool* txOn)
{
    if (!HoldsData())
        return long(E_FAIL);
    uint8_t on = 0;
    const long rc = SetLastError(m_library->GetBufferMIDIMessage(Block(), words, &on));
    *txOn = on != 0;
    return rc;
}

long CLibAccessFile::SetTimeStamp(uint16_t, const QDateTime& when, uint32_t)
{
    // Success without any effect, because StoreEntry calls this for each kind of library.
    if (m_number != kLibraryScene)
        return 0;
    EnsureDataBlock();
    uint8_t six[6];
    StampBytes(when, six);
    return SetLastError(m_library->SetBufferDateTime(Block(), six));
}

long CLibAccessFile::GetTimeStamp(uint16_t, QDateTime* when)
{
    if (!HoldsData())
        return long(E_FAIL);
    uint8_t six[6] = {};
    if (SetLastError(m_library->GetBufferDateTime(Block(), six)) != 0)
        return long(E_FAIL);
    *when = FromStamp(six);
    return 0;
}

long CLibAccessFile::SetGpiOut(uint16_t, uint8_t index, uint8_t value, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferGPIOut(Block(), index, value));
}

long CLibAccessFile::GetGpiOut(uint16_t, uint8_t index, uint8_t* value)
{
    if (!HoldsData())
        return long(E_FAIL);
    return SetLastError(m_library->GetBufferGPIOut(Block(), index, value));
}

long CLibAccessFile::SetRemoteTransport(uint16_t, uint8_t remote, uint8_t transport, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->SetBufferRemoteTransport(Block(), remote, transport));
}

long CLibAccessFile::GetRemoteTransport(uint16_t, uint8_t* remote, uint8_t* transport)
{
    if (!HoldsData())
        return long(E_FAIL);
    return SetLastError(m_library->GetBufferRemoteTransport(Block(), remote, transport));
}

long CLibAccessFile::SetRecallSafe(uint16_t, bool on, uint32_t)
{
    EnsureDataBlock();
    return SetLastError(m_library->BufferReserved1(Block(), on));
}

long CLibAccessFile::GetRecallSafe(uint16_t, uint8_t* on, uint8_t* recallOrSafe)
{
    // Both sides give back zeroed outputs when the recall-safe pair is not available.
    if (on)
        *on = 0;
    if (recallOrSafe)
        *recallOrSafe = 0;
    // The outputs are zeroed before this test, so they are defined even when no data is held.
    if (!HoldsData())
        return long(E_FAIL);
    return SetLastError(m_library->BufferReserved3(Block(), on, recallOrSafe));
}

long CLibAccessFile::WriteParam(uint16_t, uint32_t element, uint32_t parameter, int32_t value, uint32_t)
{
    if (m_number != kLibraryScene)
        return long(E_FAIL);
    EnsureDataBlock();
    const int rc = m_library->WriteBlockParam(element, parameter, 0, value, Block());
    // Sealed only after the block has really changed. A value that was already there comes back as
    // kMemSameParam: it counts as success and needs no new seal.
    if (rc == 0)
        m_library->SealBlock(Block());
    return SetLastError(rc == kMemSameParam ? 0 : rc);
}

long CLibAccessFile::ReadParam(uint16_t, uint32_t element, uint32_t parameter, int32_t* value)
{
    if (!HoldsData())
        return long(E_FAIL);
    return SetLastError(m_library->ReadBlockParam(element, parameter, 0, value, Block()));
}

// ---------------------------------------------------------------------------
// Patch links of a scene being stored

ScenePatchLink::ScenePatchLink(IMemAPI* memApi, CLibraryBase* patchLibrary, CLibraryBase* scenes, uint32_t library,
                               uint32_t linkElement)
    : m_memApi(memApi), m_library(patchLibrary),
      m_scenes(scenes), m_last {uint16_t(ElemIdx::kBackupLibrary), uint16_t(library), uint16_t(kLibLast)},
      m_edited {uint16_t(ElemIdx::kBackupLibrary), uint16_t(library), uint16_t(kLibEditFlag)},
      m_linkOn {uint16_t(linkElement), 0, uint16_t(kSceneLinkOn)}, m_linkNumber {uint16_t(linkElement), 0,
                                                                                 uint16_t(kSceneLinkNo)},
      m_libraryNumber(library)
{
}

int32_t ScenePatchLink::Value(const Address& a) const
{
    return m_memApi->MAPI_getValue(short(a.element), short(a.parameter), short(a.channel), 0, nullptr);
}

// Chooses the patch entry the scene is to link to. Normally that is the entry last used. If the
// current patch was edited since, it is the first empty entry, provided its number is within the
// allowed maximum: with last 5 and first empty 12 the result is 12, but if the maximum were 10 it
// stays 5, and Update then stores over that entry.
uint32_t ScenePatchLink::Target() const
{
    if (m_memApi == nullptr || m_library == nullptr)
        return 0;
    uint32_t n = uint32_t(Value(m_last));
    if (Value(m_edited) != 0) {
        const uint32_t f = m_library->FirstEmptyEntry();
        const int32_t max =
            m_memApi->MAPI_getMaximum(short(m_last.element), short(m_last.parameter), short(m_last.channel), nullptr);
        if (max >= int32_t(f))
            n = f;
    }
    return n;
}

// Makes the scene's link agree with the patch in use, storing that patch first when needed. It
// must run before the scene itself is stored, as CLibAccessMapi::StoreEntry does.
void ScenePatchLink::Update(uint32_t mask)
{
    if (m_memApi == nullptr || m_library == nullptr || m_scenes == nullptr)
        return;
    // Target, last entry and link switch are all read before anything is written, so the decisions
    // below rest on the state as it was on entry.
    const uint32_t n = Target();
    const int32_t last = Value(m_last);
    int32_t linkOn = Value(m_linkOn);
    // An edited patch, or a target entry that is not valid, has to be stored before a scene can
    // refer to it.
    if (Value(m_edited) != 0 || !m_library->IsEntryValid(n)) {
        // Copies the four title parameters from channel 0 to the patch library's channel, ahead of
        // the store that follows.
        for (short p = 0; p < 4; ++p)
            m_memApi->MAPI_setValue(short(ElemIdx::kBackupLibraryTitle), p, short(m_libraryNumber),
                                    m_memApi->MAPI_getValue(short(ElemIdx::kBackupLibraryTitle), p, 0, 0, nullptr),
                                    mask, 1);
        m_library->StoreEntry(0, 0, n, mask, 0);
        // A patch stored for this scene is always linked; otherwise the switch is written back as
        // it was found.
        linkOn = 1;
    } else if (last != int32_t(n)) {
        linkOn = 1;
    }
    // The link number counts from 1 above the entry number, so entry 5 is written as 6.
    m_memApi->MAPI_setValue(short(m_linkNumber.element), short(m_linkNumber.parameter), short(m_linkNumber.channel),
                            int32_t(n + 1), mask, 1);
    m_memApi->MAPI_setValue(short(m_linkOn.element), short(m_linkOn.parameter), short(m_linkOn.channel), linkOn, mask,
                            1);
}
