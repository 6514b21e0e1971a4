// The value scales of the reverb graph's knobs: where a knob sits for its
// parameter's value (time along the time axis, frequency along a diagonal,
// diffusion along its track), whether it fits the visible span, and which
// value a dragged position stands for.
#pragma once

#include "widgets/displays/dsp/reverb_envelope_model.h"

#include <QPoint>

namespace NS_Displays {

// The parameter kinds of the reverb graph and its knobs.
enum EReverbKind : int {
    kReverbKindNone = 0,
    kReverbKindTime = 1,
    kReverbKindDiffusion = 2,
    kReverbKindInitialDelay = 3,
    kReverbKindHpf = 4,
    kReverbKindLpf = 5,
    kReverbKindRoomSize = 6,
    kReverbKindHiRatio = 7,
    kReverbKindLowRatio = 8,
    kReverbKindDelay = 9,
    kReverbKindExtra = 10,
    kReverbKindFamily = 11,
    kReverbKindLowFreq = 12,
};

// The knob hot spot: a knob's rectangle lies this far from the point it marks.
inline constexpr QPoint kReverbKnobOffset {13, 30};
// The span of the initial-delay knob, whatever the zoom.
inline constexpr float kReverbInitialDelaySpanMs = 500.0f;

// One knob of the graph, in creation order (which numbers the console parameters).
struct ReverbKnobInfo {
    int kind;
    const char* objectName;
    const char* image; // loaded as "qarn_revb_" + image
    QPoint trackStart, trackEnd;
    QPoint labelPos;
    int labelWidth;
    bool threeFrames;
    float minValue, maxValue;
};
inline constexpr int kReverbKnobCount = 10;
extern const ReverbKnobInfo kReverbKnobs[kReverbKnobCount];

// Frequency scales over the 61-entry table, 20 Hz to 20 kHz.
int logPixel(float f, int p0, int p1);
float logFrequency(int pos, int range);
int frequencyIndexFor(float f);
int hpfIndexFor(float f);
int lpfIndexFor(float f);
int lowFreqIndexFor(float f);

// Console value and graph value of a kind (the others pass unchanged).
float reverbGraphValue(int kind, int console, int paramMin, int paramMax, const ReverbKnobInfo& knob);
int reverbConsoleValue(int kind, float graph, int paramMin, int paramMax, const ReverbKnobInfo& knob);

// The span a knob of the kind measures against.
float reverbKnobSpanMs(int kind, float zoomSpanMs);
// The time (ms) a time-like knob marks with the model's current shape.
float reverbKnobTimeMs(const ReverbEnvelopeModel& model, int kind);
// Top-left of a knob for the graph value of its kind.
QPoint reverbKnobPosition(const ReverbEnvelopeModel& model, const ReverbKnobInfo& knob, float value, float zoomSpanMs);
// Whether the knob can be placed in the span (room size and ratios can lie beyond it).
bool reverbKnobShownInSpan(const ReverbEnvelopeModel& model, int kind, float zoomSpanMs);

// Dragging: the time and the frequency of the hot point h on a knob's track.
float reverbDragTimeMs(const ReverbKnobInfo& knob, float zoomSpanMs, QPoint h);
float reverbDragFrequency(const ReverbKnobInfo& knob, QPoint h);
// Diffusion follows the absolute mouse x along its track.
float reverbDragDiffusion(const ReverbKnobInfo& knob, int mouseX);
// The value a dragged time stands for, per kind.
int rtIndexForTime(const ReverbEnvelopeModel& model, float tMs);
int initialDelayForTime(float tMs);
int sizeForTime(const ReverbEnvelopeModel& model, float tMs);
int hiRatioForTime(const ReverbEnvelopeModel& model, float tMs);
int lowRatioForTime(const ReverbEnvelopeModel& model, float tMs);
int delayForTime(const ReverbEnvelopeModel& model, float tMs);

} // namespace NS_Displays
