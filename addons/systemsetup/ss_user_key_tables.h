#pragma once
// The tables of the console user key dialog.
//
// Permission channels 0-90 (the channel buttons, the dialog's flag arrays
// and the permission elements): INPUT 1-48 and ST IN 1L-4R (0-55), MIX 1-16
// (56-71), MATRIX 1-8 (72-79), STEREO L, STEREO R, MONO(C) (80-82), DCA 1-8
// (83-90). Each row names the element of its three flag buttons (HA or its
// stand-in, PROCESSING or its stand-in, FADER/ON); a row without one hides
// that button. The dialog writes the "create" set (parameter kCreateKey).
//
// The function permissions: 30 toggle buttons, each bound to one parameter
// of one element at one channel, or at every channel of its element.

#include "platform/memapi/memapi_types.h"

class IMemAPI;

namespace NS_UserKey {

inline constexpr int kPermissionChannels = 91;
enum Flag { kFlagHA = 0, kFlagProcessing = 1, kFlagFaderOn = 2, kFlags = 3 };
inline constexpr short kEveryChannel = -1;
// POWER USER: kCreateKeySetting of kUK_UserLevel holds 3 on, 2 off.
inline constexpr int kPowerUserOn = 3;
inline constexpr int kPowerUserOff = 2;

struct TPermissionRow {
    int first; // its first permission channel
    int count;
    const char* address[kFlags]; // "kElement/kCreateKey", or null: the button is hidden
    const char* caption[2]; // of btn_ha (null: hidden) and btn_processing
};

// The row of a permission channel; null outside 0-90.
const TPermissionRow* permissionRow(int index);

// The element and channel that a flag of a permission channel is written
// to; element -1 when the row has no such flag or the index no row.
struct TPermissionAddress {
    short element = -1;
    short parameter = -1;
    short channel = -1;
};
TPermissionAddress permissionAddress(IMemAPI* model, int index, int flag);

struct TFunctionPermission {
    const char* button; // the object name of its toggle button
    const char* address; // "kElement/kParameter"
    short channel; // kEveryChannel: every channel of the element
};
inline constexpr int kFunctionPermissionCount = 30;
extern const TFunctionPermission kFunctionPermissions[kFunctionPermissionCount];
// The element and parameter of a function permission (-1 when it does not resolve).
TMemNameTableRec_qarn3 functionAddress(IMemAPI* model, int row);
// Whether a function permission is POWER USER (3 on, 2 off).
bool isPowerUser(const TMemNameTableRec_qarn3& address);

} // namespace NS_UserKey
