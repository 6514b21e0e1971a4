/*
 * Saves, checks and loads the console data image and the editor document that wraps it. An editor
 * document holds, in this order, a version text, the length and bytes of the console image, three
 * numbers for the rack and key selections, and then the host's preferences and window list if it
 * has them. Saving and reading must keep that order, since no part but the console image is
 * preceded by its length here. Loading reads and checks the parts before it changes the model or
 * the host, and testing uses the same reader. Results are 0 for success or a code that
 * DocumentRefusalText can turn into words.
 */
#include "console/memapi/mem_documents.h"
#include "console/model/mem_proc_params.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringList>

#include <memory>

#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_vdt_file.h"
#include "console/model/mem_element_index.h"

namespace {

constexpr int kAdminCodeElement = ElemIdx::kUK_Password_Admin;
constexpr uint8_t kConsoleFileType = 0x05;
// As a short this is -2. Readers must test for it before widening an id, or it would become entry
// 65534.
constexpr short kCurrentDataId = short(0xFFFE);

// Keeps the model's administrator code while a document is read or written,
// and puts it back at the end whatever happens.
class TAdminCodeGuard {
public:
    // Copies the code at construction, so the guard must be created before anything overwrites it.
    // The model is borrowed and must outlive the guard.
    explicit TAdminCodeGuard(ILinkModel* model) : m_model(model), m_code(model->codeString(kAdminCodeElement, 0)) { }
    ~TAdminCodeGuard() { m_model->setCodeString(kAdminCodeElement, m_code, 0); }

private:
    ILinkModel* m_model;
    QString m_code;
};

QByteArray ReadRemaining(QDataStream& stream)
{
    QIODevice* d = stream.device();
    return d ? d->readAll() : QByteArray();
}

void WriteU32Raw(QDataStream& stream, quint32 v)
{
    // The highest byte goes first whatever byte order the stream is set to: 258 is written as 0,
    // 0, 1, 2. ReadU32Raw reverses this.
    char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    stream.writeRawData(b, 4);
}

bool ReadU32Raw(QDataStream& stream, quint32* v)
{
    unsigned char b[4];
    if (stream.readRawData(reinterpret_cast<char*>(b), 4) != 4)
        return false;
    *v = (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | b[3];
    return true;
}

} // namespace

QString EditorVersionText() { return QStringLiteral("Version;5.00;Name;QARN Editor"); }

long CheckEditorVersion(const QVariant& version)
{
    // The current text splits into four fields, with the number in field 1 and the editor's name
    // in field 3.
    QStringList fields = version.toString().split(QLatin1Char(';'));
    if (fields.size() < 4 || fields[3] != QLatin1String("QARN Editor"))
        return kDocWrongKind;
    bool ok = false;
    double v = fields[1].toDouble(&ok);
    // The small margin absorbs rounding in the conversion, so 5.00 passes and 5.01 is refused as
    // newer.
    if (ok && v > 5.00 + 1e-9)
        return kDocNewerVersion;
    return 0;
}

// ---- console data ----------------------------------------------------------------

long SaveConsoleData(ILinkModel* model, QByteArray* image)
{
    if (!model || !image)
        return kResultFail;
    CVdtDataEncoder_qarn3 enc;
    if (!enc.Start(kVdtHeaderText, kVdtHeaderTextLength, kConsoleFileType))
        return kResultFail;
    long err = 0;
    {
        // The file carries the administrator code kept in the preferences.
        TAdminCodeGuard guard(model);
        // Copies the code at index 1 over the one at index 0 for the time of the export; the guard
        // restores index 0 when this block ends.
        model->setCodeString(kAdminCodeElement, model->codeString(kAdminCodeElement, 1), 0);
        for (const TDataBlockRec* row = DataBlockTable(kConsoleFileTableKind); row->recordType != kTableEnd && !err;
             ++row) {
            if (!(row->flags & (kBlockFileEntries | kBlockFileCurrent)))
                continue;
            uint8_t type = uint8_t(row->recordType);
            int number = row->blockNumber;
            // Negative block numbers have no library to walk, except the special library's number,
            // which is let through by name.
            if ((row->flags & kBlockFileEntries) && (number >= 0 || number == kSpecialLibraryNumber)) {
                TMemLibCounts_qarn3 counts;
                if (model->libInfo(number, &counts) != 0) {
                    err = kResultFail;
                    break;
                }
                int first = counts.firstEntry;
                // Entry 0 of an ordinary library is left out: a range of 0 to 3 saves 1, 2 and 3.
                // The special library starts at its first entry even when that is 0.
                int start = (first == 0 && number != kSpecialLibraryNumber) ? first + 1 : first;
                for (int e = start; e <= counts.lastEntry; ++e) {
                    QByteArray data;
                    if (long r = model->entryBuffer(number, e, &data)) {
                        err = r;
                        // Leaves just the entry loop; the set error then skips the current data
                        // below and ends the table loop.
                        break;
                    }
                    enc.SetData(type, short(e), data.constData(), static_cast<unsigned long>(data.size()));
                }
            }
            // Not an alternative to the branch above: a row with both flags saves its library
            // entries and then its current data.
            if (!err && row->count > 0 && (row->flags & kBlockFileCurrent)) {
                for (int i = 0; i < row->count && !err; ++i) {
                    QByteArray data;
                    if (long r = model->readLibData(true, number, row->firstModelItem + i, &data)) {
                        err = r;
                        break;
                    }
                    // Rows with a negative block number are told apart by the item's index; other
                    // rows carry the marker for current data.
                    enc.SetData(type, number < 0 ? short(i) : kCurrentDataId, data.constData(),
                                static_cast<unsigned long>(data.size()));
                }
            }
        }
    }
    unsigned long size = 0;
    // The image is finished even after an error and then holds the records gathered so far, so
    // callers must look at the result before using it.
    unsigned char* bytes = enc.End(&size);
    *image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    return err;
}

QString DocumentRefusalText(long code, const QString& detail)
{
    switch (code) {
    case kDocWrongKind:
        return QStringLiteral("it is not a document of this kind");
    case kDocNewerVersion:
        return QStringLiteral("it was written by a newer version of the editor");
    default:
        // The detail appears for damage alone; the two codes above have fixed texts.
        return detail.isEmpty() ? QStringLiteral("it is damaged") : QStringLiteral("it is damaged (%1)").arg(detail);
    }
}

long CheckVdtRecords(ILinkModel* model, const QByteArray& image, int tableKind, uint8_t expectedType, QString* why)
{
    auto refuse = [why](long code, const QString& text) {
        if (why)
            *why = text;
        return code;
    };
    if (image.isEmpty())
        return refuse(kDocDamaged, QStringLiteral("no data"));
    bool tooNew = false;
    uint8_t fileType = 0;
    // A container from a newer version also fails validation, so tooNew is looked at first to keep
    // it from being reported as damage.
    if (!VdtValidate(image.constData(), static_cast<unsigned long>(image.size()), &tooNew, &fileType))
        return tooNew ? kDocNewerVersion : refuse(kDocDamaged, QStringLiteral("its container does not decode"));
    // File type 0 is accepted for any expected type.
    if (fileType != expectedType && fileType != 0)
        return kDocWrongKind;
    // Without a model the check ends at the container, as the records can be judged only by the
    // model.
    if (!model)
        return 0;
    CVdtDataDecoder_qarn3 dec;
    dec.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, &tooNew);
    unsigned short type = 0;
    short id = 0;
    unsigned long size = 0;
    while (const unsigned char* data = dec.GetData(&type, &id, &size)) {
        const TDataBlockRec* row = FindBlockByRecordType(tableKind, type);
        // Record types missing from the table are passed over, not refused; WriteConsoleData does
        // the same, so both walk the same records.
        if (!row)
            continue;
        if (tableKind == kConsoleFileTableKind && row->blockNumber == kSpecialLibraryNumber && id <= 0)
            continue;
        // Going through uint16_t keeps large entry numbers positive: an id of 300 stays 300, and
        // -3 becomes 65533.
        const int entry = id == kCurrentDataId ? row->firstModelItem : int(uint16_t(id));
        if (model->checkLibData(row->blockNumber, entry, data, int(size)) != 0)
            return refuse(kDocDamaged,
                          QStringLiteral("record %1 [%2] is not valid").arg(QString::fromLatin1(row->name)).arg(id));
    }
    return 0;
}

long CheckConsoleData(ILinkModel* model, const QByteArray& image, QString* why)
{
    return CheckVdtRecords(model, image, kConsoleFileTableKind, kConsoleFileType, why);
}

namespace {

// Writes the records of an image that CheckConsoleData accepted for the model.
long WriteConsoleData(ILinkModel* model, const QByteArray& image,
                      const std::function<void(const QString&, int, int)>& progress)
{
    bool tooNew = false;
    CVdtDataDecoder_qarn3 dec;
    dec.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, &tooNew);
    long firstError = 0;
    // Records may carry an administrator code, so the guard puts the model's own code back after
    // the last one is written.
    TAdminCodeGuard guard(model);
    int done = 0;
    unsigned short type = 0;
    short id = 0;
    unsigned long size = 0;
    while (const unsigned char* data = dec.GetData(&type, &id, &size)) {
        const TDataBlockRec* row = FindBlockByRecordType(kConsoleFileTableKind, type);
        if (!row)
            continue; // a record type the console file does not know
        // Counts record bytes, while the total passed to progress is the size of the whole image,
        // so the two need not meet at the end. Records skipped just below are counted as well.
        done += int(size);
        if (progress)
            progress(QStringLiteral("Loading %1 [%2]").arg(QString::fromLatin1(row->name)).arg(id), done,
                     int(image.size()));
        if (row->blockNumber == kSpecialLibraryNumber && id <= 0)
            continue;
        int entry = id == kCurrentDataId ? row->firstModelItem : int(uint16_t(id));
        long r = model->writeLibData(row->blockNumber, entry, data, int(size), 1);
        // A failed record does not stop the load: the remaining ones are still written and the
        // first error is the one returned.
        if (r && !firstError)
            firstError = r;
    }
    return firstError;
}

} // namespace

long LoadConsoleData(ILinkModel* model, const QByteArray& image,
                     const std::function<void(const QString&, int, int)>& progress, QString* why)
{
    if (!model)
        return kResultFail;
    // The whole image is checked first, so that a damaged file changes nothing.
    if (long r = CheckConsoleData(model, image, why))
        return r;
    return WriteConsoleData(model, image, progress);
}

long TestConsoleData(const QByteArray& image)
{
    bool tooNew = false;
    uint8_t type = 0;
    // Unlike CheckVdtRecords, this reports an undecodable container as the wrong kind, not as
    // damage.
    if (!VdtValidate(image.constData(), static_cast<unsigned long>(image.size()), &tooNew, &type))
        return tooNew ? kDocNewerVersion : kDocWrongKind;
    return (type == 0 || type == kConsoleFileType) ? 0 : kDocWrongKind;
}

// ---- editor file -----------------------------------------------------------------

long SaveEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host)
{
    if (kind != kDocEditorFile && kind != kDocHostStream)
        return kResultFail;
    if (!model || !host)
        return kResultFail;
    stream << QVariant(EditorVersionText());
    QByteArray data;
    long err = SaveConsoleData(model, &data);
    // After a failed export the length and image are left out, so a non-zero result means the
    // stream holds no complete document.
    if (err == 0) {
        WriteU32Raw(stream, quint32(data.size()));
        stream.writeRawData(data.constData(), int(data.size()));
    }
    stream << qint32(host->currentEffectRack())
           << qint32(model->value(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0))
           << qint32(model->value(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectGEQ, 0));
    // The flag is 1 for a host stream and 0 for an editor file; checking and loading pass the same
    // value, so the three agree on the form.
    if (err == 0 && host->hasPreferences())
        err = host->savePreferences(stream, kind == kDocHostStream ? 1 : 0);
    if (err == 0 && host->hasClientServices())
        err = host->saveWindows(stream);
    // Catches write failures that the stream has recorded but the calls above did not return.
    if (err == 0 && stream.status() != QDataStream::Ok)
        err = kResultFail;
    return err;
}

namespace {

// Reads the version variant of an editor file: only a string variant whose
// length the stream holds is read; 0 or -7.
long ReadVersion(QDataStream& stream, QVariant* version)
{
    // The version is a string variant; its announced length is checked against
    // what the stream holds before the toolkit allocates it.
    QIODevice* in = stream.device();
    if (in && !in->isSequential()) {
        // Peeking leaves the position alone, so the variant is still read from its first byte
        // below.
        QByteArray head = in->peek(8);
        if (head.size() < 8)
            return kDocWrongKind;
        // Bytes 0 to 3 hold the type and 4 to 7 the text's size in bytes. The 29 characters of the
        // current version text take 58 bytes in UTF-16. A size of 0xFFFFFFFF marks a null string
        // and has no bytes behind it.
        quint32 textBytes = (quint32(uchar(head[4])) << 24) | (quint32(uchar(head[5])) << 16) |
                            (quint32(uchar(head[6])) << 8) | uchar(head[7]);
        quint32 typeId = (quint32(uchar(head[0])) << 24) | (quint32(uchar(head[1])) << 16) |
                         (quint32(uchar(head[2])) << 8) | uchar(head[3]);
        // Only a string variant (type 3 in the file's stream format) is read:
        // no other type is decoded from a file.
        if (stream.version() < QDataStream::Qt_4_0 &&
            (typeId != 3 || (textBytes != 0xFFFFFFFFu && qint64(textBytes) > in->bytesAvailable() - 8)))
            return kDocWrongKind;
    }
    stream >> *version;
    return stream.status() == QDataStream::Ok ? 0 : kDocWrongKind;
}

} // namespace

namespace {

// An editor document read whole: its parts, each checked as its loader would
// read it, and which of them are damaged.
struct TEditorDocumentParts {
    QByteArray consoleData;
    qint32 rack = 0, selCh = 0, selGeq = 0;
    QByteArray prefs, windows; // the bytes of each part, as the stream holds them
    // A damaged part is recorded here and does not end the reading, so the caller can decide
    // whether the others are still used.
    bool prefsDamaged = false, windowsDamaged = false, consoleDamaged = false;
    QString consoleWhy;
};

long refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return kDocDamaged;
}

// Reads the parts that the host has, from the bytes after the console data.
void ReadHostParts(const QDataStream& like, const QByteArray& rest, int kind, IEditorDocumentHost* host,
                   TEditorDocumentParts* parts)
{
    QByteArray bytes = rest;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    // The copy must decode like the original stream, so it takes over its version and byte order.
    in.setVersion(like.version());
    in.setByteOrder(like.byteOrder());
    if (host->hasPreferences()) {
        const qint64 start = buffer.pos();
        // The check must consume exactly the preferences: the position where it stops ends their
        // slice and begins the window list.
        parts->prefsDamaged =
            host->checkPreferences(in, kind == kDocHostStream ? 1 : 0) != 0 || in.status() != QDataStream::Ok;
        parts->prefs = rest.mid(start, buffer.pos() - start);
    }
    if (host->hasClientServices()) {
        // Behind damaged preferences the window list cannot be found.
        const qint64 start = buffer.pos();
        // The order of the tests matters: after damaged preferences checkWindows is not called at
        // all, and the list counts as damaged too.
        parts->windowsDamaged = parts->prefsDamaged || host->checkWindows(in) != 0 || in.status() != QDataStream::Ok;
        parts->windows = rest.mid(start, buffer.pos() - start);
    }
}

long ReadEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host,
                        TEditorDocumentParts* parts, QString* why)
{
    QVariant version;
    if (long r = ReadVersion(stream, &version))
        return r;
    if (long v = CheckEditorVersion(version))
        return v;
    quint32 length = 0;
    if (!ReadU32Raw(stream, &length))
        return refuse(why, QStringLiteral("it ends after its version"));
    // The announced length is checked against what the stream still holds.
    QIODevice* device = stream.device();
    // Must come before the buffer is created, so that a damaged length cannot ask for a huge
    // allocation.
    if (length > kDocMaxConsoleData || (device && !device->isSequential() && qint64(length) > device->bytesAvailable()))
        return refuse(why, QStringLiteral("its console data announces %1 bytes").arg(length));
    parts->consoleData = QByteArray(qsizetype(length), 0);
    if (length && stream.readRawData(parts->consoleData.data(), int(length)) != int(length))
        return refuse(why, QStringLiteral("its console data is cut short"));
    stream >> parts->rack >> parts->selCh >> parts->selGeq;
    if (stream.status() != QDataStream::Ok)
        return refuse(why, QStringLiteral("it ends after its console data"));
    if (long r = CheckConsoleData(model, parts->consoleData, &parts->consoleWhy)) {
        // A wrong kind or a newer version refuses the whole document; damage is just noted, so the
        // host's parts are still examined.
        if (r != kDocDamaged)
            return r;
        parts->consoleDamaged = true;
    }
    // Takes all the bytes left in the stream, so it has to follow the three numbers. Without a
    // host, preferences and window list stay unchecked and are not marked damaged.
    if (host)
        ReadHostParts(stream, ReadRemaining(stream), kind, host, parts);
    return 0;
}

// The refused parts of a document, in words.
QString DamagedParts(const TEditorDocumentParts& parts)
{
    QStringList names;
    if (parts.consoleDamaged)
        names << QStringLiteral("console data: %1").arg(parts.consoleWhy);
    if (parts.prefsDamaged)
        names << QStringLiteral("preferences");
    if (parts.windowsDamaged)
        names << QStringLiteral("window list");
    // An empty result means that no part is damaged, and both callers rely on this.
    return names.join(QStringLiteral(", "));
}

// The caller owns the returned stream. The buffer and the bytes are used by it and must outlive
// it, which is why callers declare the buffer first.
QDataStream* PartStream(QBuffer* buffer, QByteArray* bytes, const QDataStream& like)
{
    buffer->setBuffer(bytes);
    buffer->open(QIODevice::ReadOnly);
    auto* s = new QDataStream(buffer);
    s->setVersion(like.version());
    s->setByteOrder(like.byteOrder());
    return s;
}

} // namespace

long LoadEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host,
                        const std::function<void(const QString&, int, int)>& progress, QString* why)
{
    if (kind != kDocEditorFile && kind != kDocHostStream)
        return kResultFail;
    if (!model || !host)
        return kResultFail;
    // Everything is read and checked before the first change.
    TEditorDocumentParts parts;
    if (long r = ReadEditorDocument(stream, kind, model, host, &parts, why))
        return r;
    const QString damaged = DamagedParts(parts);
    // An editor file is loaded whole or not at all. A host stream goes on with its intact parts,
    // and the text in why names the refused ones.
    if (!damaged.isEmpty() && kind == kDocEditorFile)
        return refuse(why, damaged);
    if (why)
        *why = damaged;

    long err = 0;
    int consoleModel = host->consoleModel();
    if (host->hasPreferences() && !parts.prefsDamaged) {
        // Read before loadPreferences can replace it, so that the earlier preferred model can be
        // restored below.
        consoleModel = host->preferredConsoleModel();
        QBuffer buffer;
        std::unique_ptr<QDataStream> in(PartStream(&buffer, &parts.prefs, stream));
        err = host->loadPreferences(*in, kind == kDocHostStream ? 1 : 0);
        if (err == 0) {
            host->reassociatePort();
            host->setConsoleModel(host->preferredConsoleModel());
        }
    }
    if (!parts.consoleDamaged) {
        // Checked against this model as it was read.
        long r = WriteConsoleData(model, parts.consoleData, progress);
        // Later steps still run after an error, but the first one is kept as the result.
        if (!err)
            err = r;
    }
    // While connected, the console model goes back to the one noted before the load, whatever the
    // loaded preferences chose.
    if (model->connected())
        host->setConsoleModel(consoleModel);
    if (host->hasClientServices() && !parts.windowsDamaged) {
        QBuffer buffer;
        std::unique_ptr<QDataStream> in(PartStream(&buffer, &parts.windows, stream));
        long r = host->loadWindows(*in);
        if (!err)
            err = r;
    }
    // The rack and key selections are applied together with the console data and stay untouched
    // when that part was refused.
    if (!parts.consoleDamaged) {
        host->setCurrentEffectRack(parts.rack);
        model->setValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectSelCh, 0, parts.selCh, MAPI_ALL_CLIENTS, true);
        model->setValue(ElemIdx::kBackupKeySelect, ParamIdx::kKeySelectGEQ, 0, parts.selGeq, MAPI_ALL_CLIENTS, true);
    }
    // A load error takes precedence over refused parts. With just the window list damaged the
    // result is kDocPartRefused; kDocDamaged needs all three parts damaged.
    if (err == 0 && !damaged.isEmpty())
        return parts.consoleDamaged && parts.prefsDamaged && parts.windowsDamaged ? kDocDamaged : kDocPartRefused;
    return err;
}

long TestDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host, QString* why)
{
    if (kind == kDocEditorFile) {
        // The whole file is read and checked here already, so that a refused
        // editor file is refused before the model is rebuilt for it.
        TEditorDocumentParts parts;
        // Reading uses up the stream, so a later load has to start again from the document's
        // beginning.
        if (long r = ReadEditorDocument(stream, kind, model, host, &parts, why))
            return r;
        const QString damaged = DamagedParts(parts);
        return damaged.isEmpty() ? 0 : refuse(why, damaged);
    }
    // With a model each known record is checked against it, apart from the skipped special library
    // ids; without one just the container and its file type are tested.
    if (kind == kDocConsoleFile)
        return model ? CheckConsoleData(model, ReadRemaining(stream), why) : TestConsoleData(ReadRemaining(stream));
    // Other kinds end here, the host stream included, so testing one gives kResultFail.
    return kResultFail;
}
