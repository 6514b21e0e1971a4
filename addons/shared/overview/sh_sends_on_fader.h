#pragma once
// The console's sends-on-fader mode in the input overviews: while it is on,
// a strip's on button and fader operate the channel's send to the selected
// mix or matrix (coloured by its number), and the window's caption names
// that target.

#include <QString>

class IMemAPI;
class CCompositeAux_qarn3;
class CFader_qarn3;
class COnOffButton_qarn3;

namespace NS_SendsOnFader {

// The on-button and fader-knob images of target d (the mix or matrix from 0).
QString buttonImage(int d);
QString knobImage(int d);

// The caption of a window titled base: base itself while the mode is off,
// else "SENDS ON FADER <base> to <target>" (a pair named by both members).
QString caption(IMemAPI* model, const QString& base);

// Points the on button and the fader of the channel at the target's send
// while the mode is on, at the channel's own on switch and fader while it is
// off, and marks the target among the channel's sends when they are of the
// same kind (mix or matrix). The strip's own on-button and knob images serve
// while the mode is off.
struct TOwnImages {
    const char* button;
    const char* knob;
};
void apply(IMemAPI* model, int channel, COnOffButton_qarn3* button, CFader_qarn3* fader, CCompositeAux_qarn3* sends,
           const TOwnImages& own);

} // namespace NS_SendsOnFader
