#pragma once
// The class ids of every editor of the add-ons, in one place: an add-on names
// its own id from here, and a window that opens or hosts another add-on's
// editor (a tab page, an opener button) names that one from here too.

#include "platform/sdk/guid.h"

// 918AE6B7-0813-40F8-A182-1B9DA8F14BD8: the about box
inline constexpr W_GUID_qarn3 AboutEditorGuid(0x918AE6B7, 0x0813, 0x40F8, 0xA1, 0x82, 0x1B, 0x9D, 0xA8, 0xF1, 0x4B,
                                              0xD8);
// 4704273C-5D2D-41B6-981A-379606ECA298: the channel link window
inline constexpr W_GUID_qarn3 ChannelLinkEditorGuid(0x4704273C, 0x5D2D, 0x41B6, 0x98, 0x1A, 0x37, 0x96, 0x06, 0xEC,
                                                    0xA2, 0x98);
// B34A07CB-20C2-4691-A483-4F1A793172AD: the DCA group assignment window
inline constexpr W_GUID_qarn3 DCAGroupEditorGuid(0xB34A07CB, 0x20C2, 0x4691, 0xA4, 0x83, 0x4F, 0x1A, 0x79, 0x31, 0x72,
                                                 0xAD);
// 5CF11C6F-513E-4B18-BAEF-743A90DE9DDB: the group and link tab window
inline constexpr W_GUID_qarn3 DcaMuteTabEditorGuid(0x5CF11C6F, 0x513E, 0x4B18, 0xBA, 0xEF, 0x74, 0x3A, 0x90, 0xDE, 0x9D,
                                                   0xDB);
// 5ECEF38A-3EAD-4567-B96E-D9C1C652635F: the direct-out patch window
inline constexpr W_GUID_qarn3 DirectOutPatchEditorGuid(0x5ECEF38A, 0x3EAD, 0x4567, 0xB9, 0x6E, 0xD9, 0xC1, 0xC6, 0x52,
                                                       0x63, 0x5F);
// BDCCE7BE-08B7-4E95-A5B7-A2965BC8F3DD: the effect editor
inline constexpr W_GUID_qarn3 EffectEditorGuid(0xBDCCE7BE, 0x08B7, 0x4E95, 0xA5, 0xB7, 0xA2, 0x96, 0x5B, 0xC8, 0xF3,
                                               0xDD);
// 0C7E9F91-94A8-4EE9-A1F8-934524DF27D8: the 31-band GEQ editor
inline constexpr W_GUID_qarn3 GEQEditorGuid(0x0C7E9F91, 0x94A8, 0x4EE9, 0xA1, 0xF8, 0x93, 0x45, 0x24, 0xDF, 0x27, 0xD8);
// 3F5455D4-9D40-4322-BA87-F8A59DD25B03: the input insert patch window
inline constexpr W_GUID_qarn3 InputInsertPatchEditorGuid(0x3F5455D4, 0x9D40, 0x4322, 0xBA, 0x87, 0xF8, 0xA5, 0x9D, 0xD2,
                                                         0x5B, 0x03);
// 42D0D534-3D24-44F1-B668-B559CBFC18D5: the input meter window
inline constexpr W_GUID_qarn3 InputMeterEditorGuid(0x42D0D534, 0x3D24, 0x44F1, 0xB6, 0x68, 0xB5, 0x59, 0xCB, 0xFC, 0x18,
                                                   0xD5);
// 9685401C-26EC-4E11-9E8C-8992B298984F: the input patch window
inline constexpr W_GUID_qarn3 InputPatchEditorGuid(0x9685401C, 0x26EC, 0x4E11, 0x9E, 0x8C, 0x89, 0x92, 0xB2, 0x98, 0x98,
                                                   0x4F);
// 29DCF356-017E-45F9-842A-BE411520BD68: the branded equalizer effect editor
inline constexpr W_GUID_qarn3 KeseqEditorGuid(0x29DCF356, 0x017E, 0x45F9, 0x84, 0x2A, 0xBE, 0x41, 0x15, 0x20, 0xBD,
                                              0x68);
// 8FF5A98A-6E8D-4BBD-B919-CEF6DB362535: the library list and scene memory windows
inline constexpr W_GUID_qarn3 LibraryTemplateEditorGuid(0x8FF5A98A, 0x6E8D, 0x4BBD, 0xB9, 0x19, 0xCE, 0xF6, 0xDB, 0x36,
                                                        0x25, 0x35);
// 2180E9EA-0D61-4604-BE33-6FCC71E6F521: the library tab window
inline constexpr W_GUID_qarn3 LibraryWindowGuid(0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5,
                                                0x21);
// 26A83D06-6359-4AEE-BD8E-1E48D9A5BE6B: the input channel overviews
inline constexpr W_GUID_qarn3 MainLayerOverviewGuid(0x26A83D06, 0x6359, 0x4AEE, 0xBD, 0x8E, 0x1E, 0x48, 0xD9, 0xA5,
                                                    0xBE, 0x6B);
// 65CCF5BB-C352-4318-B528-591848CA8354: the stereo/mono master overview
inline constexpr W_GUID_qarn3 MainStereoOverviewGuid(0x65CCF5BB, 0xC352, 0x4318, 0xB5, 0x28, 0x59, 0x18, 0x48, 0xCA,
                                                     0x83, 0x54);
// BA017FF8-2A53-42CA-B39C-E56EA927E017: the DCA master overview
inline constexpr W_GUID_qarn3 MasterDCAOverviewGuid(0xBA017FF8, 0x2A53, 0x42CA, 0xB3, 0x9C, 0xE5, 0x6E, 0xA9, 0x27,
                                                    0xE0, 0x17);
// 2786BF57-952C-403C-ADDE-93E0F040CC0B: the master window and the synchronisation dialog
inline constexpr W_GUID_qarn3 MasterEditorGuid(0x2786BF57, 0x952C, 0x403C, 0xAD, 0xDE, 0x93, 0xE0, 0xF0, 0x40, 0xCC,
                                               0x0B);
// A10B8F09-8960-4E7F-998D-EC4BE8E35FC5: the matrix overview
inline constexpr W_GUID_qarn3 MatrixOverviewGuid(0xA10B8F09, 0x8960, 0x4E7F, 0x99, 0x8D, 0xEC, 0x4B, 0xE8, 0xE3, 0x5F,
                                                 0xC5);
// 43E8E2A4-68E3-4A4D-9030-5A1C02DEE859: the meter tab window
inline constexpr W_GUID_qarn3 MeterTabEditorGuid(0x43E8E2A4, 0x68E3, 0x4A4D, 0x90, 0x30, 0x5A, 0x1C, 0x02, 0xDE, 0xE8,
                                                 0x59);
// 625E5D9D-92B3-403F-95A6-B115EEE0C540: the mix overview
inline constexpr W_GUID_qarn3 MixerOverviewGuid(0x625E5D9D, 0x92B3, 0x403F, 0x95, 0xA6, 0xB1, 0x15, 0xEE, 0xE0, 0xC5,
                                                0x40);
// 9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF: the mixer setup window (the same value as the session commands)
inline constexpr W_GUID_qarn3 MixerSetupEditorGuid(0x9D2D1E8B, 0xFBF8, 0x4B34, 0x8E, 0x98, 0xDB, 0x7F, 0x61, 0x9D, 0xFA,
                                                   0xEF);
// 06D49FCF-8ADF-4313-BD37-FA2237CFA773: the mute group assignment window
inline constexpr W_GUID_qarn3 MuteGroupEditorGuid(0x06D49FCF, 0x8ADF, 0x4313, 0xBD, 0x37, 0xFA, 0x22, 0x37, 0xCF, 0xA7,
                                                  0x73);
// FBAA4A47-502F-4D8D-919F-369E1B12D850: the output insert patch window
inline constexpr W_GUID_qarn3 OutputInsertPatchEditorGuid(0xFBAA4A47, 0x502F, 0x4D8D, 0x91, 0x9F, 0x36, 0x9E, 0x1B,
                                                          0x12, 0xD8, 0x50);
// C743D322-4638-4F51-9992-90DFE9B1DD45: the output meter window
inline constexpr W_GUID_qarn3 OutputMeterEditorGuid(0xC743D322, 0x4638, 0x4F51, 0x99, 0x92, 0x90, 0xDF, 0xE9, 0xB1,
                                                    0xDD, 0x45);
// B64E22E7-5004-4657-B393-2A824D1B36E4: the output patch window
inline constexpr W_GUID_qarn3 OutputPatchEditorGuid(0xB64E22E7, 0x5004, 0x4657, 0xB3, 0x93, 0x2A, 0x82, 0x4D, 0x1B,
                                                    0x36, 0xE4);
// 27CE54AF-193B-40FD-BDE0-EC7B149F5906: the patch list window
inline constexpr W_GUID_qarn3 PatchListEditorGuid(0x27CE54AF, 0x193B, 0x40FD, 0xBD, 0xE0, 0xEC, 0x7B, 0x14, 0x9F, 0x59,
                                                  0x06);
// E3243B44-E7C9-4A79-AB1F-0538A4F2DAB1: the patch tab window
inline constexpr W_GUID_qarn3 PatchTabEditorGuid(0xE3243B44, 0xE7C9, 0x4A79, 0xAB, 0x1F, 0x05, 0x38, 0xA4, 0xF2, 0xDA,
                                                 0xB1);
// 14B5FCE1-640E-44D2-B4A8-6F5FF2F858C4: the rack window and its pages
inline constexpr W_GUID_qarn3 RackEditorGuid(0x14B5FCE1, 0x640E, 0x44D2, 0xB4, 0xA8, 0x6F, 0x5F, 0xF2, 0xF8, 0x58,
                                             0xC4);
// BD2C73AC-1972-4EFB-8BD6-B78022FA92F4: the rack module window
inline constexpr W_GUID_qarn3 RackModuleEditorGuid(0xBD2C73AC, 0x1972, 0x4EFB, 0x8B, 0xD6, 0xB7, 0x80, 0x22, 0xFA, 0x92,
                                                   0xF4);
// 6DB05177-93B1-4D19-B4B0-8D8B1260AC5E: the recall safe window
inline constexpr W_GUID_qarn3 RecallSafeEditorGuid(0x6DB05177, 0x93B1, 0x4D19, 0xB4, 0xB0, 0x8D, 0x8B, 0x12, 0x60, 0xAC,
                                                   0x5E);
// FDD285FC-BE8E-41D6-8F59-DE259561EB2D: the tape-deck effect editor
inline constexpr W_GUID_qarn3 ReelixorEditorGuid(0xFDD285FC, 0xBE8E, 0x41D6, 0x8F, 0x59, 0xDE, 0x25, 0x95, 0x61, 0xEB,
                                                 0x2D);
// 967E18FB-4872-4886-B446-9C726046DEF0: the reverb editors
inline constexpr W_GUID_qarn3 ReverbEditorGuid(0x967E18FB, 0x4872, 0x4886, 0xB4, 0x46, 0x9C, 0x72, 0x60, 0x46, 0xDE,
                                               0xF0);
// 5F6C011C-83DC-4D07-8B6C-618FB7192221: the scene window
inline constexpr W_GUID_qarn3 SceneEditorGuid(0x5F6C011C, 0x83DC, 0x4D07, 0x8B, 0x6C, 0x61, 0x8F, 0xB7, 0x19, 0x22,
                                              0x21);
// 95304B36-33F5-4803-B8D7-8DFFC9E2C22B: the selected channel window
inline constexpr W_GUID_qarn3 SelectedChannelEditorGuid(0x95304B36, 0x33F5, 0x4803, 0xB8, 0xD7, 0x8D, 0xFF, 0xC9, 0xE2,
                                                        0xC2, 0x2B);
// AA7DFCB9-3343-48CA-B790-9CB9F2E6DE5D: the sends-on-fader palette
inline constexpr W_GUID_qarn3 SendsOnFaderEditorGuid(0xAA7DFCB9, 0x3343, 0x48CA, 0xB7, 0x90, 0x9C, 0xB9, 0xF2, 0xE6,
                                                     0xDE, 0x5D);
// 9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF: the session commands
inline constexpr W_GUID_qarn3 SessionCommandsGuid(0x9D2D1E8B, 0xFBF8, 0x4B34, 0x8E, 0x98, 0xDB, 0x7F, 0x61, 0x9D, 0xFA,
                                                  0xEF);
// 957F37B6-DC40-499B-8D9F-069D930BF602: the stereo input overview
inline constexpr W_GUID_qarn3 StereoInputOverviewGuid(0x957F37B6, 0xDC40, 0x499B, 0x8D, 0x9F, 0x06, 0x9D, 0x93, 0x0B,
                                                      0xF6, 0x02);
// 466FCA50-BDE3-49E0-8840-6FAFA7A2CBA2: the branded 15-band GEQ editor
inline constexpr W_GUID_qarn3 StrataGEQEditorGuid(0x466FCA50, 0xBDE3, 0x49E0, 0x88, 0x40, 0x6F, 0xAF, 0xA7, 0xA2, 0xCB,
                                                  0xA2);
// 04C8E12A-0FF5-4A81-A648-10E8AA1B826D: the system setup window
inline constexpr W_GUID_qarn3 SystemSetupEditorGuid(0x04C8E12A, 0x0FF5, 0x4A81, 0xA6, 0x48, 0x10, 0xE8, 0xAA, 0x1B,
                                                    0x82, 0x6D);
// D1EC11EA-5481-48AE-8009-328559DDFE8F: the first compressor model editor, stereo
inline constexpr W_GUID_qarn3 TorquinEditorGuid(0xD1EC11EA, 0x5481, 0x48AE, 0x80, 0x09, 0x32, 0x85, 0x59, 0xDD, 0xFE,
                                                0x8F);
// 9C0FCA0D-EC09-4C86-9787-D5BDF941D26F: the first compressor model editor, mono
inline constexpr W_GUID_qarn3 TorquinSingleEditorGuid(0x9C0FCA0D, 0xEC09, 0x4C86, 0x97, 0x87, 0xD5, 0xBD, 0xF9, 0x41,
                                                      0xD2, 0x6F);
// 232A06B9-D2EC-4B1A-A03B-49A54832230A: the user-defined keys setup window
inline constexpr W_GUID_qarn3 UserDefinedKeysEditorGuid(0x232A06B9, 0xD2EC, 0x4B1A, 0xA0, 0x3B, 0x49, 0xA5, 0x48, 0x32,
                                                        0x23, 0x0A);
// A040C228-39E2-4DD5-A6DD-B578AEA2D73B: the second compressor model editor, stereo
inline constexpr W_GUID_qarn3 VantlerEditorGuid(0xA040C228, 0x39E2, 0x4DD5, 0xA6, 0xDD, 0xB5, 0x78, 0xAE, 0xA2, 0xD7,
                                                0x3B);
// B69B8F74-7784-47C6-9E27-27156E0D2B32: the second compressor model editor, mono
inline constexpr W_GUID_qarn3 VantlerSingleEditorGuid(0xB69B8F74, 0x7784, 0x47C6, 0x9E, 0x27, 0x27, 0x15, 0x6E, 0x0D,
                                                      0x2B, 0x32);
