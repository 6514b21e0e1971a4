#pragma once
// Helpers of the assignment and patch windows: filling a grid's address list
// from constant tables, colouring the labels and name editors of a header,
// the caption of a grid channel and the binding of a name editor to a grid
// channel's short name. They keep no state.
//
// Grid channels are numbered in one space:
//   0-63   input channel instances (48 mono channels, then the stereo
//          inputs); on the 32-channel console numbers from 32 on stand for
//          the instances from 48 on (number + 16)
//   64-79  mix 1-16, 80-87 matrix 1-8, 88-90 stereo L, R and mono (C)
//   91-93  monitor L, R, C (no name parameter)

#include <QColor>
#include <QString>
#include <QtGlobal>

#include "platform/memapi/memapi_types.h"

class CEditorWindow_qarn3;
class CGrid_qarn3;
class QByteArray;
class QEvent;
class CNameEditor_qarn3;
class IMemAPI;
class QObject;
class QWidget;

namespace NSGridCommon {

// A block of cells: the resolved name record of its first parameter
// (IMemAPI::MAPI_resolveNameTable fills element and parameter).
using GridSection = TMemNameTableRec_qarn3;

// The shape of a block, parallel to the sections: channels, consecutive
// parameters per channel, the value offset and the alternative offset.
struct GridShape {
    quint16 channels;
    quint16 parameters;
    quint16 valueOffset;
    quint16 alternativeOffset;
};

// The same with the block's first channel.
struct GridShapeAt {
    quint16 channels;
    quint16 parameters;
    quint16 valueOffset;
    quint16 alternativeOffset;
    quint16 firstChannel;
};

// Appends one grid address per channel and parameter of each block, channel
// by channel, each channel's parameters in a row; the number of cells
// appended (0 for a null grid or table).
int appendGridAddresses(CGrid_qarn3* grid, const GridSection* sections, const GridShape* shapes, int count);
int appendGridAddressesAt(CGrid_qarn3* grid, const GridSection* sections, const GridShapeAt* shapes, int count);

// Label displays (the widget itself, or with recursive its descendants)
// get these palette colours and a fresh background picture.
void colourLabels(QWidget* widget, const QColor& foreground, const QColor& background, bool recursive);
// The same for the labels, and the name editors get the editor colours.
void colourLabelsAndNameEditors(QWidget* widget, const QColor& labelForeground, const QColor& labelBackground,
                                const QColor& editorForeground, const QColor& editorBackground, bool recursive);

// The caption of grid channel number channel (from 1). fromModel: an input
// channel's name from the console's channel list (empty without a model);
// otherwise an output: "MIX 1".."MIX 9", "MIX10".."MIX16" (1-16), then
// "MATRIX1".."MATRIX8", "ST L", "ST R", "MONO(C)", "MONITOR L", "MONITOR R",
// "MONITOR C" (17-30).
QString channelCaption(IMemAPI* api, bool fromModel, signed char channel, int variant);
// Every label display below header shows the caption of input index + 1.
void setChannelCaptions(IMemAPI* api, QWidget* header, unsigned char index, int variant);
// Binds the editor to the short name of grid channel channel (numbers 91-93
// only make it read-only; 94 and above do nothing).
void connectChannelShortName(CNameEditor_qarn3* editor, int channel, IMemAPI* api);
// The short-name address of grid channel channel, or empty when it has none.
QString channelShortNameAddress(int channel, IMemAPI* api);

// Sets the property of `to` to the value `from` has for it.
void copyProperty(const char* name, QObject* from, QObject* to);

// The keyboard focus of a grid window: when the mouse enters the grid it
// takes the focus, when it leaves the active editor takes it back; only
// while the application has a focus widget and the window (found by its
// object name formName) is the active editor or lies in it.
void handOverGridFocus(CEditorWindow_qarn3* window, const QByteArray& formName, QWidget* grid, const QEvent* event);

// True for the 48-channel and ES-network consoles, and for a model without
// the extended interface.
bool isWideConsole(IMemAPI* api);

} // namespace NSGridCommon
