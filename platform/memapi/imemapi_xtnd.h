#pragma once
// IMemAPIxtnd: the extension of the model interface (the same object, reached
// through IMemAPI::MAPI_xtnd). The console library implements it; the
// device number is the base's.

#include <QString>

#include "platform/memapi/std_imemapi.h"

class IMemAPIxtnd : public StdIMemAPI_qarn3 {
public:
    // 98..101: effect types and names.
    virtual int MAPI_lookupEffectType(const char* name, int* inOut, int* err) = 0;
    virtual HRESULT MAPI_rackEffectName(int rack, QString* text) = 0;
    virtual HRESULT MAPI_effectTypeName(QString* text, int type) = 0;
    virtual HRESULT MAPI_effectTypeIOText(QString* text, int type) = 0;
    // 102: the write of values received from the console: stored and alerted,
    // never sent back. A channel given as ~c is a raw write of channel c.
    virtual HRESULT MAPI_setValueLocal(short element, short parameter, short channel, int value,
                                       unsigned changeMask) = 0;
    // 103, 104: the current effect rack 0..3.
    virtual int MAPI_currentEffectRack(int* err) = 0;
    virtual HRESULT MAPI_setCurrentEffectRack(int rack) = 0;
    // 105: recalls an effect library entry into a rack.
    virtual HRESULT MAPI_recallEffectLib(int entry, int rack) = 0;
    // 106: a rack effect's control: pair flag (1 first, -1 second, 0 none), in/out
    // display index -> effect parameter number, name, console address, shown flag.
    virtual HRESULT MAPI_getEffectParamInfo(int* pairFlag, int* index, QString* name, short* element, short* parameter,
                                            int rack, bool* shown) = 0;
    // 107: meters on or off (E_FAIL before the meter observer exists).
    virtual HRESULT MAPI_enableMeters(bool on) = 0;
    // 108, 109: console model.
    virtual HRESULT MAPI_setModel48(int unused) = 0;
    virtual bool MAPI_isModel48orES(int* err) = 0;
    // 110..113: user key file and user codes.
    virtual HRESULT MAPI_saveUserKeyFile(QWidget* parent) = 0;
    virtual HRESULT MAPI_setCodeString(short element, const QString& code, int destination) = 0;
    virtual QString MAPI_getCodeString(short element, int source, int* err) = 0;
    virtual bool MAPI_codesMatch(int* err) = 0;
    // 114, 115: texts packed four characters per parameter, first in the highest byte.
    virtual HRESULT MAPI_setStringParams(short element, short first, short last, short channel, const QString& text,
                                         unsigned changeMask, int send) = 0;
    virtual QString MAPI_getStringParams(short element, short first, short last, short channel, int* err) = 0;
    // 116, 117: library recall.
    virtual HRESULT MAPI_recallLibEntry(int library, int entry, int destination, int subKind, int allClients) = 0;
    virtual HRESULT MAPI_recallChannelPreset(int kind, int entry, int destination) = 0;
    // 118..121: settings of the library files (keys 0 and 3..9).
    virtual HRESULT MAPI_setIntSetting(int key, int value) = 0;
    virtual quint8 MAPI_intSetting(int key, int* err) = 0;
    virtual HRESULT MAPI_setTextSetting(int key, const QString& text) = 0;
    virtual QString MAPI_textSetting(int key, int* err) = 0;
    // 122: synchronisation with the console.
    virtual long MAPI_synchronize(unsigned items, bool upload, unsigned flags, IMPClientProgressHandler* progress,
                                  long* cancel, QProgressDialog* dialog) = 0;
    // 123..125: library entry objects and data.
    virtual HRESULT MAPI_clearLibInfoUndo(int library) = 0;
    virtual HRESULT MAPI_libDataSize(int library, int* size) = 0;
    virtual HRESULT MAPI_convertLibData(int library, const void* data, unsigned long size, void* out,
                                        unsigned long outSize) = 0;
    // 126, 127: console model 0 ("-32 "), 1 ("-48 "), 2 ("-ES ").
    virtual HRESULT MAPI_setConsoleModel(int model) = 0;
    virtual int MAPI_consoleModel(int* err) = 0;
    // 128: stage-box data conversion of the stored scenes and the current state.
    virtual HRESULT MAPI_convertStageBoxData(bool toOrFromES) = 0;
    // 129, 130: the selected-channel link option (preference 26).
    virtual HRESULT MAPI_setSelChLink(bool on) = 0;
    virtual bool MAPI_selChLink(int* err) = 0;
    // 131: the console's device number 0..15 (the low nibble of the second
    // byte of every message to the console), for windows that build a
    // message of their own.
    virtual int MAPI_deviceNumber(int* err)
    {
        if (err)
            *err = 0;
        return deviceNumber();
    }
};
