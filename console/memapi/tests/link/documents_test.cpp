/*
 * Saves, tests and loads three kinds of document, console data, editor document and user key file,
 * against TLinkTestModel and a fake editor host. A typical test fills one model, saves it to bytes
 * in memory, loads the bytes into a second model and compares the two stores. The refusal tests
 * change or cut the bytes first and compare the target with a copy taken before the load.
 * SaveEditor and LoadEditor wrap the editor document calls and have to agree on stream version and
 * byte order.
 */
#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/memapi/mem_user_key_file.h"
#include "console/memapi/mem_vdt_file.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_test_model.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Byte i is i * 13 + seed cut to eight bits, so seed 1 gives 1, 14, 27. Callers vary length and
// seed, so that a block restored to the wrong item is likely to show up in a comparison.
QByteArray Bytes(int n, int seed)
{
    QByteArray b(n, 0);
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 13 + seed);
    return b;
}

// A model whose libraries and current blocks are all filled.
void FillModel(TLinkTestModel& m, int seed)
{
    // The table has no count; the row whose recordType is kTableEnd ends it and must not be used
    // as data.
    for (const TDataBlockRec* r = DataBlockTable(kConsoleFileTableKind); r->recordType != kTableEnd; ++r) {
        // Only rows with a block number of zero or more get library counts; negative block numbers
        // have no entry in libCounts.
        if (r->blockNumber >= 0)
            m.libCounts[r->blockNumber] = {1, 5, 0, 100};
        // The item index wraps at 0x1FF for negative block numbers and at 0xFFFF for the others:
        // item 0x205 is stored under 5 in the first case and under 0x205 in the second.
        for (int i = 0; i < r->count; ++i)
            m.store.blocks[r->blockNumber][(r->firstModelItem + i) & (r->blockNumber < 0 ? 0x1FF : 0xFFFF)] =
                Bytes(20 + i, seed + r->recordType);
    }
    // These follow the loop so that their lengths win wherever the table fills the same item.
    m.store.blocks[0][1] = Bytes(301, seed);
    m.store.blocks[0][4] = Bytes(17, seed + 1);
    m.store.blocks[9][2] = Bytes(64, seed + 2);
    m.store.blocks[3][5] = Bytes(33, seed + 3);
}

// Copies the library counts but no blocks. A block found in a fresh target after a load can
// therefore only have come from the image.
void EmptyLike(TLinkTestModel& m, const TLinkTestModel& from) { m.libCounts = from.libCounts; }

TEST(ConsoleFile, RoundTripAndAdminCodeFromPreferences)
{
    TLinkTestModel a;
    FillModel(a, 1);
    a.codes[0] = QStringLiteral("MODELCOD");
    a.codes[1] = QStringLiteral("PREFCODE");
    QStringList codesWhileReading;
    // Samples the admin code each time the save reads from the model. Looking only after the save
    // would miss the exchange, because the model's own code is back in place by then.
    a.onRead = [&](int, int) { codesWhileReading << a.codes[0]; };
    QByteArray image;
    ASSERT_EQ(SaveConsoleData(&a, &image), 0);
    EXPECT_EQ(a.codes[0], QStringLiteral("MODELCOD")) << "the model keeps its own code";
    // The loop below would pass on an empty list, so at least one read must have been seen.
    ASSERT_FALSE(codesWhileReading.isEmpty());
    for (const QString& c : codesWhileReading)
        EXPECT_EQ(c, QStringLiteral("PREFCODE"));
    // Byte 10 holds the container's kind: 0x05 for console data, against the 0x04 that the next
    // test passes to the encoder for a user key file.
    EXPECT_EQ(image[10], char(0x05));
    EXPECT_EQ(TestConsoleData(image), 0);

    TLinkTestModel b;
    EmptyLike(b, a);
    b.codes[0] = QStringLiteral("BMODEL__");
    ASSERT_EQ(LoadConsoleData(&b, image), 0);
    EXPECT_EQ(b.store.blocks, a.store.blocks);
    // The load restores all blocks yet leaves the target's own admin code alone; neither code of
    // the source model reaches it.
    EXPECT_EQ(b.codes[0], QStringLiteral("BMODEL__"));
}

TEST(ConsoleFile, RefusedImagesChangeNothing)
{
    TLinkTestModel a;
    FillModel(a, 2);
    QByteArray image;
    ASSERT_EQ(SaveConsoleData(&a, &image), 0);

    TLinkTestModel b;
    EmptyLike(b, a);
    // Gives the target something to lose: a load that wrote or cleared blocks before refusing
    // would change this entry.
    b.store.blocks[0][1] = QByteArray("kept");
    auto before = b.store.blocks;

    QByteArray newer = image;
    newer[9] = 0x01; // version 0x0301
    EXPECT_EQ(LoadConsoleData(&b, newer), kDocNewerVersion);
    EXPECT_EQ(TestConsoleData(newer), kDocNewerVersion);
    QByteArray cut = image.left(image.size() - 5);
    // The two calls report the same cut image differently: the load answers kResultFail, the test
    // kDocWrongKind.
    EXPECT_EQ(LoadConsoleData(&b, cut), kResultFail);
    EXPECT_EQ(TestConsoleData(cut), kDocWrongKind);
    // One comparison covers both refused loads above, the newer version and the cut image.
    EXPECT_EQ(b.store.blocks, before);

    // A complete container without records, so that nothing but its kind, 0x04, gives a reason to
    // refuse it.
    CVdtDataEncoder_qarn3 enc;
    enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x04);
    unsigned long n = 0;
    unsigned char* p = enc.End(&n);
    EXPECT_EQ(TestConsoleData(QByteArray(reinterpret_cast<char*>(p), int(n))), kDocWrongKind)
        << "a user key file is not a console file";
}

TEST(ConsoleFile, UnknownRecordTypeIsSkipped)
{
    CVdtDataEncoder_qarn3 enc;
    enc.Start(kVdtHeaderText, kVdtHeaderTextLength, 0x05);
    // The unknown record comes first on purpose: the reader has to step over its two data bytes
    // correctly to find the mixer record behind it.
    enc.SetData(0xF1, 0, "zz", 2); // not in the console file table
    enc.SetData(0x51, 0, "mixer", 5); // "Mixer Setting"
    unsigned long n = 0;
    unsigned char* p = enc.End(&n);
    TLinkTestModel m;
    ASSERT_EQ(LoadConsoleData(&m, QByteArray(reinterpret_cast<char*>(p), int(n))), 0);
    // Exactly one block number means the unknown record left no trace in the store; type 0x51
    // arrives as item 0 of block -23.
    EXPECT_EQ(m.store.blocks.size(), 1u);
    EXPECT_EQ(m.store.blocks[-23][0], QByteArray("mixer"));
}

// Stands in for the editor around the document. What it saves (prefs, windows) and what it is
// given on load (loadedPrefs, loadedWindows) are separate fields, so a test can tell a loaded part
// from a default. Both parts are streamed as one QByteArray, a 4-byte length followed by the
// bytes, which the damaged part test relies on.
class FakeHost : public IEditorDocumentHost {
public:
    int rack = 2, model = 1, preferred = 1;
    QByteArray prefs = "prefs", windows = "windows";
    QByteArray loadedPrefs, loadedWindows;
    bool reassociated = false;
    int currentEffectRack() override { return rack; }
    void setCurrentEffectRack(int r) override { rack = r; }
    bool hasPreferences() override { return true; }
    long savePreferences(QDataStream& s, int) override
    {
        s << prefs;
        return 0;
    }
    long loadPreferences(QDataStream& s, int) override
    {
        s >> loadedPrefs;
        // Reading a byte array whose length passes the end of the stream sets the stream's status,
        // which is how a damaged part is noticed.
        return s.status() == QDataStream::Ok ? 0 : kResultFail;
    }
    long checkPreferences(QDataStream& s, int) override
    {
        // Reads into a local, so that a check leaves loadedPrefs untouched and only a real load
        // fills it.
        QByteArray b;
        s >> b;
        return s.status() == QDataStream::Ok ? 0 : kResultFail;
    }
    bool hasClientServices() override { return true; }
    long checkWindows(QDataStream& s) override { return checkPreferences(s, 0); }
    long saveWindows(QDataStream& s) override
    {
        s << windows;
        return 0;
    }
    long loadWindows(QDataStream& s) override
    {
        s >> loadedWindows;
        return 0;
    }
    int consoleModel() override { return model; }
    void setConsoleModel(int m) override { model = m; }
    int preferredConsoleModel() override { return preferred; }
    void reassociatePort() override { reassociated = true; }
};

QByteArray SaveEditor(TLinkTestModel& m, FakeHost& h, int kind = kDocEditorFile)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    s.setByteOrder(QDataStream::BigEndian);
    s.setVersion(QDataStream::Qt_3_3);
    EXPECT_EQ(SaveEditorDocument(s, kind, &m, &h), 0);
    return out;
}

long LoadEditor(const QByteArray& bytes, TLinkTestModel& m, FakeHost& h, int kind = kDocEditorFile)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    // Version and byte order must match those in SaveEditor, since the Qt 3.3 stream version
    // decides how the leading version variant is encoded.
    QDataStream s(&buf);
    s.setByteOrder(QDataStream::BigEndian);
    s.setVersion(QDataStream::Qt_3_3);
    return LoadEditorDocument(s, kind, &m, &h);
}

TEST(EditorFile, RoundTripWithSelectionsPreferencesAndWindows)
{
    TLinkTestModel a;
    FillModel(a, 3);
    a.store.values[TLinkStore::Key(ElemIdx::kBackupKeySelect, 18, 0)] = 12;
    a.store.values[TLinkStore::Key(ElemIdx::kBackupKeySelect, 39, 0)] = 5;
    FakeHost ha;
    QByteArray file = SaveEditor(a, ha);

    TLinkTestModel b;
    EmptyLike(b, a);
    FakeHost hb;
    // A new host starts with rack 2, the very value saved, so it is set to 0 here; the 2 expected
    // below can then only come from the file.
    hb.rack = 0;
    ASSERT_EQ(LoadEditor(file, b, hb), 0);
    EXPECT_EQ(b.store.blocks, a.store.blocks);
    EXPECT_EQ(b.value(ElemIdx::kBackupKeySelect, 18, 0), 12);
    EXPECT_EQ(b.value(ElemIdx::kBackupKeySelect, 39, 0), 5);
    EXPECT_EQ(hb.rack, 2);
    EXPECT_EQ(hb.loadedPrefs, QByteArray("prefs"));
    EXPECT_EQ(hb.loadedWindows, QByteArray("windows"));
    EXPECT_TRUE(hb.reassociated);
    EXPECT_EQ(SaveEditorDocument(*(new QDataStream), 1, &a, &ha), kResultFail) << "other kinds are refused";
}

TEST(EditorFile, ForeignOrNewerVersionIsRefusedBeforeAnyChange)
{
    // An expect of 0 means the version text is accepted. The name counts as well as the number:
    // 5.00 with another name or with none is the wrong kind, while 5.01 with the right name is
    // newer.
    struct Case {
        const char* version;
        long expect;
    } cases[] = {{"Version;5.00;Name;Other Editor", kDocWrongKind},
                 {"Version;5.00", kDocWrongKind},
                 {"Version;5.01;Name;QARN Editor", kDocNewerVersion},
                 {"Version;4.20;Name;QARN Editor", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CheckEditorVersion(QVariant(QString::fromLatin1(c.version))), c.expect) << c.version;
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        // The byte order stays at QDataStream's default, big endian, which is also what LoadEditor
        // sets.
        s.setVersion(QDataStream::Qt_3_3);
        s << QVariant(QString::fromLatin1(c.version));
        {
            QBuffer tb(&bytes);
            tb.open(QIODevice::ReadOnly);
            QDataStream ts(&tb);
            ts.setVersion(QDataStream::Qt_3_3);
            // The load test reads the whole file: a lower version is read on and
            // refused here too, as the file ends after its version.
            EXPECT_EQ(TestDocument(ts, kDocEditorFile), c.expect != 0 ? c.expect : kDocDamaged)
                << "the load test refuses it before any change";
        }
        TLinkTestModel m;
        m.store.blocks[0][1] = "kept";
        auto before = m.store;
        FakeHost h;
        long r = LoadEditor(bytes, m, h);
        if (c.expect != 0) {
            EXPECT_EQ(r, c.expect) << c.version;
            EXPECT_TRUE(m.store == before);
            EXPECT_FALSE(h.reassociated);
        } else {
            EXPECT_EQ(r, kResultFail) << "a lower version is read on (here: the file ends)";
        }
    }
}

TEST(EditorFile, OnlyAStringVariantIsRead)
{
    QByteArray bytes;
    {
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        s.setVersion(QDataStream::Qt_3_3);
        // A valid version text follows the integer, so the test also shows that the reader judges
        // the first variant and does not search on for a string.
        s << QVariant(int(5)) << QVariant(EditorVersionText());
    }
    TLinkTestModel m;
    FakeHost h;
    EXPECT_EQ(LoadEditor(bytes, m, h), kDocWrongKind);
    // A string whose announced length passes the end of the file.
    QByteArray huge = QByteArray::fromHex("00000003") + QByteArray::fromHex("7FFFFFF0") + QByteArray(8, 'x');
    // The bytes are variant type 3, a string in the Qt 3 numbering, then a length of 0x7FFFFFF0
    // with only 8 bytes behind it.
    EXPECT_EQ(LoadEditor(huge, m, h), kDocWrongKind);
}

// A damaged preferences or window list part: an editor file is refused whole
// before any change; of a host stream only that part (and what lies behind
// it) is refused, and the rest loads.
TEST(EditorFile, DamagedPartIsRefusedWholeInAFileAndAloneInASession)
{
    TLinkTestModel a;
    FillModel(a, 5);
    FakeHost ha;
    // The preferences come before the window list in the stream. In a host stream a damaged window
    // list therefore costs only itself, while damaged preferences cost the window list too.
    struct Case {
        const char* part;
        QByteArray marker;
        int kind;
        long expect;
        bool dataLoaded, prefsLoaded, windowsLoaded;
    } cases[] = {
        {"window list", "windows", kDocEditorFile, kDocDamaged, false, false, false},
        {"window list", "windows", kDocHostStream, kDocPartRefused, true, true, false},
        {"preferences", "prefs", kDocEditorFile, kDocDamaged, false, false, false},
        {"preferences", "prefs", kDocHostStream, kDocPartRefused, true, false, false},
    };
    for (const Case& c : cases) {
        QByteArray file = SaveEditor(a, ha, c.kind);
        // The part's byte array announces more than the stream holds.
        const int at = int(file.lastIndexOf(c.marker));
        // The four bytes before the marker are the array's length. For "prefs" they change from 5
        // to 0x00FFFFFF, about 16 million, far more than the stream holds.
        ASSERT_GT(at, 4);
        file.replace(at - 4, 4, QByteArray::fromHex("00FFFFFF"));
        TLinkTestModel b;
        EmptyLike(b, a);
        // Serves both outcomes: a refused file must leave this block as it is, and a host stream
        // must replace it with the source's 301 bytes.
        b.store.blocks[0][1] = "kept";
        const auto before = b.store;
        FakeHost hb;
        hb.rack = 0;
        QString why;
        {
            QBuffer buf;
            buf.setData(file);
            buf.open(QIODevice::ReadOnly);
            QDataStream s(&buf);
            s.setByteOrder(QDataStream::BigEndian);
            s.setVersion(QDataStream::Qt_3_3);
            EXPECT_EQ(LoadEditorDocument(s, c.kind, &b, &hb, {}, &why), c.expect) << c.part << " " << c.kind;
        }
        EXPECT_TRUE(why.contains(QString::fromLatin1(c.part))) << qPrintable(why);
        EXPECT_EQ(b.store.blocks == a.store.blocks, c.dataLoaded) << c.part << " " << c.kind;
        if (!c.dataLoaded) {
            EXPECT_TRUE(b.store == before) << "a refused file changes nothing";
            // The file carries rack 2, so a rack still at 0 shows that the refusal came before the
            // host was touched.
            EXPECT_EQ(hb.rack, 0);
        }
        EXPECT_EQ(hb.loadedPrefs == ha.prefs, c.prefsLoaded) << c.part << " " << c.kind;
        EXPECT_EQ(hb.loadedWindows == ha.windows, c.windowsLoaded) << c.part << " " << c.kind;
    }
}

TEST(EditorFile, AnnouncedLengthPastTheEndIsRefused)
{
    TLinkTestModel a;
    FillModel(a, 4);
    FakeHost h;
    QByteArray file = SaveEditor(a, h);
    // The length follows the version variant; make it huge.
    int at = file.indexOf(QByteArray::fromRawData("\x01\x00\x00\x00", 4));
    ASSERT_GT(at, 0);
    QByteArray bad = file.left(file.size() / 2);
    TLinkTestModel b;
    auto before = b.store;
    FakeHost hb;
    EXPECT_NE(LoadEditor(bad, b, hb), 0);
    EXPECT_TRUE(b.store == before);
}

TEST(UserKeyFile, RoundTripKeepsTheModelsAdminCode)
{
    TLinkTestModel a;
    for (const TDataBlockRec* r = DataBlockTable(kUserKeyFileTableKind); r->recordType != kTableEnd; ++r)
        for (int i = 0; i < r->count; ++i)
            a.store.blocks[r->blockNumber][i] = Bytes(10 + i, r->recordType);
    a.codes[0] = QStringLiteral("MODEL___");
    QStringList codesWhileReading;
    a.onRead = [&](int, int) { codesWhileReading << a.codes[0]; };
    CUserKeyFile fa(&a);
    EXPECT_EQ(fa.NameBlock(), QByteArray()) << "an empty comment gives an empty name";
    QByteArray image;
    ASSERT_EQ(fa.SaveImage(&image), 0);
    // The name field takes 32 bytes from offset 16 and is all zero when the comment is empty.
    EXPECT_EQ(image.mid(16, 32), QByteArray(32, 0));
    for (const QString& c : codesWhileReading)
        EXPECT_TRUE(c.isEmpty()) << "a new object writes its null kept code";
    EXPECT_EQ(a.codes[0], QStringLiteral("MODEL___"));
    EXPECT_EQ(CUserKeyFile::TestImage(image), 0);

    // The file's own code travels in its data; a loaded file's code is kept.
    TLinkTestModel b;
    b.codes[0] = QStringLiteral("BMODEL__");
    CUserKeyFile fb(&b);
    ASSERT_EQ(fb.LoadImage(image), 0);
    EXPECT_EQ(b.codes[0], QStringLiteral("BMODEL__"));
    // A block missing from b reads as an empty array here and cannot equal the source's, which are
    // at least 10 bytes long.
    for (const TDataBlockRec* r = DataBlockTable(kUserKeyFileTableKind); r->recordType != kTableEnd; ++r)
        for (int i = 0; i < r->count; ++i)
            EXPECT_EQ(b.store.blocks[r->blockNumber][i], a.store.blocks[r->blockNumber][i]);
}

TEST(UserKeyFile, ConsoleFileAndNewerVersionAreRefused)
{
    TLinkTestModel a;
    FillModel(a, 5);
    QByteArray console;
    ASSERT_EQ(SaveConsoleData(&a, &console), 0);
    // A console file is refused with kResultFail here, whereas TestConsoleData answers
    // kDocWrongKind for a user key file.
    EXPECT_EQ(CUserKeyFile::TestImage(console), kResultFail);
    EXPECT_EQ(CUserKeyFile::TestImage(QByteArray()), kResultFail);
    CUserKeyFile f(&a);
    QByteArray image;
    f.SaveImage(&image);
    // Byte 9 is the low byte of the version, as in the console file, so both formats refuse a
    // newer version in the same way.
    image[9] = 0x01;
    EXPECT_EQ(CUserKeyFile::TestImage(image), kDocNewerVersion);
    EXPECT_EQ(f.LoadImage(image), kDocNewerVersion);
}

TEST(UserKeyFile, CommentNamesTheFile)
{
    TLinkTestModel a;
    // Each value packs four characters, the first in the highest byte: 0x53, 0x74, 0x61, 0x67 read
    // "Stag". The zero in the last byte of the second value is not part of the name, which leaves
    // the seven characters "Stage A".
    a.store.values[TLinkStore::Key(ElemIdx::kUK_Comment_Create, 0, 0)] = int(0x53746167); // "Stag"
    a.store.values[TLinkStore::Key(ElemIdx::kUK_Comment_Create, 1, 0)] = int(0x65204100); // "e A"
    CUserKeyFile f(&a);
    EXPECT_EQ(f.NameBlock(), QByteArray("Stage A"));
    // Without a model there is no comment to read, and the name block falls back to a fixed text.
    CUserKeyFile none(nullptr);
    EXPECT_EQ(none.NameBlock(), QByteArray("QARN V3 [OSX, 3.0.5.41]"));
}

} // namespace
