// Writes the seed corpus of the fuzzers: small valid inputs made with the
// console link's own encoders. Usage: fuzz_make_seeds <folder>; one sub-folder
// per fuzzer.
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>

#include "addons/libtemplate/lt_library_file_format.h"
#include "console/model/mem_desc_types.h"
#include "console/model/mem_utility.h"
#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_user_key_file.h"
#include "addons/patchlist/pl_csv.h"
#include "console/memapi/mem_vdt_file.h"
#include "tests/support/link_test_model.h"
#include "tests/support/qarn_test_app.h"

#include <QMap>
#include <QRect>
#include <QVariant>

namespace {

QString g_root;

void Write(const char* fuzzer, int n, const QByteArray& bytes)
{
    QDir().mkpath(g_root + QLatin1Char('/') + QLatin1String(fuzzer));
    QFile f(QStringLiteral("%1/%2/seed_%3").arg(g_root, QLatin1String(fuzzer)).arg(n));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A stream as the documents write it: a file's (Qt 3.3, big-endian) or a session's.
template <class Fill> QByteArray Streamed(bool session, Fill fill)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    s.setVersion(session ? QDataStream::Qt_6_4 : QDataStream::Qt_3_3);
    s.setByteOrder(QDataStream::BigEndian);
    fill(s);
    return out;
}

// The documents of the real memory interface, each behind the fuzzer's kind byte.
void WriteRealModelDocuments()
{
    qarnTestApp();
    PellorIMemAPI& model = *new PellorIMemAPI; // released with the program
    // The patch list's five CSV files as the model writes them.
    for (int i = 0; i < NSPatchList::kCsvFileCount; ++i) {
        QByteArray csv;
        if (NSPatchList::buildListFile(i, model, &csv, nullptr))
            Write("fuzz_patch_list_csv", i, QByteArray(1, char(i)) + csv);
    }
    if (!model.documentObj() || !model.linkState())
        return;
    for (int kind : {0, 1})
        Write("fuzz_memapi_documents", kind, QByteArray(1, char(kind)) + Streamed(false, [&](QDataStream& s) {
                                                 model.documentObj()->DSL_saveDocument(s, kind);
                                             }));
    CUserKeyFile keys(&model.linkState()->link);
    QByteArray image;
    keys.SaveImage(&image);
    Write("fuzz_memapi_documents", 2, QByteArray(1, 2) + image);
    QByteArray session;
    {
        QDataStream s(&session, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        model.MAPI_saveViaStream(s);
    }
    const quint32 n = quint32(session.size());
    const char header[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    Write("fuzz_memapi_documents", 3, QByteArray(1, 3) + QByteArray(header, 4) + session);
}

QByteArray Bytes(const TSysExBytes& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size())); }

class Host : public IEditorDocumentHost {
public:
    int currentEffectRack() override { return 1; }
    void setCurrentEffectRack(int) override { }
    bool hasPreferences() override { return true; }
    long savePreferences(QDataStream& s, int) override { return s << QByteArray("prefs"), 0; }
    long loadPreferences(QDataStream&, int) override { return 0; }
    long checkPreferences(QDataStream&, int) override { return 0; }
    bool hasClientServices() override { return true; }
    long saveWindows(QDataStream& s) override { return s << QByteArray("windows"), 0; }
    long loadWindows(QDataStream&) override { return 0; }
    long checkWindows(QDataStream&) override { return 0; }
    int consoleModel() override { return 0; }
    void setConsoleModel(int) override { }
    int preferredConsoleModel() override { return 0; }
    void reassociatePort() override { }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <folder>\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);

    TLinkTestModel model;
    model.libCounts[0] = {1, 3, 0, 64};
    model.libCounts[9] = {1, 2, 0, 64};
    model.store.blocks[0][1] = QByteArray(40, 'a');
    model.store.blocks[0][0x200] = QByteArray(21, 'c');
    model.store.blocks[9][2] = QByteArray(9, 'e');
    model.store.blocks[-23][0] = QByteArray(7, 'm');

    // VDT images and the console file.
    CVdtDataEncoder_qarn3 enc;
    enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05);
    unsigned long n = 0;
    unsigned char* p = enc.End(&n);
    Write("fuzz_vdt_decoder", 0, QByteArray(reinterpret_cast<char*>(p), int(n)));
    QByteArray console;
    SaveConsoleData(&model, &console);
    Write("fuzz_vdt_decoder", 1, console);
    Write("fuzz_console_file", 0, console);

    // The user key file.
    model.store.blocks[-31][0] = QByteArray(5, 'u');
    model.store.blocks[-2][1] = QByteArray(6, 'k');
    CUserKeyFile keys(&model);
    QByteArray keyImage;
    keys.SaveImage(&keyImage);
    Write("fuzz_user_key_file", 0, keyImage);
    Write("fuzz_vdt_decoder", 2, keyImage);

    // The editor file.
    QByteArray editor;
    {
        QBuffer buf(&editor);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        s.setByteOrder(QDataStream::BigEndian);
        s.setVersion(QDataStream::Qt_3_3);
        Host host;
        SaveEditorDocument(s, kDocEditorFile, &model, &host);
    }
    Write("fuzz_editor_file", 0, editor);

    // A two-block bulk dump (Fast Sync off), and a one-block one.
    QByteArray item(5000, 0);
    for (int i = 0; i < item.size(); ++i)
        item[i] = char(i * 7);
    QByteArray dump(1, 0);
    for (int b = 0; b < 2; ++b) {
        TSysExBytes m;
        int off = b * kBulkBlockBytes;
        BuildBulkBlock(m, 0, 'M', 0x200, 1, b, reinterpret_cast<const uint8_t*>(item.constData()) + off,
                       size_t(std::min<int>(kBulkBlockBytes, int(item.size()) - off)));
        dump += Bytes(m);
    }
    Write("fuzz_bulk_reassembly", 0, dump);
    TSysExBytes small;
    BuildBulkBlock(small, 0, 'S', 0x201, 0, 0, reinterpret_cast<const uint8_t*>("mixer"), 5);
    Write("fuzz_bulk_reassembly", 1, QByteArray(1, 0) + Bytes(small));

    // Messages the console sends.
    QByteArray sysex;
    TSysExBytes m = {0xF0, 0x43, 0x10, 0x3E, 0x11, 0x01};
    Put14(m, 305);
    Put14(m, 18);
    Put14(m, 0);
    Put32As5(m, 3);
    m.push_back(0xF7);
    sysex += Bytes(m);
    BuildLibStoreRecall(m, 0, "LibStr__", "DYNA____", 12, 1282);
    sysex += Bytes(m);
    BuildLibAttribute(m, 0, "SCENE___", 4, 2, 0, 1, 77);
    sysex += Bytes(m);
    sysex += QByteArray::fromHex("F043103E11310056332E3035202020F7");
    sysex += QByteArray::fromHex("F043103E1132000000F7");
    sysex += QByteArray::fromHex("F043103E112100007F0A141EF7");
    sysex += Bytes(small);
    Write("fuzz_sysex_receive", 0, sysex);

    // An lh5 block of five 'A' (one symbol that costs no bits).
    Write("fuzz_lh5_decoder", 0, QByteArray::fromHex("0000000500050000041000"));
    // Old blocks of each converter: the converter's row, the whole destination, then the block.
    const unsigned rows[][2] = {{0, 0}, {0, 1}, {3, 0}, {20, 0}, {20, 1}, {42, 0}, {43, 0}, {44, 0}};
    for (int i = 0; i < 8; ++i) {
        QByteArray block(int(QarnLayoutDataSize(rows[i][0], rows[i][1])), 0);
        std::memcpy(block.data(), "Old block       ", 16);
        block[17] = char(rows[i][1]);
        Write("fuzz_lib_converters", i, QByteArray(1, char(i)) + QByteArray(1, 0) + block);
    }
    // Whole entries of a library file: a sealed scene (library choice 0) and an
    // input channel entry (choice 1), both of the current version.
    const unsigned entries[][3] = {{0, 0, 2}, {1, 3, 1}};
    for (const auto& e : entries) {
        QByteArray block(int(QarnLayoutDataSize(e[1], e[2])), 0);
        std::memcpy(block.data(), "File entry      ", 16);
        block[17] = char(e[2]);
        SealBlockChecksum(block.data(), uint32_t(block.size()));
        Write("fuzz_lib_file_accessor", int(e[0]), QByteArray(1, char(e[0])) + block);
        // The same entry in a library file of its library (choices 0 and 1),
        // with an entry without data beside it.
        const int library = int(e[1]);
        Write("fuzz_library_file", int(e[0]),
              QByteArray(1, char(e[0])) + NSLibraryFile::writeLibraryFile(library, {{5, block}, {6, QByteArray()}}));
    }
    // The same bytes as a port delivers them, in chunks of 7 and of 64.
    Write("fuzz_host_midi_stream", 0, QByteArray(1, 6) + sysex);
    Write("fuzz_host_midi_stream", 1, QByteArray(1, 63) + sysex);

    // The preferences of a file and of a session, and a window list.
    for (bool session : {false, true}) {
        QMap<int, QVariant> prefs;
        prefs.insert(514, QVariant(2));
        prefs.insert(8, QVariant(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
        Write("fuzz_prefs_window_list", session ? 1 : 0,
              QByteArray(1, char(session ? 3 : 0)) + Streamed(session, [&](QDataStream& s) { s << prefs; }));
        Write("fuzz_prefs_window_list", session ? 3 : 2,
              QByteArray(1, char(session ? 1 : 0)) + Streamed(session, [&](QDataStream& s) {
                  s << QVariant(QStringLiteral("1;{00000000-0000-0000-0000-000000000001}"))
                    << QVariant(QRect(10, 20, 300, 200)) << QVariant(QStringLiteral("private")) << QVariant(uint(0))
                    << QVariant() << QVariant();
              }));
    }

    WriteRealModelDocuments();
    return 0;
}
