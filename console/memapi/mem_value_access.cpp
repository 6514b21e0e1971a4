// Parameter value access of the memory interface: reads, writes, defaults,
// ranges, change flags and the alert routine.

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_effect_bridge.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/mem_task.h"
#include "platform/sdk/console_facts.h"

using namespace ParamIdx;

namespace {

// These elements take their defaults from the dynamics library and have a knee maximum that
// depends on the processor type.
bool isDynamicsElement(short element)
{
    return element == ElemIdx::kInputDynamics1 || element == ElemIdx::kInputDynamics2 ||
           element == ElemIdx::kMixDynamics || element == ElemIdx::kMatrixDynamics ||
           element == ElemIdx::kStereoDynamics;
}

// The parameter numbers are unsigned: a signed number is compared as itself.
bool inRange(int value, int first, int last) { return value >= first && value <= last; }

// A row has no channel: its value applies to whichever channel is asked for.
struct AltDefaultRow {
    qint16 element;
    qint16 parameter;
    qint32 value;
};

// The VU adjustment of an effect runs to 20; the knee parameter of a gate or
// a ducker (types below the compressor) to 5.
constexpr int kEffectVUAdjustMaximum = 20;
constexpr int kGateKneeMaximum = 5;

// The 45 alternative defaults (all the fader's nominal level).
const QVector<AltDefaultRow>& alternativeDefaults()
{
    // Built once, on the first call. Five faders, 16 mix sends and three times eight matrix sends
    // make up the 45 rows; the send loops step by kSendParams to get from one level to the next.
    static const QVector<AltDefaultRow> rows = [] {
        QVector<AltDefaultRow> r;
        for (qint16 e : {ElemIdx::kInputFader, ElemIdx::kMixFader, ElemIdx::kMatrixFader, ElemIdx::kStereoFader,
                         ElemIdx::kDCAFader})
            r.append({e, kFader, ConsoleFacts::kFaderNominal});
        for (int p = kMix1Level; inRange(p, kMix1Level, kMix16Level); p += ConsoleFacts::kSendParams)
            r.append({ElemIdx::kInputToMix, qint16(p), ConsoleFacts::kFaderNominal});
        for (qint16 e : {ElemIdx::kInputToMatrix, ElemIdx::kMixToMatrix, ElemIdx::kStereoToMatrix})
            for (int p = kMatrix1Level; inRange(p, kMatrix1Level, kMatrix8Level); p += ConsoleFacts::kSendParams)
                r.append({e, qint16(p), ConsoleFacts::kFaderNominal});
        return r;
    }();
    return rows;
}
} // namespace

// ---- address classes ----

bool PellorIMemAPI::isSelectedChannelParam(short element, short parameter)
{
    // MAPI_setValue still stores these addresses while MAPI_selChLink is off, but does not mark
    // them for the console.
    if (element == ElemIdx::kBackupKeySelect) {
        return parameter == kKeySelectEncMix || parameter == kKeySelectEncMatrix || parameter == kKeySelectFaderFlip ||
               parameter == kKeySelectFaderFlipSel || inRange(parameter, kKeySelectSelCh, kKeySelectStereoIn4) ||
               parameter == kKeySelectStereoA || parameter == kKeySelectStereoB ||
               parameter == kKeySelectNavigationKey || parameter == kKeySelectNavigationLock;
    }
    if (parameter == kCueOn)
        return element == ElemIdx::kSetupCueInput || element == ElemIdx::kSetupCueMix ||
               element == ElemIdx::kSetupCueMatrix || element == ElemIdx::kSetupCueStereo ||
               element == ElemIdx::kSetupCueKeyIn;
    return false;
}

// Both setters ask this before they mark the document as modified. A new parameter counts as
// document content unless it is excluded here.
bool PellorIMemAPI::marksDocument(short element, short parameter)
{
    switch (element) {
    case ElemIdx::kBackupKeySelect:
    case ElemIdx::kBackupCurrentFs:
    case ElemIdx::kUK_Password_Admin:
    case ElemIdx::kBackupModelName:
    case ElemIdx::kCodec:
    case ElemIdx::kConsoleInfo:
        return false;
    case ElemIdx::kSetupTallow:
        return parameter != kTallowPortValidity;
    case ElemIdx::kSetupTallowType:
    case ElemIdx::kUK_UserLevel:
    case ElemIdx::kBackupPhantomMaster:
        return parameter != 0; // kTallowType, kUserLevel, kPhantomMaster
    default:
        return true;
    }
}

// Both setters empty the undo and redo lists before they write one of these addresses.
bool PellorIMemAPI::isUndoFlushingParam(short element, short parameter)
{
    return parameter == kEQFlat && (element == ElemIdx::kInputEQ || element == ElemIdx::kMixEQ ||
                                    element == ElemIdx::kMatrixEQ || element == ElemIdx::kStereoEQ);
}

// The default branch makes the undo-flushing addresses triggers as well, so an address added there
// is covered here too.
bool PellorIMemAPI::isTriggerParam(short element, short parameter)
{
    switch (element) {
    case ElemIdx::kGEQ:
        return parameter == kGEQFlatL || parameter == kGEQFlatR;
    case ElemIdx::kPEQ:
        return parameter == kPEQLFlat || parameter == kPEQRFlat;
    case ElemIdx::kSetupCue:
        return parameter == kClearCue;
    case ElemIdx::kBackupMixMinus:
        return parameter == kDoMixMinus;
    case ElemIdx::kBackupOutTrimParam:
        return parameter == kOutPortTrimInit;
    default:
        return isUndoFlushingParam(element, parameter);
    }
}

// With 32 and 48 mono inputs the midpoint is 40: zero-based selections 32 to 39 go to the first
// stereo input and 40 to 47 become 31. Other addresses and values pass through unchanged.
int PellorIMemAPI::clampForModel(short element, short parameter, int value)
{
    using namespace ConsoleFacts;
    // The 32-channel model has no input channels 33-48: a selection in the
    // lower half of them moves on to the first stereo input, one in the upper
    // half back to input 32.
    if (element == ElemIdx::kBackupKeySelect && parameter == kKeySelectSelCh &&
        MAPI_consoleModel(nullptr) == kModel32 && value >= kMonoInputsOf32 && value < kMonoInputs)
        return value < (kMonoInputsOf32 + kMonoInputs) / 2 ? kFirstStereoInputChannel : kMonoInputsOf32 - 1;
    return value;
}

// ---- pairing and counts ----

qint16 PellorIMemAPI::MAPI_pairChannels(short element, short a, short b, short c)
{
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    // Element 0 is the root, which MAPI_setValueLocal asks about procedures; it is refused here,
    // as in the other calls that take an element.
    if (!el || element < 1)
        return qint16(-1);
    const qint16 rc = qint16(el->MakeChannelPair(uint32_t(element), uint32_t(a), uint32_t(b), c, MAPI_ALL_CLIENTS));
    // MAPI_task locks the model mutex again while it is held here, so that mutex has to be
    // recursive. The result can be null during closing down.
    if (MemAPITask_qarn3* task = MAPI_task(nullptr))
        task->alert();
    return rc;
}

qint16 PellorIMemAPI::MAPI_unpairChannels(short element, short a, short b)
{
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el || element < 1)
        return qint16(-1);
    const qint16 rc = qint16(el->BreakChannelPair(uint32_t(element), uint32_t(a), uint32_t(b), MAPI_ALL_CLIENTS));
    if (MemAPITask_qarn3* task = MAPI_task(nullptr))
        task->alert();
    return rc;
}

// Without a model the count is 0 and err still says S_OK.
int PellorIMemAPI::MAPI_elementCount(int* err)
{
    if (err)
        *err = S_OK;
    QMutexLocker lock(&modelMutex());
    return m_model ? int(m_model->ElementCount()) : 0;
}

int PellorIMemAPI::MAPI_paramCount(short element, int* err)
{
    QMutexLocker lock(&modelMutex());
    CElement* el = element >= 1 ? elementAt(element) : nullptr;
    if (!el) {
        if (err)
            *err = E_FAIL;
        return 0;
    }
    if (err)
        *err = S_OK;
    return int(el->ParamCount());
}

int PellorIMemAPI::MAPI_channelCount(short element, int* err)
{
    QMutexLocker lock(&modelMutex());
    CElement* el = element >= 1 ? elementAt(element) : nullptr;
    if (!el) {
        if (err)
            *err = E_FAIL;
        return 0;
    }
    if (err)
        *err = S_OK;
    // This count need not equal Instances(), which is the limit MAPI_testChange checks channels
    // against.
    if (element == ElemIdx::kSetupCueInput)
        return ConsoleFacts::kInputChannels; // a cue input per input channel on the surface
    return int(el->Instances());
}

// ---- defaults and ranges ----

int PellorIMemAPI::MAPI_getDefault(short element, short parameter, short channel, int kind, int* err)
{
    if (element < 1 || parameter < 0 || channel < 0) {
        if (err)
            *err = E_FAIL;
        return 0;
    }
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el) {
        if (err)
            *err = E_FAIL;
        return 0;
    }
    // A nonzero kind looks in the alternative table alone. An address without a row fails with 0
    // and E_FAIL; it does not fall back to the ordinary default.
    if (kind != 0) {
        for (const AltDefaultRow& row : alternativeDefaults()) {
            if (row.element == element && row.parameter == parameter) {
                if (err)
                    *err = S_OK;
                return row.value;
            }
        }
        if (err)
            *err = E_FAIL;
        return 0;
    }
    // The type's default is the starting point, and the steps below may replace it; where two
    // apply, the later one wins.
    int value = el->GetIndParamTypeDefault(uint32_t(parameter));
    if (element == ElemIdx::kMixFader || element == ElemIdx::kMatrixFader || element == ElemIdx::kDCAFader)
        value = 0;
    int effectValue = 0;
    if (element == ElemIdx::kEffect &&
        MemEffectBridge::query(this, channel, parameter, MemEffectBridge::kDefault, &effectValue))
        value = effectValue;
    if (isDynamicsElement(element)) {
        // The dynamics library's preset for the channel's processor type holds the default.
        const int entry = ConsoleFacts::dynamicsPresetEntry(el->GetValue(uint32_t(channel), kDynaType));
        // If the library is missing or GetEntryValue reports an error, the default found so far
        // stands.
        if (CLibraryBase* lib = m_model->Library(kLibraryDynamics)) {
            int32_t v = 0;
            if (lib->GetEntryValue(uint32_t(entry), uint32_t(element), uint32_t(parameter), 0, &v) == 0)
                value = v;
        }
    }
    if (err)
        *err = S_OK;
    return value;
}

// Serves both MAPI_getMinimum and MAPI_getMaximum. An invalid address gives 0, which cannot be
// told from a real bound of 0, since both callers set err to S_OK regardless.
int PellorIMemAPI::paramBound(short element, short parameter, short channel, bool maximum)
{
    // A negative channel is the bitwise complement of the real one: -1 means channel 0 and -4
    // means channel 3. MAPI_testChange and MAPI_setValueLocal decode it the same way.
    if (channel < 0)
        channel = short(~channel);
    if (element < 1 || parameter < 0 || channel < 0)
        return 0;
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el)
        return 0;
    // A control of the effect in the rack has the effect type's range; every
    // other parameter of the effect element (its title words, type, tempo of
    // an effect without one) has its own, as any element's.
    int v = 0;
    if (element == ElemIdx::kEffect &&
        MemEffectBridge::query(this, channel, parameter,
                               maximum ? MemEffectBridge::kMaximum : MemEffectBridge::kMinimum, &v))
        return v;
    // The special cases below concern the upper bound; a minimum comes straight from the element.
    if (!maximum)
        return el->GetIndParamMin(uint32_t(parameter), uint32_t(channel));
    if (element == ElemIdx::kBackupEffect && parameter == kEffectVUAdjust)
        return kEffectVUAdjustMaximum;
    // The type is read from the channel asked about, so the knee maximum of the same parameter can
    // differ between channels and change with the type.
    if (isDynamicsElement(element) && parameter == kDynaKnee &&
        el->GetValue(uint32_t(channel), kDynaType) < ConsoleFacts::kDynaCompressor)
        return kGateKneeMaximum;
    return el->GetIndParamMax(uint32_t(parameter), uint32_t(channel));
}

int PellorIMemAPI::MAPI_getMinimum(short element, short parameter, short channel, int* err)
{
    if (err)
        *err = S_OK;
    return paramBound(element, parameter, channel, false);
}

int PellorIMemAPI::MAPI_getMaximum(short element, short parameter, short channel, int* err)
{
    if (err)
        *err = S_OK;
    return paramBound(element, parameter, channel, true);
}

// ---- reads ----

int PellorIMemAPI::MAPI_getValue(short element, short parameter, short channel, int, int* err)
{
    // err is S_OK even for an invalid address, which reads as 0; a caller that must tell the two
    // apart has to check the address itself.
    if (err)
        *err = S_OK;
    if (element < 1 || parameter < 0 || channel < 0)
        return 0;
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el)
        return 0;
    int v = 0;
    // The effect bridge is asked first, and the element's stored value is used when it does not
    // answer for this parameter.
    if (element == ElemIdx::kEffect && MemEffectBridge::query(this, channel, parameter, MemEffectBridge::kValue, &v))
        return v;
    return el->GetValue(uint32_t(channel), uint32_t(parameter));
}

// Reads the element's stored value without asking the effect bridge, so for effect parameters it
// may differ from MAPI_getValue. On an invalid address *out stays untouched and the result is
// still S_OK, so callers should initialise it.
HRESULT PellorIMemAPI::MAPI_readValue(int* out, short element, short parameter, short channel)
{
    if (!out || element < 1 || parameter < 0 || channel < 0)
        return S_OK;
    QMutexLocker lock(&modelMutex());
    if (CElement* el = elementAt(element))
        *out = el->GetValue(uint32_t(channel), uint32_t(parameter));
    return S_OK;
}

unsigned PellorIMemAPI::MAPI_allClientsMask(int* err)
{
    if (err)
        *err = S_OK;
    return MAPI_ALL_CLIENTS;
}

unsigned PellorIMemAPI::MAPI_alertClientMask(int* err)
{
    if (err)
        *err = S_OK;
    return MAPI_ALERT_CLIENT;
}

unsigned PellorIMemAPI::MAPI_consoleClientMask(int* err)
{
    if (err)
        *err = S_OK;
    return MAPI_CONSOLE_CLIENT;
}

// ---- change flags ----

HRESULT PellorIMemAPI::MAPI_hasPendingChange(short element, unsigned changeMask)
{
    if (element < 1)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el)
        return E_FAIL;
    // S_OK means that a change is pending; E_FAIL covers both "none" and an invalid element.
    return el->HasChanges(changeMask) ? S_OK : E_FAIL;
}

// A changed parameter gives 0 and an unchanged one 1, so the result must be compared with S_OK and
// not used as a truth value. With clear set, the test also takes the flag away for the clients in
// the mask.
HRESULT PellorIMemAPI::MAPI_testChange(short element, short parameter, short channel, unsigned changeMask, bool clear)
{
    if (channel < 0)
        channel = short(~channel);
    if (element < 1 || parameter < 0 || channel < 0)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el || uint32_t(parameter) >= el->ParamCount() || uint32_t(channel) >= el->Instances())
        return E_FAIL;
    return el->IsChanged(uint32_t(channel), uint32_t(parameter), changeMask, clear) ? 0 : 1;
}

bool PellorIMemAPI::MAPI_pasteCompatible(short element, short a, short b, int* err)
{
    if (err)
        *err = S_OK;
    if (a == b)
        return true;
    // The graphic equalizer has two groups of 31 parameters, 9 to 39 and 40 to 70. Pasting works
    // within a group: 9 to 39 is allowed, 39 to 40 is not.
    if (element == ElemIdx::kGEQ) {
        if (a >= 9 && a <= 39 && b >= 9 && b <= 39)
            return true;
        if (a >= 40 && a <= 70 && b >= 40 && b <= 70)
            return true;
    }
    return false;
}

// ---- the task and the alert routine ----

MemAPITask_qarn3* PellorIMemAPI::MAPI_task(int* err)
{
    // The lock covers both the test and the creation, so two threads cannot each start a task.
    QMutexLocker lock(&modelMutex());
    // No task is created during closing down. The existing one is returned along with E_FAIL and
    // may be null, which is why callers test the pointer.
    if (closingDown()) {
        if (err)
            *err = E_FAIL;
        return existingTask();
    }
    if (!existingTask()) {
        auto* task = new MemAPITask_qarn3(this);
        // Registered before it starts, so that the new task already finds itself through
        // existingTask().
        setTask(task);
        task->start();
    }
    if (err)
        *err = S_OK;
    return existingTask();
}

// Queues the address and then either delivers at once, if direct is set on the GUI thread, or
// wakes the task. A parameter of -1 queues nothing and just notifies the task of the element.
void PellorIMemAPI::alertAddress(short element, short parameter, short channel, bool direct)
{
    // Here S_OK is the answer "yes, closing down".
    if (MAPI_closingDown(false) == S_OK)
        return; // closing down
    QMutexLocker lock(&modelMutex());
    if (parameter >= 0 && element >= 0)
        queueAlert(element, parameter, channel);
    if (direct && onGuiThread()) {
        deliverAlerts();
        return;
    }
    if (MemAPITask_qarn3* task = MAPI_task(nullptr)) {
        if (element >= 0)
            task->notifyElement(element);
        task->alert();
    }
}

// ---- writes ----

HRESULT PellorIMemAPI::MAPI_setValue(short element, short parameter, short channel, int value, unsigned changeMask,
                                     int send)
{
    if (element < 1 || parameter < 0 || channel < 0)
        return E_FAIL;
    // This happens before the comparison with the current value, so writing an unchanged value to
    // such an address empties the lists too.
    if (isUndoFlushingParam(element, parameter))
        MAPI_flushUndoBuffers();
    HRESULT result = S_OK;
    MemAPITask_qarn3* task = nullptr;
    {
        QMutexLocker lock(&modelMutex());
        task = existingTask();
        CElement* el = elementAt(element);
        if (!el)
            return E_FAIL;
        value = clampForModel(element, parameter, value);
        // Compared after clamping: a selection that clamps to the current channel counts as
        // unchanged. An unchanged value returns early, without marking the document, raising an
        // alert or sending.
        if (value == MAPI_getValue(element, parameter, channel, 0, nullptr))
            return S_OK;
        const bool heldBack = isSelectedChannelParam(element, parameter) && !MAPI_selChLink(nullptr);
        if (marksDocument(element, parameter) && m_document)
            m_document->markModified(true);
        const bool effectFlag =
            element == ElemIdx::kBackupEffect && (parameter == kEffectPlayFlag || parameter == kEffectRecFlag);
        bool stored = false;
        bool byEffectDisplay = false;
        // The bridge gets the first chance at an effect parameter; when it declines, the value
        // goes to the element like an ordinary one.
        if (element == ElemIdx::kEffect &&
            MemEffectBridge::set(this, channel, parameter, value, changeMask | MAPI_CONSOLE_CLIENT)) {
            byEffectDisplay = true; // the effect display stored and marked the value itself (console bit included)
        } else if (effectFlag) {
            result = S_OK; // kEffectPlayFlag, kEffectRecFlag: nothing is stored
        } else {
            // The console bit is removed from the mask because it is not yet known whether the
            // value will be accepted; SetChanged adds it below once it has been stored.
            result = el->SetValueGuarded(uint32_t(channel), uint32_t(parameter), value,
                                         changeMask & ~MAPI_CONSOLE_CLIENT, kOriginUser);
            stored = result == S_OK;
        }
        // Only a value that was stored is sent: a refused or unchanged write
        // would only repeat the console's own value.
        if (!heldBack && send == 1 && !effectFlag && stored && !byEffectDisplay)
            el->SetChanged(uint32_t(channel), uint32_t(parameter), changeMask | MAPI_CONSOLE_CLIENT);
    }
    // The model lock taken above has been released at this point. MAPI_suspended() serves as the
    // direct flag, so when it is true on the GUI thread the alert is delivered before this call
    // returns.
    if (MAPI_ignoreIntermediateChanges())
        alertAddress(element, parameter, channel, MAPI_suspended());
    // An edit of the GUI thread leaves at once when it can (no pacing pause
    // due, no other send under way); else the task, woken once the model is
    // free again, sends it.
    if (!task)
        task = MAPI_task(nullptr);
    // The order of the tests matters: servicePendingChangesNow does the sending, so it must come
    // last, after the task is known to be running and the thread to be the right one. A refused
    // write also gets here, and its error is still returned.
    if (task && !task->paused() && onGuiThread() && servicePendingChangesNow())
        return result;
    if (task)
        task->alert();
    return result;
}

// Stores a value and raises alerts but does not send. Unlike MAPI_setValue it has no early return
// for an unchanged value, so the write and the alerts happen again.
HRESULT PellorIMemAPI::MAPI_setValueLocal(short element, short parameter, short channel, int value, unsigned changeMask)
{
    if (element < 1 || parameter < 0)
        return E_FAIL;
    bool raw = false;
    // A complemented channel also requests a raw write: -3 addresses channel 2 and goes to the
    // element itself, past the effect bridge.
    if (channel < 0) {
        channel = short(~channel);
        raw = true;
    }
    if (isUndoFlushingParam(element, parameter))
        MAPI_flushUndoBuffers();
    QMutexLocker lock(&modelMutex());
    CElement* el = elementAt(element);
    if (!el)
        return E_FAIL;
    if (marksDocument(element, parameter) && m_document)
        m_document->markModified(true);
    value = clampForModel(element, parameter, value);
    HRESULT rc = S_OK;
    bool pairedEffect = false;
    int partner = -1;
    // Only the 32 effect parameters take this way, and only while the bridge is available. The
    // bridge also reports whether a paired parameter changed along with this one.
    if (!raw && element == ElemIdx::kEffect && inRange(parameter, kEffectParam1, kEffectParam32) &&
        MemEffectBridge::available(this)) {
        if (!MemEffectBridge::setLocal(this, channel, parameter, value, changeMask, &pairedEffect, &partner))
            return -108;
    } else {
        rc = el->SetValueGuarded(uint32_t(channel), uint32_t(parameter), value, changeMask, kOriginUser);
    }
    // A result of -4 does not end the call: the alerts below still go out, and the caller receives
    // the -4 at the end.
    if (rc != S_OK && rc != -4)
        return rc;
    // A trigger received from the console is not echoed.
    if (isTriggerParam(element, parameter) && !(changeMask & MAPI_CONSOLE_CLIENT))
        MAPI_testChange(element, parameter, channel, MAPI_CONSOLE_CLIENT, true);
    // With procedures enabled on the root, the task is notified of the element as a whole.
    // Otherwise the library edit flag is tested and cleared in one step, so a single change of it
    // is announced once.
    CElement* root = elementAt(0);
    if (root && root->GetProceduresEnabled()) {
        alertAddress(element, -1, 0);
    } else if (MAPI_testChange(ElemIdx::kBackupLibrary, kLibEditFlag, 0, MAPI_ALERT_CLIENT, true) == S_OK) {
        alertAddress(ElemIdx::kBackupLibrary, kLibEditFlag, 0);
    }
    // The partner has a parameter number of its own and needs its own alert, or its display would
    // keep the old value.
    if (pairedEffect && partner >= 0)
        alertAddress(element, short(partner), channel);
    alertAddress(element, parameter, channel);
    // Nothing is sent.
    return rc;
}
