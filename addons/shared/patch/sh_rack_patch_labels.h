#pragma once
// The names beside a rack's patch popups.
//
// A rack (an effect unit or a graphic equalizer in a rack slot) has two
// inputs, whose sources are chosen in popups bound to the rack's patch
// parameters, and two outputs, whose destinations a CSearchablePopup finds
// among the patch parameters of the inputs and inserts. Beside each popup a
// label shows the short name of the channel the popup selects, and the
// popup is coloured by what it selects (bus sources and insert inputs of the
// buses orange, channels pale).
//
// Channels that have a short name are numbered 0-82 here: input channels
// 1-56 (0-55), mixes 1-16 (56-71), matrices 1-8 (72-79) and the three
// stereo outputs (80-82).

#include <QColor>
#include <QString>

class CPopup_qarn3;
class IMemAPI;
class QWidget;
class TNameObserver_qarn3;

namespace NSRackPatch {

inline constexpr int kNoChannel = -1;
inline constexpr int kFirstMixChannel = 56;
inline constexpr int kFirstMatrixChannel = 72;
inline constexpr int kFirstStereoChannel = 80;
inline constexpr int kLastChannel = 82;

// The parameters that hold a short name (four characters each).
inline constexpr int kShortNameParameters = 2;

// Rack output s (0 = L or A, 1 = R or B) of rack r feeds a destination whose
// patch parameter holds kRackOutputBase + 2r + s.
inline constexpr int kRackOutputBase = 105;

inline constexpr QColor kOrange {255, 150, 0};
inline constexpr QColor kPale {165, 207, 211};
inline constexpr QColor kWhite {255, 255, 255};

// "%02X" of the instance followed by the key.
QString instanceAddress(int instance, const char* key);
// The short name address of a channel; empty outside 0-82.
QString shortNameAddress(int channel);

// The channel of a rack source value (the raw value of kRackIn1 or kRackIn2):
// 1-27 the buses, 79-126 the insert outputs of input channels 1-48,
// 127-153 the insert outputs of the buses; kNoChannel for any other value.
int sourceChannel(int source);
// The channel of a destination entry as a rack output's searcher numbers it
// (0 none, 1-56 the inputs, 57-104 the insert inputs of input channels 1-48,
// 105-131 the insert inputs of the buses); kNoChannel for any other entry.
int destinationChannel(int entry);
QColor sourceColour(int source);
QColor destinationColour(int entry);

// Points the observer at the channel's short name and binds it; nothing
// without a model or an observer, or for a channel outside 0-82.
void bindNameLabel(IMemAPI* model, TNameObserver_qarn3* observer, int channel);
// The label beside a popup: hidden for kNoChannel, else shown with the
// channel's short name. Nothing without a model.
void showChannelName(IMemAPI* model, QWidget* label, TNameObserver_qarn3* observer, int channel);
// Colours a popup (text and button text) by its current raw selection.
void colourSourcePopup(CPopup_qarn3* popup);
void colourDestinationPopup(CPopup_qarn3* popup);

} // namespace NSRackPatch
