// Related procedures of the scene settings (focus recall, fade time), the
// recall-safe settings, paste filters, MIDI ports, cascade, oscillator, GPI,
// surround bus assignment, date and time-code settings.
#pragma once

#include "console/model/mem_proc_types.h"

namespace SceneProcs {
int FocusBus(CElement** el, ChangeRec* rec, uint32_t mask); // 90, 110
int FocusDCAAll(CElement** el, ChangeRec* rec, uint32_t mask); // 93, 107
int FocusDCA(CElement** el, ChangeRec* rec, uint32_t mask); // 94, 108
int FocusMaster(CElement** el, ChangeRec* rec, uint32_t mask); // 95
int FadeTimeMaster(CElement** el, ChangeRec* rec, uint32_t mask); // 92
int DateTime(CElement** el, ChangeRec* rec, uint32_t mask); // 20
int ExcludeTrigger(CElement** el, ChangeRec* rec, uint32_t mask); // 23
int GPIInput(CElement** el, ChangeRec* rec, uint32_t mask); // 25
int GlobalPasteChSelOut(CElement** el, ChangeRec* rec, uint32_t mask); // 27
int PasteFilterIn(CElement** el, ChangeRec* rec, uint32_t mask); // 81
int PasteFilterOut(CElement** el, ChangeRec* rec, uint32_t mask); // 82
int MIDIRxTx(CElement** el, ChangeRec* rec, uint32_t mask); // 53
int MIDIThru(CElement** el, ChangeRec* rec, uint32_t mask); // 54
int HostPort(CElement** el, ChangeRec* rec, uint32_t mask); // 128
int Cascade(CElement** el, ChangeRec* rec, uint32_t mask); // 104
int Oscillator(CElement** el, ChangeRec* rec, uint32_t mask); // 106
int SurroundBusAssign(CElement** el, ChangeRec* rec, uint32_t mask); // 112
int TCFrameRate(CElement** el, ChangeRec* rec, uint32_t mask); // 115
int TCEvent(CElement** el, ChangeRec* rec, uint32_t mask); // 116
int OperationLock(CElement** el, ChangeRec* rec, uint32_t mask); // 77
} // namespace SceneProcs

// Frames per second of a time-code frame rate 0..5 (a frame number is below it).
uint32_t TimeCodeFrameLimit(int32_t rate);
