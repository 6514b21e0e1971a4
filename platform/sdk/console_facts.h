#pragma once
// Facts of the console that the console library and the windows share: the
// console models, the bus types, the channels each model has and the one
// numbering of all channels (the selected channel, the key selections).

#include <cstdint>
#include <iterator>

namespace ConsoleFacts {

// The console model, as IMemAPIxtnd::MAPI_consoleModel answers it.
enum ConsoleModel : int {
    kModel32 = 0, // 32 input channels
    kModel48 = 1, // 48 input channels
    kModelES = 2, // 48 input channels on the ES network; 32 omni outputs
};

// The model name's second word (kBackupModelName/kModelName2): four ASCII
// characters, the first in the most significant byte. Any other word reads
// as the 32-channel model.
constexpr uint32_t modelNameWord(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}
inline constexpr uint32_t kModelName32 = modelNameWord('-', '3', '2', ' ');
inline constexpr uint32_t kModelName48 = modelNameWord('-', '4', '8', ' ');
inline constexpr uint32_t kModelNameES = modelNameWord('-', 'E', 'S', ' ');

// The bus type of a mix (kMixBusType/kBusType) and the send point of a
// matrix (kMatrixBusType/kBusType).
enum BusType : int {
    kBusVariPreEQ = 0,
    kBusVariPreFader = 1,
    kBusFixed = 2, // mixes only: the sends to the mix have no level of their own
};

// The sends of a channel to the mixes (kInputToMix) and to the matrices (the
// *ToMatrix elements): three parameters a bus from parameter 3 on.
inline constexpr int kFirstSendParam = 3;
inline constexpr int kSendParams = 3;
enum SendSlot : int { kSendOn = 0, kSendPosition = 1, kSendLevel = 2 };
constexpr int sendParam(int bus, int slot = kSendOn) { return kFirstSendParam + kSendParams * bus + slot; }
// The bus and the slot of a send parameter (from kFirstSendParam on).
constexpr int sendBusOf(int parameter) { return (parameter - kFirstSendParam) / kSendParams; }
constexpr int sendSlotOf(int parameter) { return (parameter - kFirstSendParam) % kSendParams; }

// Fader positions run from 0 (minus infinity) to 1023 (+10 dB); this one is
// 0 dB, the nominal level.
inline constexpr int kFaderNominal = 823;

// Buses.
inline constexpr int kMixes = 16;
inline constexpr int kMatrices = 8;
inline constexpr int kStereoChannels = 3; // the stereo bus's two sides and mono

// Input channels: the mono inputs, then the two halves of each stereo input.
inline constexpr int kMonoInputs = 48;
inline constexpr int kStereoInputs = 4;
inline constexpr int kInputChannels = kMonoInputs + 2 * kStereoInputs;
// The 32-channel model has no input channels 33-48 (indices 32-47).
inline constexpr int kMonoInputsOf32 = 32;
constexpr bool hasInputs33to48(int model) { return model != kModel32; }
constexpr int monoInputsOf(int model) { return hasInputs33to48(model) ? kMonoInputs : kMonoInputsOf32; }

// Omni outputs: 16, and 32 on the ES model.
inline constexpr int kOmniOutputs = 16;
inline constexpr int kOmniOutputsES = 32;
constexpr int omniOutputsOf(int model) { return model == kModelES ? kOmniOutputsES : kOmniOutputs; }

// The numbering of every channel of the console: input channels 0-47,
// stereo-input halves 48-55, mixes 56-71, matrices 72-79, the stereo
// sides 80 and 81, mono 82.
inline constexpr int kFirstStereoInputChannel = kMonoInputs;
inline constexpr int kFirstMixChannel = kInputChannels;
inline constexpr int kFirstMatrixChannel = kFirstMixChannel + kMixes;
inline constexpr int kFirstStereoChannel = kFirstMatrixChannel + kMatrices;
inline constexpr int kMonoChannel = kFirstStereoChannel + 2;
inline constexpr int kLastChannel = kMonoChannel;
static_assert(kFirstMixChannel == 56 && kFirstMatrixChannel == 72 && kFirstStereoChannel == 80 && kLastChannel == 82);

// The processor types of a dynamics unit (kDynaType).
enum DynamicsType : int {
    kDynaGate = 0,
    kDynaDucking = 1,
    kDynaCompressor = 2,
    kDynaExpander = 3,
    kDynaCompanderHard = 4,
    kDynaCompanderSoft = 5,
    kDynaDeEsser = 6,
    kDynamicsTypes
};
// Their names in this order, as a popup's labels.
inline constexpr char kDynamicsTypeLabels[] = "GATE;DUCKING;COMPRESSOR;EXPANDER;COMPANDER-H;COMPANDER-S;DE-ESSER";

// The dynamics library's preset entry of each processor type; any other
// type takes the gate's entry.
constexpr int dynamicsPresetEntry(int type)
{
    constexpr int kEntries[] = {1, 2, 6, 7, 8, 9, 5};
    static_assert(std::size(kEntries) == kDynamicsTypes);
    return type > kDynaGate && type < kDynamicsTypes ? kEntries[type] : kEntries[kDynaGate];
}

} // namespace ConsoleFacts
