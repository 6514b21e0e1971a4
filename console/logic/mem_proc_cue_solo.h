// Related procedures of the cue (solo listening) system, the monitor,
// talkback, delays, output trims and the surround monitor.
#pragma once

#include "console/model/mem_proc_types.h"

// True while the cue procedure runs (one flag per process).
bool CueProcedureRunning();

namespace CueProcs {
int CueChannel(CElement** el, ChangeRec* rec, uint32_t mask); // 101
int CueKeyIn(CElement** el, ChangeRec* rec, uint32_t mask); // 100
int CueExternal(CElement** el, ChangeRec* rec, uint32_t mask); // 99
int CueEffect(CElement** el, ChangeRec* rec, uint32_t mask); // 98
int CueSetup(CElement** el, ChangeRec* rec, uint32_t mask); // 102
int Monitor(CElement** el, ChangeRec* rec, uint32_t mask); // 75
int Delays(CElement** el, ChangeRec* rec, uint32_t mask); // 74
int OutTrim(CElement** el, ChangeRec* rec, uint32_t mask); // 78
int Talkback(CElement** el, ChangeRec* rec, uint32_t mask); // 117
int TalkbackDimmer(CElement** el, ChangeRec* rec, uint32_t mask); // 129
int SurroundBus(CElement** el, ChangeRec* rec, uint32_t mask); // 113
int SurroundMonitor(CElement** el, ChangeRec* rec, uint32_t mask); // 114
} // namespace CueProcs
