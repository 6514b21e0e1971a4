/*
 * Converts the user key data between the model and a VDT byte image, with the stream hooks as thin
 * wrappers around the image methods. Saving walks the block table and encodes one record per item;
 * loading validates the container, checks the records against the same table and then writes them
 * to the model. Both directions borrow source 0 of the administrator code element for the file's
 * code, so they remember the model's code first and put it back last. An error from the model does
 * not skip that last step.
 */
#include "console/memapi/mem_user_key_file.h"

#include <QIODevice>

#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_vdt_file.h"
#include "console/model/mem_element_index.h"

namespace {

constexpr uint8_t kUserKeyFileType = 0x04;
constexpr int kAdminCodeElement = ElemIdx::kUK_Password_Admin;
constexpr int kCommentElement = ElemIdx::kUK_Comment_Create;

// Reads from the current position to the end. Without a device the result is empty, which
// TestImage and LoadImage refuse.
QByteArray ReadAll(QDataStream& stream)
{
    QIODevice* d = stream.device();
    return d ? d->readAll() : QByteArray();
}

} // namespace

CUserKeyFile::CUserKeyFile(ILinkModel* model) : m_model(model)
{
    DSL_registerExtension(QStringLiteral(".QAU"), QStringLiteral("UserKey File"));
}

CUserKeyFile::~CUserKeyFile() = default;

QString CUserKeyFile::DSL_applicationName() const { return QStringLiteral("QARN V3 Editor"); }

void CUserKeyFile::DSL_newDocument() { }

void CUserKeyFile::DSL_beginLoad(int) { DSL_setDocumentDirty(false); }

void CUserKeyFile::DSL_setDocumentName(const QString& path)
{
    m_path = path;
    documentName = path;
    named = true;
    DSL_setDocumentDirty(false);
}

const char* CUserKeyFile::DSL_applicationKey() const { return "QARN V3 Editor"; }

QString CUserKeyFile::DSL_documentKind() const { return QStringLiteral("UserKey File"); }

// Each value packs four characters, highest byte first, and the first zero byte ends the text:
// 0x41420000 yields "AB" and stops. Eight values give at most 32 characters.
QByteArray CUserKeyFile::NameBlock() const
{
    QByteArray name;
    if (!m_model) {
        name = QByteArray(kVdtHeaderText, int(kVdtHeaderTextLength));
    } else {
        for (int p = 0; p < 8; ++p) {
            uint32_t v = uint32_t(m_model->value(kCommentElement, p, 0));
            for (int shift = 24; shift >= 0; shift -= 8) {
                char c = char((v >> shift) & 0xFF);
                if (c == 0)
                    goto done;
                name.append(c);
            }
        }
    }
done:
    name = name.left(int(kVdtNameSize));
    return name;
}

long CUserKeyFile::SaveImage(QByteArray* image)
{
    if (!image)
        return kResultFail;
    CVdtDataEncoder_qarn3 enc;
    QByteArray name = NameBlock();
    if (!enc.Start(name.constData(), static_cast<unsigned long>(name.size()), kUserKeyFileType))
        return kResultFail;
    long err = 0;
    if (!m_model) {
        err = kResultFail;
    } else {
        // The model's own code is held here while the kept code takes its place for the reads
        // below; the call after the loop restores it.
        QString modelCode = m_model->codeString(kAdminCodeElement, 0);
        m_model->setCodeString(kAdminCodeElement, m_model->codeString(kAdminCodeElement, 2), 0);
        for (const TDataBlockRec* row = DataBlockTable(kUserKeyFileTableKind); row->recordType != kTableEnd && !err;
             ++row) {
            for (int i = 0; i < row->count; ++i) {
                QByteArray data;
                // A failed read leaves the inner loop, and the !err test ends the outer one, so
                // control still reaches the restore.
                if (long r = m_model->readLibData(true, row->blockNumber, 0x200 + i, &data)) {
                    err = r;
                    break;
                }
                enc.SetData(uint8_t(row->recordType), short(i), data.constData(),
                            static_cast<unsigned long>(data.size()));
            }
        }
        m_model->setCodeString(kAdminCodeElement, modelCode, 0);
    }
    unsigned long size = 0;
    unsigned char* bytes = enc.End(&size);
    *image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    return err;
}

long CUserKeyFile::LoadImage(const QByteArray& image)
{
    if (!m_model || image.isEmpty())
        return kResultFail;
    bool tooNew = false;
    uint8_t fileType = 0;
    if (!VdtValidate(image.constData(), static_cast<unsigned long>(image.size()), &tooNew, &fileType))
        return tooNew ? kDocNewerVersion : kResultFail;
    if (fileType != kUserKeyFileType)
        return kResultFail;
    // Every record is checked before the first is written: a refused file changes nothing.
    if (long r = CheckVdtRecords(m_model, image, kUserKeyFileTableKind, kUserKeyFileType, &m_refusal))
        return r;
    CVdtDataDecoder_qarn3 dec;
    dec.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, &tooNew);
    QString modelCode = m_model->codeString(kAdminCodeElement, 0);
    long firstError = 0;
    unsigned short type = 0;
    short id = 0;
    unsigned long size = 0;
    // A record whose type has no row in the table is skipped. A failed write does not stop the
    // loop: later records are still written and the first error is returned.
    while (const unsigned char* data = dec.GetData(&type, &id, &size)) {
        const TDataBlockRec* row = FindBlockByRecordType(kUserKeyFileTableKind, type);
        if (!row)
            continue;
        // An id of -2 stands for the row's first item. Other ids are read as unsigned, undoing the
        // cast to short made when saving: item 40000 is stored as -25536 and becomes 40000 again.
        int item = id == -2 ? row->firstModelItem : int(uint16_t(id));
        long r = m_model->writeLibData(row->blockNumber, item, data, int(size), 1);
        if (r && !firstError)
            firstError = r;
    }
    // The file's administrator code is kept with the file; the model keeps its own.
    m_model->setCodeString(kAdminCodeElement, m_model->codeString(kAdminCodeElement, 0), 2);
    m_model->setCodeString(kAdminCodeElement, modelCode, 0);
    return firstError;
}

// Checks the container and its file type without a model and returns 0 when both fit; the records
// themselves are left to CheckVdtRecords.
long CUserKeyFile::TestImage(const QByteArray& image)
{
    if (image.isEmpty())
        return kResultFail;
    bool tooNew = false;
    uint8_t type = 0;
    if (VdtValidate(image.constData(), static_cast<unsigned long>(image.size()), &tooNew, &type))
        return type == kUserKeyFileType ? 0 : kResultFail;
    return tooNew ? kDocNewerVersion : kResultFail;
}

long CUserKeyFile::DSL_loadTest(QDataStream& stream, int)
{
    // Cleared first, so that DSL_loadRefusal cannot show the reason of an earlier file.
    m_refusal.clear();
    const QByteArray image = ReadAll(stream);
    if (long r = TestImage(image))
        return r;
    return CheckVdtRecords(m_model, image, kUserKeyFileTableKind, kUserKeyFileType, &m_refusal);
}

QString CUserKeyFile::DSL_loadRefusal(long code) const { return DocumentRefusalText(code, m_refusal); }

long CUserKeyFile::DSL_saveDocument(QDataStream& stream, int)
{
    QByteArray image;
    long err = SaveImage(&image);
    // The image is written also after an error, as the console expects a whole container.
    stream.writeRawData(image.constData(), int(image.size()));
    return err;
}

long CUserKeyFile::DSL_loadDocument(QDataStream& stream, int) { return LoadImage(ReadAll(stream)); }
