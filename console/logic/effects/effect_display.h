#pragma once
// CEffectDisp: the effect display model. For each of the four effect racks
// (channels 0..3 of kEffect) it turns the 32 raw effect parameters, whose
// meaning depends on the loaded effect type, into a stable set of controls:
// display indices 0..31 of the effect's own parameters and the special
// controls 64..131. It tells whether a control exists, its console address,
// name, value, range, default and texts, and sets values while keeping the
// effect's dependent parameters consistent.
//
// The display keeps no state between calls but the element table: the
// values a load-apply-store sequence compares against are held by the
// sequence itself (EffectParamCache), so that the editor's GUI thread and
// the console link's thread may each run one (under the model mutex of the
// memory interface).

#include <cstdint>

#include "console/logic/effects/effect_tables.h"

class CElement;
class CLibraryBase;

struct EffectParamSet {
    int32_t values[32]; // parameter numbers 11..42
    uint8_t type;
    uint8_t bypass;
    uint8_t mix;
    uint8_t utility;
    uint16_t tempo;
};

// The values of one rack as a load read them, to write back only what changed.
struct EffectParamCache {
    uint32_t values[32];
    uint32_t type;
    uint32_t tempo;
};

namespace EffectDisplayFlag {
constexpr uint32_t kValue = 0x0001;
constexpr uint32_t kMaximum = 0x0002;
constexpr uint32_t kMinimum = 0x0004;
constexpr uint32_t kName = 0x0008;
constexpr uint32_t kText = 0x0010;
constexpr uint32_t kElement = 0x0020;
constexpr uint32_t kChannel = 0x0040;
constexpr uint32_t kParameter = 0x0080;
constexpr uint32_t kPresent = 0x0100;
constexpr uint32_t kKind = 0x0200;
constexpr uint32_t kType = 0x0400;
constexpr uint32_t kGroup = 0x0800;
constexpr uint32_t kMaximumText = 0x1000;
constexpr uint32_t kMinimumText = 0x2000;
constexpr uint32_t kResult = 0x4000;
constexpr uint32_t kDefault = 0x8000;
constexpr uint32_t kAll = 0xFFFF;
} // namespace EffectDisplayFlag

// Result bits of the display's operations.
namespace EffectResult {
constexpr int kOk = 1;
constexpr int kBadType = 2; // type 70 or more, or the type lacks the special control
constexpr int kBadControl = 4; // not a control of the type or operation
constexpr int kWrongControl = 8;
constexpr int kRefused = 16; // the model refused a value
} // namespace EffectResult

struct EffectParamDisplayRec {
    int32_t value;
    int32_t maximum;
    int32_t minimum;
    char name[9];
    char text[9];
    uint32_t element;
    uint32_t channel;
    uint32_t parameter;
    uint8_t present;
    uint32_t kind;
    uint8_t type;
    uint8_t group;
    uint32_t result;
    int32_t defaultValue;
    const char* maximumText;
    const char* minimumText;
};

class CEffectDisp {
public:
    CEffectDisp();
    virtual ~CEffectDisp();
    virtual CEffectDisp* Attach(CElement** elements);

    // valueOverride, when given, is formatted in place of the stored value
    // (the text of a value a control is about to show).
    virtual int GetParamDisplay(int rack, int control, EffectParamDisplayRec* record, uint32_t flags,
                                const int32_t* valueOverride = nullptr);
    virtual int SetParamValue(int rack, int control, int32_t value, uint32_t mask, int origin);
    virtual int StepParamValue(int rack, int control, int32_t delta, uint32_t mask, int origin);
    virtual int SetParamSwitch(int rack, int control, bool on, uint32_t mask, int origin);
    virtual int IsParamChanged(int rack, int control, uint32_t mask, bool clear);
    virtual int SetParamChanged(int rack, int control, uint32_t mask);
    virtual int ClearParamChanged(int rack, int control, uint32_t mask);
    virtual int WriteParamSet(int rack, const EffectParamSet& set, uint32_t mask, int origin);
    virtual void RefreshTempoBase(int rack);

    // Working sets.
    void ReadParamSet(int rack, EffectParamSet* set) const;
    void LoadParamSet(int rack, EffectParamSet* set, int count, EffectParamCache* cache) const;
    int StoreParamSet(int rack, int changedIndex, const EffectParamSet& set, const EffectParamCache& cache,
                      uint32_t mask, int origin);

    // Tables through the model.
    int GetParamName(int type, int parameterIndex, char* text) const;
    int FormatParamValue(int parameterIndex, const EffectParamSet& set, char* text) const;
    int GetParamMaximum(int type, int parameterIndex, int32_t* out) const;
    int GetSetValue(int parameterIndex, const EffectParamSet& set, int32_t* out) const;
    int GetPresetValue(int type, int parameterNumber, int32_t* out) const;

    // Rules (apply a value to a working set).
    int ApplyParamValue(int rack, int parameterIndex, int32_t value, EffectParamSet* set, int origin);
    void UpdateTempoBase(int rack, EffectParamSet* set, int origin);
    int32_t ApplyTempoSync(int rack, int parameterIndex, int32_t value, EffectParamSet* set, int origin);
    int ApplyTempo(int rack, int32_t tempo, EffectParamSet* set, int origin);
    int32_t FitTempo(int mode, const EffectParamSet& set, const int32_t* baseValues, int32_t value,
                     int32_t baseTempo) const;

    // Surround geometry.
    int AdjustRoomEr(int rack, int parameterIndex, EffectParamSet* set, int origin);
    int AdjustAutoDoppler(int rack, int parameterIndex, EffectParamSet* set, int origin);
    int AdjustFieldRotation(int rack, int parameterIndex, EffectParamSet* set, int origin);
    static int AngleOf(int a, int b);
    static void ClampDopplerTimes(int parameterIndex, EffectParamSet* set);
    static int ComputeDopplerPathPoint(EffectParamSet* set);
    static double CubeRoot(double x);
    static double RefineCubeRoot(double x);

    // Rack texts.
    static int GetRackEffectName(CElement** elements, int rack, char* text);
    static int GetInOutText(CElement** elements, int type, char* text);

    CElement** Elements() const { return m_elements; }
    int SampleRateIndex() const;

private:
    // The display records of an effect parameter and of a special control of
    // the rack, whose effect type (known to the tables) the caller gives.
    int GetEffectParamDisplay(int rack, int type, int displayIndex, EffectParamDisplayRec* record, uint32_t flags,
                              const int32_t* valueOverride);
    int GetSpecialControlDisplay(int rack, int type, int control, EffectParamDisplayRec* record, uint32_t flags,
                                 const int32_t* valueOverride);
    int SetEffectParamValue(int rack, int displayIndex, int32_t value, uint32_t mask, int origin);
    int SetSpecialControlValue(int rack, int control, int32_t value, uint32_t mask, int origin);
    int SetTempoControl(int rack, int32_t value, uint32_t mask, int origin);
    int SetSurroundControl(int rack, int type, int control, int32_t value, uint32_t mask, int origin);
    int ChangeFlag(int rack, int control, uint32_t mask, int operation, bool clear);
    bool SpecialAddress(int type, int control, uint32_t* element, uint32_t* parameter) const;
    int32_t Raw(uint32_t element, uint32_t channel, uint32_t parameter) const;
    int RackType(int rack) const;
    int16_t Set(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, int origin);

    CElement** m_elements = nullptr;
};

// Creates the effect display of a model and attaches the element table.
void CreateEffectDisp(CEffectDisp** out, CElement** elements);
