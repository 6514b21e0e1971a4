/*
 * Turns a library's entry records into a container image and back, with one kind byte tying the
 * two directions together: it is the type of the container and of every record in it. The writer
 * feeds records straight to the encoder, while the reader collects converted blocks in a local
 * list and calls place only after the whole walk has succeeded. A dry run and a real load
 * therefore pass the same checks and differ only in the final loop.
 */
#include "addons/libtemplate/lt_library_file_format.h"

#include <limits>

#include "addons/shared/library/sh_lib_entry.h"
#include "console/memapi/mem_vdt_file.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/result_codes.h"

namespace NSLibraryFile {

namespace {

// The header text of the editor's library files (no terminator is written).
constexpr char kHeaderText[] = "QARN V3 [OSX, 3.0.5.41]";
// sizeof counts the terminating zero, so one is taken off: 24 - 1 = 23. The assertion stops the
// build when the text changes length.
constexpr unsigned long kHeaderLength = sizeof(kHeaderText) - 1;
static_assert(kHeaderLength == 23);

} // namespace

unsigned char kindByte(int library)
{
    using namespace NSLibraryList;
    switch (library) {
    case kSceneLibrary:
        return 0x10;
    case kInputChannelLibrary:
        return 0x35;
    case kOutputChannelLibrary:
        return 0x3D;
    case kInputEQLibrary:
        return 0x31;
    case kOutputEQLibrary:
        return 0x3C;
    case kDynamicsLibrary:
        return 0x3E;
    case kGEQLibrary:
        return 0x36;
    case kEffectLibrary:
        return 0x34;
    default:
        return kNoKind;
    }
}

QByteArray writeLibraryFile(int library, const QList<TEntryRecord>& records)
{
    const unsigned char kind = kindByte(library);
    if (kind == kNoKind)
        return QByteArray();
    CVdtDataEncoder_qarn3 encoder;
    if (!encoder.Start(kHeaderText, kHeaderLength, kind))
        return QByteArray();
    for (const TEntryRecord& r : records)
        encoder.SetData(kind, short(r.index), r.data.isEmpty() ? nullptr : r.data.constData(),
                        static_cast<unsigned long>(r.data.size()));
    unsigned long size = 0;
    // The QByteArray makes its own copy of the bytes, so the result does not depend on the local
    // encoder, which is gone after the return.
    const unsigned char* bytes = encoder.End(&size);
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)) : QByteArray();
}

long readLibraryFile(const QByteArray& image, int library, IMemAPIxtnd* model, bool apply,
                     const std::function<void(int, const QByteArray&)>& place)
{
    if (image.isEmpty())
        return 0;
    CVdtDataDecoder_qarn3 decoder;
    bool tooNew = false;
    if (!decoder.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, &tooNew))
        return tooNew ? kVersionError : kResultFail;
    // A container of another library's kind is refused even when it holds no record.
    const unsigned char kind = kindByte(library);
    if (decoder.Type() != kind)
        return kResultFail;
    // The model's entry size, not the record's size, fixes the length of each block, so a record
    // in another layout still ends up in a buffer of the current one.
    int entrySize = 0;
    if (!model || model->MAPI_libDataSize(library, &entrySize) != S_OK || entrySize <= 0)
        return kResultFail;
    QList<TEntryRecord> blocks;
    for (;;) {
        unsigned short type = 0;
        short index = 0;
        unsigned long size = 0;
        const unsigned char* data = decoder.GetData(&type, &index, &size);
        if (!data)
            break;
        if (type != kind)
            return kResultFail;
        // Skipped before conversion, so place is not called for this index and the entry stays as
        // the caller prepared it.
        if (size == 0)
            continue;
        if (size > static_cast<unsigned long>(std::numeric_limits<int>::max()))
            return kResultFail;
        QByteArray block(entrySize, '\0');
        if (model->MAPI_convertLibData(library, data, size, block.data(), static_cast<unsigned long>(block.size())) !=
            S_OK)
            return kResultFail;
        blocks.append({index, block});
    }
    // The walk stops at the end or at a record it cannot read.
    if (decoder.Malformed())
        return kResultFail;
    // Blocks go out in file order, so of two records with the same index the later one is placed
    // last.
    if (apply && place)
        for (const TEntryRecord& r : blocks)
            place(r.index, r.data);
    return 0;
}

} // namespace NSLibraryFile
