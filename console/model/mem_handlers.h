// The handler tables of the model description: range handlers (4),
// default and name handlers (5), set-check handlers (7), constraint handlers
// (8) and collection element callbacks (9).
#pragma once

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"

extern const RangeHandlerFn kRangeHandlerTable[kQarnRangeHandlerCount];
extern const DefaultHandlerFn kDefaultHandlerTable[kQarnDefaultHandlerCount];
extern const SetCheckFn kSetCheckTable[kQarnSetCheckCount];
extern const ConstraintFn kConstraintTable[kQarnConstraintCount];
extern const ElementCallbackFn kElementCallbackTable[kQarnCollectionCallbackCount];

// Snapping to step s from the current value b: whole steps away from b.
int32_t SnapToStep(int32_t b, int32_t v, int32_t s);
// Days in a month (month 0..11) of a year.
int32_t DaysInMonth(int32_t year, int32_t month);

// The largest value of effect parameter index 0..31 for an effect type, from
// the effect tables of the parameter logic, which register it when the
// console library loads; false when the type does not use the parameter.
using EffectMaximumLookup = bool (*)(int type, int parameterIndex, uint32_t* maximum);
void SetEffectMaximumLookup(EffectMaximumLookup lookup);
