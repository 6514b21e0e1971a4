// The editor's documents: the console file ".QAR" (a VDT container of type
// 0x05 with one record per stored item of the console file table), and the
// editor file ".WSE" / host document stream, which wrap the console data with
// a version text, the current selections, the preferences and the window list.
//
// The bodies are read and written here over ILinkModel; the document object
// of the memory interface (PellorIMemAPIQObject) drives them through the
// document base, which writes files through TSaveFile_qarn3
// (platform/sdk/save_file.h).
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>

#include <functional>

#include "console/memapi/mem_link_model.h"

constexpr long kDocWrongKind = -7; // wrong kind of data or a foreign editor file
constexpr long kDocNewerVersion = -9; // written by a newer version
// Cut short, a length past its end, or damaged data.
constexpr long kDocDamaged = kResultFail;
// A host stream of which a damaged part was refused while the others loaded.
constexpr long kDocPartRefused = 1;

// Why a document of that code was refused, for the user ("it is damaged: ...").
QString DocumentRefusalText(long code, const QString& detail);

enum TDocumentKind { kDocEditorFile = 0, kDocConsoleFile = 1, kDocHostStream = 2, kDocNew = 5 };

// Longest console data an editor file may announce (far above a full model).
constexpr quint32 kDocMaxConsoleData = 64u * 1024u * 1024u;

// The editor's version text: "Version;5.00;Name;QARN Editor".
QString EditorVersionText();
// 0, -7 (fewer than four fields or another editor), -9 (a version above 5.00).
long CheckEditorVersion(const QVariant& version);

// Kind 1 body: the console data as a VDT image. The administrator code kept in
// the preferences is what the file carries in element 413; the model keeps its own.
long SaveConsoleData(ILinkModel* model, QByteArray* image);
// Loads every record of a console data image into the model; records of a
// type the console file table does not hold are skipped. The model's own
// administrator code is kept. progress (may be empty) gets "Loading %1 [%2]"
// and the bytes done so far.
// The whole image is checked first (every record against the model): a
// refused image changes nothing. why (may be null) gets the reason.
long LoadConsoleData(ILinkModel* model, const QByteArray& image,
                     const std::function<void(const QString& label, int done, int total)>& progress = {},
                     QString* why = nullptr);
// 0 for a console data image (type 0 or 5), -7 for another kind or an
// undecodable one, -9 when a newer version wrote it.
long TestConsoleData(const QByteArray& image);
// The check of LoadConsoleData alone: the container, its kind (the console
// file's or expectedType) and every record against the model.
long CheckConsoleData(ILinkModel* model, const QByteArray& image, QString* why = nullptr);
long CheckVdtRecords(ILinkModel* model, const QByteArray& image, int tableKind, uint8_t expectedType, QString* why);

// What the editor file holds besides the console data, answered by the
// memory interface and the host bridge.
class IEditorDocumentHost {
public:
    virtual ~IEditorDocumentHost() = default;
    virtual int currentEffectRack() = 0;
    virtual void setCurrentEffectRack(int rack) = 0;
    virtual bool hasPreferences() = 0;
    virtual long savePreferences(QDataStream& stream, int flag) = 0;
    virtual long loadPreferences(QDataStream& stream, int flag) = 0;
    // Read a part as its loader would and change nothing: 0 when it is whole.
    virtual long checkPreferences(QDataStream& stream, int flag) = 0;
    virtual bool hasClientServices() = 0;
    virtual long saveWindows(QDataStream& stream) = 0;
    virtual long loadWindows(QDataStream& stream) = 0;
    virtual long checkWindows(QDataStream& stream) = 0;
    virtual int consoleModel() = 0;
    virtual void setConsoleModel(int model) = 0;
    virtual int preferredConsoleModel() = 0; // preference kPrefConsoleModel
    virtual void reassociatePort() = 0; // port 0 with the preferences and client services
};

// Kinds 0 and 2 (editor file, host stream); any other kind gives 0x80000008.
long SaveEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host);
// The whole document is read and checked before anything changes. An editor
// file with a damaged part is refused whole; of a host stream only the damaged
// parts are refused (kDocPartRefused) when the rest can be read. why (may be
// null) gets the reason or the refused parts.
long LoadEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host,
                        const std::function<void(const QString&, int, int)>& progress = {}, QString* why = nullptr);
// The load test of the document base: the whole document is read and checked
// (0, -7, -9, -10); with a model and a host every part is checked as its loader
// would read it.
long TestDocument(QDataStream& stream, int kind, ILinkModel* model = nullptr, IEditorDocumentHost* host = nullptr,
                  QString* why = nullptr);
