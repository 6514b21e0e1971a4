// Converters of stored blocks of older data versions into the current
// layout of their kind: the scenes, the input channel library, the setup
// block and the "Mixer Setting", "Output Port" and "Monitor" blocks.
//
// Each takes (source, source length, destination, destination length) and
// gives 0 with a complete, sealed block of the current version; a source
// shorter than its version's data is refused with -6 and a destination
// smaller than the current data with -16, and neither writes anything.
#pragma once

#include <cstdint>

#include "console/model/mem_proc_types.h"

int ConvertSceneV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
int ConvertSceneV1(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
int ConvertInputChannelV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                          uint32_t destinationLength);
int ConvertSetupV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
int ConvertSetupV1(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
int ConvertMixerSettingV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                          uint32_t destinationLength);
int ConvertOutputPortV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);
int ConvertMonitorV0(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t destinationLength);

// The converter of a layout kind's older version, null when it has none.
BlockConverterFn LibraryConverterOf(unsigned kind, unsigned version);
