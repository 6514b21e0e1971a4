/*
 * Turns a permission channel and flag, or a function permission's row number, into the model
 * element and parameter that hold it. Two constant tables carry the addresses as text, and one
 * helper has the model resolve that text into numbers. For channel flags, the position within the
 * table row also gives the channel inside the element. Nothing here reads or writes a permission
 * value; callers do that with the address they get back.
 */
#include "addons/systemsetup/ss_user_key_tables.h"

#include "platform/memapi/imemapi.h"

#include <QString>

namespace NS_UserKey {

namespace {

// The ranges must stay contiguous and free of overlap: each first equals the previous first plus
// count, and the last row ends at 83 + 8 = 91, which is kPermissionChannels. A gap would leave its
// channels without a row.
const TPermissionRow kRows[] = {
    {0,
     56,
     {"kUK_HA/kCreateKey", "kUK_Input_Processing/kCreateKey", "kUK_Input_On_Fad/kCreateKey"},
     {"HA", "PROCESSING"}},
    {56,
     16,
     {"kUK_With_Mix_Send/kCreateKey", "kUK_Mix_Processing/kCreateKey", "kUK_Mix_On_Fad/kCreateKey"},
     {"WITH SEND", "PROCESSING"}},
    {72,
     8,
     {"kUK_With_Matrix_Send/kCreateKey", "kUK_Matrix_Processing/kCreateKey", "kUK_Matrix_On_Fad/kCreateKey"},
     {"WITH SEND", "PROCESSING"}},
    {80, 3, {nullptr, "kUK_St_Mono_Processing/kCreateKey", "kUK_St_Mono_On_Fad/kCreateKey"}, {nullptr, "PROCESSING"}},
    // DCA MASTER ON is kUK_DCA_Assign, DCA GROUP ASSIGN kUK_DCA1_8.
    {83, 8, {"kUK_DCA_Assign/kCreateKey", "kUK_DCA1_8/kCreateKey", nullptr}, {"DCA MASTER\nON", "DCA GROUP\nASSIGN"}},
};

// The element and parameter of a key, resolved once per model and key.
TMemNameTableRec_qarn3 resolve(IMemAPI* model, const char* key)
{
    // The second record, with its null name, ends the table handed to the model.
    TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {nullptr, -1, -1}};
    // Without a model or key the record keeps its -1 element and parameter, which callers take as
    // unresolved.
    if (model && key)
        model->MAPI_resolveNameTable(names);
    return names[0];
}

} // namespace

// Order matters: isPowerUser finds POWER USER by its position, 29, so a row inserted before it
// must change that index too. The rack buttons share one element and differ by channel, 0 to 7.
const TFunctionPermission kFunctionPermissions[kFunctionPermissionCount] = {
    {"btn_input_patch", "kUK_Input_Module_Patch/kCreateKey", 0},
    {"btn_input_name", "kUK_Input_Name/kCreateKey", 0},
    {"btn_output_patch", "kUK_Output_Module_Patch/kCreateKey", 0},
    {"btn_output_name", "kUK_Output_Name/kCreateKey", 0},
    {"btn_bus_setup", "kUK_Bus_Setup/kCreateKey", 0},
    {"btn_rack_1", "kUK_Rack1_8/kCreateKey", 0},
    {"btn_rack_2", "kUK_Rack1_8/kCreateKey", 1},
    {"btn_rack_3", "kUK_Rack1_8/kCreateKey", 2},
    {"btn_rack_4", "kUK_Rack1_8/kCreateKey", 3},
    {"btn_rack_5", "kUK_Rack1_8/kCreateKey", 4},
    {"btn_rack_6", "kUK_Rack1_8/kCreateKey", 5},
    {"btn_rack_7", "kUK_Rack1_8/kCreateKey", 6},
    {"btn_rack_8", "kUK_Rack1_8/kCreateKey", 7},
    {"btn_mute_group_assign", "kUK_Mute_Assign/kCreateKey", kEveryChannel},
    {"btn_mute_group_master", "kUK_Mute1_8/kCreateKey", kEveryChannel},
    {"btn_scene_store_sort", "kUK_SceneList_Store_Sort/kCreateKey", 0},
    {"btn_scene_recall", "kUK_SceneList_Recall/kCreateKey", 0},
    {"btn_lib_store_sort", "kUK_LibraryList_Store_Clear/kCreateKey", 0},
    {"btn_lib_recall", "kUK_LibraryList_Recall/kCreateKey", 0},
    {"btn_user_setup", "kUK_UserSetup_Load/kCreateKey", kEveryChannel},
    {"btn_systemsetup_monitorsetup", "kUK_SystemSetup_Load/kCreateKey", kEveryChannel},
    {"btn_current_scene", "kUK_CurrentScene_Load/kCreateKey", kEveryChannel},
    {"btn_scene_list", "kUK_SceneList_Load/kCreateKey", 0},
    {"btn_library_list", "kUK_LibraryList_Load/kCreateKey", 0},
    {"btn_oscillator", "kUK_Oscillator/kCreateKey", 0},
    {"btn_mixer_setup", "kUK_Mixer_Setup/kCreateKey", 0},
    {"btn_talkback", "kUK_Talkback/kCreateKey", 0},
    {"btn_output_setup", "kUK_Outport/kCreateKey", 0},
    {"btn_midi", "kUK_Midi_Setup/kCreateKey", 0},
    {"btn_power_user", "kUK_UserLevel/kCreateKeySetting", 0},
};

const TPermissionRow* permissionRow(int index)
{
    for (const TPermissionRow& row : kRows)
        if (index >= row.first && index < row.first + row.count)
            return &row;
    return nullptr;
}

TPermissionAddress permissionAddress(IMemAPI* model, int index, int flag)
{
    TPermissionAddress a;
    const TPermissionRow* row = permissionRow(index);
    // The row test comes first because the address lookup dereferences it. A null address marks a
    // hidden button, such as flag 0 of channels 80-82.
    if (!row || flag < 0 || flag >= kFlags || !row->address[flag])
        return a;
    const TMemNameTableRec_qarn3 r = resolve(model, row->address[flag]);
    // Element 0 counts as unresolved too; returning before any assignment leaves all three fields
    // at -1.
    if (r.element <= 0)
        return a;
    a.element = r.element;
    a.parameter = r.parameter;
    // Channel 71 lies in the row starting at 56, so it becomes channel 15 of its element.
    a.channel = short(index - row->first);
    return a;
}

TMemNameTableRec_qarn3 functionAddress(IMemAPI* model, int row)
{
    if (row < 0 || row >= kFunctionPermissionCount)
        return TMemNameTableRec_qarn3 {nullptr, -1, -1};
    return resolve(model, kFunctionPermissions[row].address);
}

bool isPowerUser(const TMemNameTableRec_qarn3& address)
{
    // Compares the text, not the pointers; the null name that functionAddress gives for a bad row
    // yields false.
    return address.name && QLatin1String(address.name) == QLatin1String(kFunctionPermissions[29].address);
}

} // namespace NS_UserKey
