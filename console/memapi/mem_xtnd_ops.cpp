// Extended operations: console model, settings, string parameters, effect
// rack, selected-channel link, remote head amps, user codes.

#include <QMutexLocker>
#include <QVariant>

#include "console/logic/mem_code_scrambler.h"
#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_code_bridge.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_model_utils.h"
#include "platform/sdk/console_facts.h"
#include "platform/sdk/prefs_query.h"

using namespace ConsoleFacts;

namespace {
constexpr int kPrefSelChLink = 26;
constexpr int kPrefCodeFirst = 512;
constexpr int kPrefCodeSecond = 513;

// Keys 1 and 2 are refused, as is anything below 0 or above 9.
bool isSettingKey(int key) { return key == 0 || (key >= 3 && key <= 9); }
} // namespace

// ---- console model ----

int PellorIMemAPI::MAPI_consoleModel(int* err)
{
    if (err)
        *err = S_OK;
    const quint32 code = quint32(MAPI_getValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0, 0, nullptr));
    if (code == kModelName48)
        return kModel48;
    if (code == kModelNameES)
        return kModelES;
    return kModel32;
}

bool PellorIMemAPI::MAPI_isModel48orES(int* err) { return hasInputs33to48(MAPI_consoleModel(err)); }

HRESULT PellorIMemAPI::MAPI_setModel48(int) { return MAPI_setConsoleModel(kModel48); }

HRESULT PellorIMemAPI::MAPI_setConsoleModel(int model)
{
    if (!m_document || !m_model)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    const int previous = MAPI_consoleModel(nullptr);
    // Read before the writes below, so that the branch at the end goes by the state the document
    // had on entry.
    const bool untouched = m_document->isUntouched();
    const bool connected = isConnected();
    const quint32 code = model == kModel48 ? kModelName48 : (model == kModelES ? kModelNameES : kModelName32);
    MAPI_setValue(ElemIdx::kBackupModelName, ParamIdx::kModelName2, 0, int(code), MAPI_ALL_CLIENTS, 0);
    // The selected channel again, so that the 32-channel clamp applies.
    MAPI_setValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0,
                  MAPI_getValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0, 0, nullptr), MAPI_ALL_CLIENTS,
                  1);
    // Read back instead of taken from the argument: an unknown model number was written as the
    // 32-channel code, and the preference and the comparison below must use what is now stored.
    const int now = MAPI_consoleModel(nullptr);
    // While connected, the model goes into the preferences, where MAPI_postInitialize() finds it.
    // Offline the preference stays as it is, and a real change of model, say from 32 to 48, sets
    // the port validity and type entries to 0 on their channels. Setting the same model again
    // offline leaves those entries alone.
    if (connected) {
        if (IPrefsQuery* prefs = MAPI_prefs())
            prefs->SetPref(kPrefConsoleModel, now);
    } else if (now != previous) {
        const int tallows = MAPI_channelCount(ElemIdx::kSetupTallow, nullptr);
        for (int c = 0; c < tallows; ++c)
            MAPI_setValue(ElemIdx::kSetupTallow, ParamIdx::kTallowPortValidity, short(c), 0, MAPI_ALL_CLIENTS, 0);
        const int types = MAPI_channelCount(ElemIdx::kSetupTallowType, nullptr);
        for (int c = 0; c < types; ++c)
            MAPI_setValue(ElemIdx::kSetupTallowType, ParamIdx::kTallowType, short(c), 0, MAPI_ALL_CLIENTS, 0);
    }
    // An untouched document starts again from the initial scene.
    if (untouched) {
        // The recall comes first and the two flags after it, so that loading the initial scene
        // does not leave the document marked as changed.
        MAPI_recallLibEntry(0, 0, 0, 0, 0);
        m_document->markModified(false);
        m_document->setUntouched(true);
    }
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_postInitialize()
{
    // The document is marked untouched before the stored model is applied, so
    // MAPI_setConsoleModel() takes its untouched branch and recalls the initial scene.
    if (m_document) {
        m_document->markModified(false);
        m_document->setUntouched(true);
    }
    // The old notifier goes before the model is set, and the pointer is cleared so that nothing
    // can reach the deleted object. createNotifiers() runs only after the stored model is in
    // place.
    delete m_modelNameNotifier;
    m_modelNameNotifier = nullptr;
    if (IPrefsQuery* prefs = MAPI_prefs()) {
        // An invalid value means no model was stored; the current one is then kept.
        const QVariant v = prefs->GetPref(kPrefConsoleModel);
        if (v.isValid())
            MAPI_setConsoleModel(v.toInt());
    }
    createNotifiers();
    return S_OK;
}

// ---- settings of the library files ----

HRESULT PellorIMemAPI::MAPI_setIntSetting(int key, int value)
{
    if (!isSettingKey(key))
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    m_intSettings.insert(key, value);
    return S_OK;
}

quint8 PellorIMemAPI::MAPI_intSetting(int key, int* err)
{
    if (err)
        *err = S_OK;
    QMutexLocker lock(&modelMutex());
    // Only the low byte is returned, although the whole int is stored: 300 reads back as 44. A key
    // that was never set, or one the setter refuses, reads as 0 with S_OK.
    return quint8(m_intSettings.value(key, 0) & 0xFF);
}

HRESULT PellorIMemAPI::MAPI_setTextSetting(int key, const QString& text)
{
    if (!isSettingKey(key))
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    m_textSettings.insert(key, text);
    return S_OK;
}

QString PellorIMemAPI::MAPI_textSetting(int key, int* err)
{
    if (err)
        *err = S_OK;
    QMutexLocker lock(&modelMutex());
    auto it = m_textSettings.constFind(key);
    return it == m_textSettings.constEnd() ? QString() : it.value();
}

// ---- texts in parameters ----

HRESULT PellorIMemAPI::MAPI_setStringParams(short element, short first, short last, short channel, const QString& text,
                                            unsigned changeMask, int send)
{
    // The lock spans the whole run of parameters, and notifications are held back until the last
    // one is written, so that listeners are not called on a half-written text.
    QMutexLocker lock(&modelMutex());
    MAPI_suspendNotifications(true);
    int at = 0;
    for (int p = first; p <= last; ++p) {
        quint32 packed = 0;
        // Four characters go into each parameter, the first in the highest byte. "ABCDE" over two
        // parameters gives 0x41424344 and 0x45000000. Past the end of the text zeros are written,
        // which clears what a longer text left behind; characters beyond the last parameter are
        // dropped. A character above 255 is stored as 0.
        for (int k = 0; k < 4; ++k, ++at) {
            const ushort u = at < text.size() ? text.at(at).unicode() : 0;
            packed = (packed << 8) | (u < 256 ? u : 0);
        }
        MAPI_setValue(element, short(p), channel, int(packed), changeMask, send);
    }
    MAPI_suspendNotifications(false);
    return S_OK;
}

QString PellorIMemAPI::MAPI_getStringParams(short element, short first, short last, short channel, int* err)
{
    if (err)
        *err = S_OK;
    QString text;
    QMutexLocker lock(&modelMutex());
    for (int p = first; p <= last; ++p) {
        const quint32 v = quint32(MAPI_getValue(element, short(p), channel, 0, nullptr));
        // Unpacks in the order MAPI_setStringParams() packed, highest byte first. A zero byte ends
        // only the current parameter, and reading goes on with the next: 0x41420000 followed by
        // 0x43000000 gives "ABC".
        for (int k = 3; k >= 0; --k) {
            const quint8 c = quint8(v >> (8 * k));
            if (c == 0)
                break;
            text.append(QChar(ushort(c)));
        }
    }
    return text;
}

// ---- effect rack ----

int PellorIMemAPI::MAPI_currentEffectRack(int* err)
{
    if (err)
        *err = S_OK;
    const int rack = MAPI_getValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectEff, 0, 0, nullptr);
    // The stored value is limited to racks 0 to 3, so a caller can use the result as an index
    // without checking it again.
    return rack < 0 ? 0 : (rack > 3 ? 3 : rack);
}

HRESULT PellorIMemAPI::MAPI_setCurrentEffectRack(int rack)
{
    rack = rack < 0 ? 0 : (rack > 3 ? 3 : rack);
    return MAPI_setValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectEff, 0, rack, MAPI_ALL_CLIENTS, 1);
}

int PellorIMemAPI::MAPI_lookupEffectType(const char* name, int* inOut, int* err)
{
    if (err)
        *err = S_OK;
    return MemCodeBridge::lookupEffectType(name, inOut);
}

HRESULT PellorIMemAPI::MAPI_rackEffectName(int rack, QString* text)
{
    if (!text)
        return E_FAIL;
    rack = rack < 0 ? 0 : (rack > 3 ? 3 : rack);
    QMutexLocker lock(&modelMutex());
    *text = MemCodeBridge::rackEffectName(this, rack);
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_effectTypeName(QString* text, int type)
{
    // A null text is accepted here and still gives S_OK, unlike in the two neighbouring methods.
    if (text)
        *text = MemCodeBridge::effectTypeName(type);
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_effectTypeIOText(QString* text, int type)
{
    // The text from the bridge is passed through simplified(), which trims both ends and turns
    // inner runs of white space into single spaces.
    if (!text)
        return E_FAIL;
    *text = MemCodeBridge::effectTypeIOText(this, type).simplified();
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_getEffectParamInfo(int* pairFlag, int* index, QString* name, short* element,
                                               short* parameter, int rack, bool* shown)
{
    QMutexLocker lock(&modelMutex());
    return MemCodeBridge::effectParamInfo(this, pairFlag, index, name, element, parameter, rack, shown) ? S_OK : E_FAIL;
}

// ---- selected-channel link ----

HRESULT PellorIMemAPI::MAPI_setSelChLink(bool on)
{
    IPrefsQuery* prefs = MAPI_prefs();
    if (!prefs)
        return E_FAIL;
    // The preference is written before the signal goes out, so a receiver that calls
    // MAPI_selChLink() sees the new state. The signal is sent even when the value did not change.
    prefs->SetPref(kPrefSelChLink, on ? 1 : 0);
    if (m_document)
        emit m_document->selChLinkChanged();
    return S_OK;
}

bool PellorIMemAPI::MAPI_selChLink(int* err)
{
    IPrefsQuery* prefs = MAPI_prefs();
    // Without preferences the link reads as off, and only err tells this from a link that is
    // switched off.
    if (!prefs) {
        if (err)
            *err = E_FAIL;
        return false;
    }
    if (err)
        *err = S_OK;
    return prefs->GetPref(kPrefSelChLink).toInt() != 0;
}

// ---- remote head amps behind an input patch ----

int PellorIMemAPI::MAPI_getTallowFromInpatch(short element, short parameter, short channel, bool* unavailable,
                                             TSingleBaseAddress* address, int* err)
{
    if (err)
        *err = S_OK;
    QMutexLocker lock(&modelMutex());
    TSingleBaseAddress a;
    bool found = false;
    if (m_model && channel >= 0) {
        const int source = MAPI_getValue(ElemIdx::kPatchInInput, ParamIdx::kPatchIn, channel, 0, nullptr);
        TallowHeadAmpRec rec {};
        int ok = 0;
        GetTallowFromInpatch(m_model->Elements(), uint32_t(source), &rec, &ok);
        if (ok) {
            if (rec.unit > 5) {
                // The console's own head amp, gain and phantom only: the one of
                // the input that feeds the channel. Head amps belong to the
                // console's inputs, not to its channels; two channels fed by
                // one input share its head amp.
                if (parameter == 5 || parameter == 29) {
                    a.element = ElemIdx::kInputHA;
                    a.channel = qint16(rec.port);
                    a.parameter = parameter == 5 ? 1 : 0; // kHAGain, kHAPhantom
                    found = true;
                }
            } else {
                // For units 0 to 5 the unit becomes the channel, and the port is added to the
                // parameter number: unit 2, port 3 and parameter 5 give channel 2, parameter 8.
                a.element = element;
                a.channel = qint16(rec.unit);
                a.parameter = qint16(rec.port + parameter);
                found = true;
            }
        }
    }
    // On failure the caller gets a default address and not a half-filled one.
    if (!found)
        a = TSingleBaseAddress {};
    if (unavailable)
        *unavailable = !found;
    if (address)
        *address = a;
    return found ? MAPI_getValue(a.element, a.parameter, a.channel, 0, nullptr) : 0;
}

HRESULT PellorIMemAPI::MAPI_setTallowFromInpatch(short element, short parameter, short channel, int value)
{
    // Starts as true, so that nothing is written unless the lookup reports a head amp. The read
    // serves only to resolve the address; its value is ignored.
    bool unavailable = true;
    TSingleBaseAddress a;
    MAPI_getTallowFromInpatch(element, parameter, channel, &unavailable, &a, nullptr);
    if (unavailable)
        return E_FAIL;
    return MAPI_setValue(a.element, a.parameter, a.channel, value, MAPI_ALL_CLIENTS, 1);
}

// ---- user codes ----

namespace {
// At most 8 Latin-1 characters, filled up with zero bytes.
QByteArray codeBytes(const QString& code)
{
    // Cutting to 8 first keeps the fill count from going negative. "abc" becomes three character
    // bytes and five zeros.
    QByteArray bytes = code.left(8).toLatin1();
    bytes.append(QByteArray(8 - bytes.size(), '\0'));
    return bytes;
}
// The 8 code bytes as text: trailing zero bytes dropped, so that the empty
// password reads as an empty text and a short code reads back as it was set.
QString codeText(const char* code)
{
    // Counts back from the end, so a zero byte between two characters stays in the text.
    int n = 8;
    while (n > 0 && code[n - 1] == 0)
        --n;
    return QString::fromLatin1(code, n);
}
} // namespace

// For the admin element the destination picks the store: 0 the element itself, 1 the preferences,
// 2 the user key file code held in memory. For the other two password elements the destination is
// not looked at. MAPI_getCodeString() uses the same numbers for its source.
HRESULT PellorIMemAPI::MAPI_setCodeString(short element, const QString& code, int destination)
{
    if (!m_model)
        return E_FAIL;
    const QByteArray bytes = codeBytes(code);
    QMutexLocker lock(&modelMutex());
    // The range test needs the password elements to be numbered without a gap, from admin to
    // create.
    const bool password = element >= int(ElemIdx::kUK_Password_Admin) && element <= int(ElemIdx::kUK_Password_Create);
    if (element == ElemIdx::kUK_Password_Admin && destination == 1) {
        IPrefsQuery* prefs = MAPI_prefs();
        if (!prefs)
            return E_FAIL;
        // The preferences hold the code as two numbers, not as text; MAPI_getCodeString() passes
        // them to ScrambleCode() to get the 8 bytes back.
        uint32_t a = 0, b = 0;
        UnscrambleCode(bytes.constData(), &a, &b);
        prefs->SetPref(kPrefCodeFirst, a);
        prefs->SetPref(kPrefCodeSecond, b);
        return S_OK;
    }
    if (element == ElemIdx::kUK_Password_Admin && destination == 2) {
        // Going through bytes and back cuts this code to 8 characters, as in the other stores, so
        // that the texts can be compared.
        m_userKeyFileCode = codeText(bytes.constData());
        return S_OK;
    }
    // Element 413 with destination 0, elements 414 and 415: into the element,
    // for every client but the console (the console has its own).
    if (!password || (element == ElemIdx::kUK_Password_Admin && destination != 0))
        return E_FAIL;
    const int rc = SetScrambledCode(m_model->Elements(), element, bytes.constData(), MAPI_FROM_CONSOLE);
    if (rc != 0)
        return E_FAIL;
    // Alerts go out only once the write has succeeded.
    alertAddress(element, 0, 0);
    alertAddress(element, 1, 0);
    return S_OK;
}

QString PellorIMemAPI::MAPI_getCodeString(short element, int source, int* err)
{
    // Zeroed and one byte longer than the code; codeText() looks at the first 8 bytes only.
    char code[9] = {};
    bool ok = false;
    QMutexLocker lock(&modelMutex());
    if (m_model) {
        if (element == ElemIdx::kUK_Password_Admin && source == 1) {
            if (IPrefsQuery* prefs = MAPI_prefs()) {
                ScrambleCode(prefs->GetPref(kPrefCodeFirst).toUInt(), prefs->GetPref(kPrefCodeSecond).toUInt(), code);
                ok = true;
            }
        } else if (element == ElemIdx::kUK_Password_Admin && source == 2) {
            // This code is already kept as text, so it leaves here with its own S_OK and skips the
            // conversion at the end.
            if (err)
                *err = S_OK;
            return m_userKeyFileCode;
        } else if ((element == ElemIdx::kUK_Password_Admin && source == 0) ||
                   element == ElemIdx::kUK_Password_Current || element == ElemIdx::kUK_Password_Create) {
            ok = GetScrambledCode(m_model->Elements(), element, code) == 0;
        }
    }
    if (err)
        *err = ok ? S_OK : E_FAIL;
    // An empty text stands for an empty password as well as for a failed read; err tells them
    // apart.
    return ok ? codeText(code) : QString();
}

bool PellorIMemAPI::MAPI_codesMatch(int* err)
{
    if (err)
        *err = S_OK;
    // Compares the admin code in the element with the one in the preferences. An empty code in the
    // element matches whatever the preferences hold, so no password there means no mismatch.
    const QString console = MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 0, nullptr);
    return console.isEmpty() || console == MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 1, nullptr);
}
