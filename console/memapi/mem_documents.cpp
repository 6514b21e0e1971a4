#include "console/memapi/mem_documents.h"

#include <QIODevice>
#include <QStringList>

#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_vdt_file.h"
#include "console/model/mem_element_index.h"

namespace {

constexpr int kAdminCodeElement = ElemIdx::kUK_Password_Admin;
constexpr uint8_t kConsoleFileType = 0x05;
constexpr short kCurrentDataId = short(0xFFFE);

// Keeps the model's administrator code while a document is read or written,
// and puts it back at the end whatever happens.
class TAdminCodeGuard {
public:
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
    QStringList fields = version.toString().split(QLatin1Char(';'));
    if (fields.size() < 4 || fields[3] != QLatin1String("QARN Editor"))
        return kDocWrongKind;
    bool ok = false;
    double v = fields[1].toDouble(&ok);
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
        model->setCodeString(kAdminCodeElement, model->codeString(kAdminCodeElement, 1), 0);
        for (const TDataBlockRec* row = DataBlockTable(kConsoleFileTableKind); row->recordType != kTableEnd && !err;
             ++row) {
            if (!(row->flags & (kBlockFileEntries | kBlockFileCurrent)))
                continue;
            uint8_t type = uint8_t(row->recordType);
            int number = row->blockNumber;
            if ((row->flags & kBlockFileEntries) && (number >= 0 || number == kSpecialLibraryNumber)) {
                TMemLibCounts_qarn3 counts;
                if (model->libInfo(number, &counts) != 0) {
                    err = kResultFail;
                    break;
                }
                int first = counts.firstEntry;
                int start = (first == 0 && number != kSpecialLibraryNumber) ? first + 1 : first;
                for (int e = start; e <= counts.lastEntry; ++e) {
                    QByteArray data;
                    if (long r = model->entryBuffer(number, e, &data)) {
                        err = r;
                        break;
                    }
                    enc.SetData(type, short(e), data.constData(), static_cast<unsigned long>(data.size()));
                }
            }
            if (!err && row->count > 0 && (row->flags & kBlockFileCurrent)) {
                for (int i = 0; i < row->count && !err; ++i) {
                    QByteArray data;
                    if (long r = model->readLibData(true, number, row->firstModelItem + i, &data)) {
                        err = r;
                        break;
                    }
                    enc.SetData(type, number < 0 ? short(i) : kCurrentDataId, data.constData(),
                                static_cast<unsigned long>(data.size()));
                }
            }
        }
    }
    unsigned long size = 0;
    unsigned char* bytes = enc.End(&size);
    *image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    return err;
}

long LoadConsoleData(ILinkModel* model, const QByteArray& image,
                     const std::function<void(const QString&, int, int)>& progress)
{
    if (!model || image.isEmpty())
        return kResultFail;
    // The whole image is checked first, so that a damaged file changes nothing.
    bool tooNew = false;
    uint8_t fileType = 0;
    if (!VdtValidate(image.constData(), static_cast<unsigned long>(image.size()), &tooNew, &fileType))
        return tooNew ? kDocNewerVersion : kResultFail;
    if (fileType != kConsoleFileType && fileType != 0)
        return kDocWrongKind;
    CVdtDataDecoder_qarn3 dec;
    dec.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, &tooNew);
    long firstError = 0;
    TAdminCodeGuard guard(model);
    int done = 0;
    unsigned short type = 0;
    short id = 0;
    unsigned long size = 0;
    while (const unsigned char* data = dec.GetData(&type, &id, &size)) {
        const TDataBlockRec* row = FindBlockByRecordType(kConsoleFileTableKind, type);
        if (!row)
            continue; // a record type the console file does not know
        done += int(size);
        if (progress)
            progress(QStringLiteral("Loading %1 [%2]").arg(QString::fromLatin1(row->name)).arg(id), done,
                     int(image.size()));
        if (row->blockNumber == kSpecialLibraryNumber && id <= 0)
            continue;
        int entry = id == kCurrentDataId ? row->firstModelItem : int(uint16_t(id));
        long r = model->writeLibData(row->blockNumber, entry, data, int(size), 1);
        if (r && !firstError)
            firstError = r;
    }
    return firstError;
}

long TestConsoleData(const QByteArray& image)
{
    bool tooNew = false;
    uint8_t type = 0;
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
    if (err == 0) {
        WriteU32Raw(stream, quint32(data.size()));
        stream.writeRawData(data.constData(), int(data.size()));
    }
    stream << qint32(host->currentEffectRack()) << qint32(model->value(ElemIdx::kBackupKeySelect, 18, 0))
           << qint32(model->value(ElemIdx::kBackupKeySelect, 39, 0));
    if (err == 0 && host->hasPreferences())
        err = host->savePreferences(stream, kind == kDocHostStream ? 1 : 0);
    if (err == 0 && host->hasClientServices())
        err = host->saveWindows(stream);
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
        QByteArray head = in->peek(8);
        if (head.size() < 8)
            return kDocWrongKind;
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

long LoadEditorDocument(QDataStream& stream, int kind, ILinkModel* model, IEditorDocumentHost* host,
                        const std::function<void(const QString&, int, int)>& progress)
{
    if (kind != kDocEditorFile && kind != kDocHostStream)
        return kResultFail;
    if (!model || !host)
        return kResultFail;
    QVariant version;
    if (long r = ReadVersion(stream, &version))
        return r;
    if (long v = CheckEditorVersion(version))
        return v;
    quint32 length = 0;
    if (!ReadU32Raw(stream, &length))
        return kResultFail;
    // The announced length is checked against what the stream still holds.
    QIODevice* device = stream.device();
    if (length > kDocMaxConsoleData || (device && !device->isSequential() && qint64(length) > device->bytesAvailable()))
        return kResultFail;
    QByteArray data(qsizetype(length), 0);
    if (length && stream.readRawData(data.data(), int(length)) != int(length))
        return kResultFail;
    qint32 rack = 0, selCh = 0, selGeq = 0;
    stream >> rack >> selCh >> selGeq;
    if (stream.status() != QDataStream::Ok)
        return kResultFail;

    long err = 0;
    int consoleModel = host->consoleModel();
    if (host->hasPreferences()) {
        consoleModel = host->preferredConsoleModel();
        err = host->loadPreferences(stream, kind == kDocHostStream ? 1 : 0);
        if (err == 0) {
            host->reassociatePort();
            host->setConsoleModel(host->preferredConsoleModel());
        }
    }
    long r = LoadConsoleData(model, data, progress);
    if (!err)
        err = r;
    if (model->connected())
        host->setConsoleModel(consoleModel);
    if (err == 0 && host->hasClientServices())
        err = host->loadWindows(stream);
    host->setCurrentEffectRack(rack);
    model->setValue(ElemIdx::kBackupKeySelect, 18, 0, selCh, MAPI_ALL_CLIENTS, true);
    model->setValue(ElemIdx::kBackupKeySelect, 39, 0, selGeq, MAPI_ALL_CLIENTS, true);
    return err;
}

long TestDocument(QDataStream& stream, int kind)
{
    if (kind == kDocEditorFile) {
        // The version is checked here already, so that a foreign or newer
        // editor file is refused before the model is rebuilt for it.
        QVariant version;
        if (long r = ReadVersion(stream, &version))
            return r;
        return CheckEditorVersion(version);
    }
    if (kind == kDocConsoleFile)
        return TestConsoleData(ReadRemaining(stream));
    return kResultFail;
}
