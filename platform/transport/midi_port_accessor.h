#pragma once
// What a console port proxy tells about the MIDI ports that the host offers.
// Plug texts are "%1;%2": the host's port handle in decimal and the port name.

#include <QMap>
#include <QString>
#include <QUuid>

class IMIDIPortAccessor_qarn3 {
public:
    // Deletes the object that offers the accessor.
    virtual void Release() = 0;
    // The identifier whose plug text is exactly text, in the output (true) or
    // input map; the null identifier when none.
    virtual QUuid portIdentity(const QString& text, bool output) = 0;
    // The plug text of the identifier (input map first, then output), or
    // "<unknown port name>".
    virtual QString portName(const QUuid& id) = 0;
    virtual int numberOfPlugs(bool output) = 0;
    virtual QMap<QUuid, QString> plugs(bool output) = 0;

protected:
    virtual ~IMIDIPortAccessor_qarn3() = default;
};
