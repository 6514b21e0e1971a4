// The library file over the real memory interface: the file rows of each
// library, the records it writes, the round trip of its entries, the files it
// refuses (another library's, a newer container, a damaged one) without
// touching the entries held, the label, the remembered path and the modified
// flag the model keeps.

#include "addons/common/tests/addon_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include "addons/libtemplate/lt_entry_lookup.h"
#include "addons/libtemplate/lt_library_file.h"
#include "addons/libtemplate/lt_library_file_format.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "console/memapi/mem_vdt_file.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_label_display.h"

namespace {

using namespace NSLibraryList;

class LibraryFile : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        NSLibTemplate::installEntryLookup();
        labelWidget = std::make_unique<CLabelDisplay_qarn3>();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override
    {
        // Each file was given plain pointers to its list, the label and the model, so the files go
        // first and the base fixture's objects last.
        files.clear();
        lists.clear();
        labelWidget.reset();
        AddOnFixture::TearDown();
    }
    CLibTemplateFile& open(int library)
    {
        // The unique_ptrs keep each list and file at a fixed address, so a reference returned
        // earlier survives when a later open() grows the vectors.
        lists.push_back(std::make_unique<CListWidge_qarn3>());
        files.push_back(std::make_unique<CLibTemplateFile>());
        CLibTemplateFile& f = *files.back();
        f.setFileList(lists.back().get());
        f.setMemoryApi(model.get());
        f.setFileLabel(labelWidget.get());
        // The library comes last: by then the list and the label that it fills, and the model
        // behind them, are in place.
        f.setLibrary(library);
        return f;
    }
    QObject* entry(int library, int n, bool fileSide)
    {
        return NSLibTemplate::lookUpEntry(model.get(), library, n, fileSide, nullptr);
    }
    // A console entry stored from the current state, copied into the file side.
    QByteArray storedBlock(int library, int n)
    {
        QObject* console = entry(library, n, false);
        // The value picks the source of the store: processor 0 for dynamics, and -1 for the other
        // libraries.
        console->setProperty("lib_store", library == kDynamicsLibrary ? 0 : -1);
        // The caller sets this block as lib_buffer on a file entry.
        return console->property("lib_buffer").toByteArray();
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray fileBytes(const QString& p) const
    {
        QFile f(p);
        // A file that cannot be opened reads as empty bytes and does not stop the test here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeFile(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    struct Record {
        int index;
        int size;
    };
    // Lists the index and size of each record in a file image without fetching the contents. An
    // image that the decoder refuses gives an empty list and leaves kind as it was.
    static QList<Record> records(const QByteArray& image, int* kind = nullptr)
    {
        QList<Record> out;
        CVdtDataDecoder_qarn3 dec;
        if (!dec.Start(uint16_t(0), image.constData(), static_cast<unsigned long>(image.size()), 0, nullptr))
            return out;
        if (kind)
            *kind = dec.Type();
        unsigned short type = 0;
        short index = 0;
        unsigned long size = 0;
        // A record counts if the call succeeds or reports a size, so empty records are listed with
        // size 0. Size goes back to 0 each round; otherwise a last call that fails without
        // touching it would repeat the previous record for ever.
        while (dec.GetData(&type, &index, &size) || size)
            out.append({index, int(size)}), size = 0;
        return out;
    }
    // i is a position in lists; the callers pass the last one, which is the list opened most
    // recently.
    QList<int> rowNumbers(int i) const
    {
        QList<int> n;
        for (int r = 0; r < lists[i]->rowCount(); ++r)
            n << lists[i]->row(r)->entryNumber();
        return n;
    }

    QTemporaryDir dir;
    std::unique_ptr<CLabelDisplay_qarn3> labelWidget;
    std::vector<std::unique_ptr<CListWidge_qarn3>> lists;
    std::vector<std::unique_ptr<CLibTemplateFile>> files;
};

TEST_F(LibraryFile, FileRowsAreTheUserEntries)
{
    struct Case {
        int library, first, last;
    } cases[] = {{kSceneLibrary, 1, 300}, {kDynamicsLibrary, 42, 199}, {kInputEQLibrary, 41, 199},
                 {kGEQLibrary, 1, 199},   {kEffectLibrary, 58, 199},   {kInputPatchLibrary, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        open(c.library);
        const QList<int> numbers = rowNumbers(int(lists.size()) - 1);
        // Both ends count: 42 to 199 gives 158 rows. The input patch case runs from 1 to 0 and so
        // expects none.
        ASSERT_EQ(numbers.size(), qMax(0, c.last - c.first + 1));
        if (!numbers.isEmpty()) {
            EXPECT_EQ(numbers.first(), c.first);
            EXPECT_EQ(numbers.last(), c.last);
        }
        EXPECT_FALSE(lists.back()->recallAllowed);
    }
    EXPECT_EQ(labelWidget->text(), QStringLiteral("NO FILE"));
}

TEST_F(LibraryFile, KindBytes)
{
    // Indexed by library number. Libraries 1, 2 and 10 expect 255; library 0 expects 0x10, the
    // kind that the scene test reads back from a saved file.
    const int kinds[] = {0x10, 255, 255, 0x35, 0x3D, 0x31, 0x3C, 0x3E, 0x36, 0x34, 255};
    for (int library = 0; library <= 10; ++library)
        EXPECT_EQ(NSLibraryFile::kindByte(library), kinds[library]) << library;
}

TEST_F(LibraryFile, OnlySceneFiveSetWritesThreeHundredRecordsAndComesBack)
{
    CLibTemplateFile& f = open(kSceneLibrary);
    const QByteArray block = storedBlock(kSceneLibrary, 5);
    ASSERT_FALSE(block.isEmpty());
    entry(kSceneLibrary, 5, true)->setProperty("lib_buffer", block);
    entry(kSceneLibrary, 5, true)->setProperty("lib_title", QStringLiteral("Overture"));
    // The dialog's answer is set in advance: the file has no path yet, so the save has to ask for
    // a name.
    dialogs.saveFileName = path("show.QAR");
    f.saveLibraryFile();
    EXPECT_TRUE(dialogs.informed.isEmpty()) << dialogs.informed.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(labelWidget->text(), QStringLiteral("show.QAR"));
    int kind = 0;
    const QList<Record> recs = records(fileBytes(dialogs.saveFileName), &kind);
    EXPECT_EQ(kind, 0x10);
    ASSERT_EQ(recs.size(), 300);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(recs[i].index, i + 1);
        // Empty slots are written too, as records of size 0, so slot and record stay in step: only
        // i = 4, scene 5, has data.
        EXPECT_EQ(recs[i].size > 0, i + 1 == 5) << i + 1;
    }
    // The path is remembered in the model, not in the file object, so the second open() at the end
    // can find it.
    EXPECT_EQ(model->MAPI_xtnd(nullptr)->MAPI_textSetting(kSceneLibrary, nullptr), dialogs.saveFileName);
    // Closing empties the file side, and the list keeps one row per slot;
    // opening brings the entry back.
    const QList<int> rows = rowNumbers(int(lists.size()) - 1);
    EXPECT_TRUE(f.closeLibraryFile(true));
    EXPECT_EQ(rowNumbers(int(lists.size()) - 1), rows);
    EXPECT_EQ(labelWidget->text(), QStringLiteral("NO FILE"));
    EXPECT_FALSE(entry(kSceneLibrary, 5, true)->property("lib_valid").toBool());
    dialogs.openFileName = dialogs.saveFileName;
    f.openLibraryFile();
    EXPECT_TRUE(dialogs.informed.isEmpty());
    EXPECT_TRUE(entry(kSceneLibrary, 5, true)->property("lib_valid").toBool());
    // Trimmed, so that padding around the title read back does not matter.
    EXPECT_EQ(entry(kSceneLibrary, 5, true)->property("lib_title").toString().trimmed(), QStringLiteral("Overture"));
    EXPECT_FALSE(entry(kSceneLibrary, 6, true)->property("lib_valid").toBool());
    // Reading a file in must not count as a modification.
    EXPECT_FALSE(f.DSL_documentDirty());
    // A window opened again finds the path.
    open(kSceneLibrary);
    EXPECT_EQ(files.back()->path(), dialogs.saveFileName);
    EXPECT_EQ(labelWidget->text(), QStringLiteral("show.QAR"));
}

TEST_F(LibraryFile, DynamicsFilesHoldTheUserEntriesOnly)
{
    CLibTemplateFile& f = open(kDynamicsLibrary);
    entry(kDynamicsLibrary, 42, true)->setProperty("lib_buffer", storedBlock(kDynamicsLibrary, 42));
    dialogs.saveFileName = path("dyn.QAR");
    f.saveLibraryFile();
    const QList<Record> recs = records(fileBytes(dialogs.saveFileName));
    // 199 - 42 + 1 = 158: entries below 42 get no record at all, not even an empty one.
    ASSERT_EQ(recs.size(), 158);
    EXPECT_EQ(recs.first().index, 42);
    EXPECT_EQ(recs.last().index, 199);
}

TEST_F(LibraryFile, RefusedFilesChangeNothing)
{
    // A scene file, a newer container, a damaged file and one cut short, each
    // opened in a dynamics window that holds an entry.
    CLibTemplateFile& scenes = open(kSceneLibrary);
    entry(kSceneLibrary, 3, true)->setProperty("lib_buffer", storedBlock(kSceneLibrary, 3));
    dialogs.saveFileName = path("scenes.QAR");
    scenes.saveLibraryFile();
    CLibTemplateFile& dyn = open(kDynamicsLibrary);
    // Kept as the reference: after each refused file, entry 50 must still equal these bytes.
    const QByteArray held = storedBlock(kDynamicsLibrary, 50);
    entry(kDynamicsLibrary, 50, true)->setProperty("lib_buffer", held);
    dialogs.saveFileName = path("dyn.QAR");
    dyn.saveLibraryFile();
    const QByteArray good = fileBytes(dialogs.saveFileName);
    QByteArray newer = good;
    // Only bytes 8 and 9 differ from the good file, so the version message must come from them.
    newer[8] = char(0x03);
    newer[9] = char(0x01);
    QByteArray damaged = good;
    // XOR with a value other than 0 always changes the byte, and the length stays the same, so the
    // size cannot give the damage away.
    damaged[int(damaged.size()) / 2] = char(damaged[int(damaged.size()) / 2] ^ 0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"scenes.QAR", fileBytes(path("scenes.QAR")), "Different Kinds of Data!"},
        {"newer.QAR", newer, "Version error."},
        {"damaged.QAR", damaged, "Different Kinds of Data!"},
        {"short.QAR", good.left(int(good.size()) - 7), "Different Kinds of Data!"},
        {"header.QAR", good.left(12), "Different Kinds of Data!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // scenes.QAR is already on disk, saved above; the others are written here from their
        // bytes.
        if (QString::fromLatin1(c.name) != QLatin1String("scenes.QAR"))
            writeFile(path(c.name), c.bytes);
        // Cleared each round, because exactly one message per file is expected.
        dialogs.informed.clear();
        dialogs.openFileName = path(c.name);
        dyn.openLibraryFile();
        ASSERT_EQ(dialogs.informed.size(), 1);
        EXPECT_EQ(dialogs.informed.first(), QString::fromLatin1(c.message));
        EXPECT_EQ(entry(kDynamicsLibrary, 50, true)->property("lib_buffer").toByteArray(), held);
        // The path stays with the file saved before; the refused name does not replace it.
        EXPECT_EQ(dyn.path(), path("dyn.QAR"));
    }
}

TEST_F(LibraryFile, AnEmptyFileEmptiesTheListQuietly)
{
    CLibTemplateFile& f = open(kInputEQLibrary);
    entry(kInputEQLibrary, 60, true)->setProperty("lib_buffer", storedBlock(kInputEQLibrary, 60));
    // Zero bytes are taken as a file without entries, unlike the 12 bytes of header.QAR, which are
    // refused.
    writeFile(path("empty.QAR"), QByteArray());
    dialogs.openFileName = path("empty.QAR");
    // Entry 60 was just written, so the flag is cleared to open from an unmodified state.
    f.DSL_setDocumentDirty(false);
    f.openLibraryFile();
    EXPECT_TRUE(dialogs.informed.isEmpty());
    EXPECT_FALSE(f.hasFileData());
}

TEST_F(LibraryFile, SavingNothingIsRefused)
{
    CLibTemplateFile& f = open(kGEQLibrary);
    dialogs.saveFileName = path("none.QAR");
    // A file name is ready, so the missing file afterwards shows that the save stopped for want of
    // data, not of a name.
    f.saveLibraryFileAs();
    ASSERT_EQ(dialogs.informed.size(), 1);
    EXPECT_EQ(dialogs.informed.first(), QStringLiteral("There is currently no data to save"));
    EXPECT_FALSE(QFile::exists(dialogs.saveFileName));
}

TEST_F(LibraryFile, ModifiedFlagLivesInTheModelAndTheCloseCheckAsks)
{
    CLibTemplateFile& f = open(kEffectLibrary);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    // Row 0 of the effect list is entry 58, the first that its file side holds.
    CListWidgeItem_qarn3* row = lists.back()->row(0);
    row->writeLibBuffer(storedBlock(kEffectLibrary, 58));
    // The write through the row has marked the document modified; the model keeps that flag as the
    // library's int setting, 1 for modified.
    EXPECT_TRUE(f.DSL_documentDirty());
    EXPECT_EQ(x->MAPI_intSetting(kEffectLibrary, nullptr), 1);
    // While the editor is not closing its windows, closing asks nothing.
    EXPECT_TRUE(f.closeLibraryFile(false));
    EXPECT_TRUE(dialogs.asked.isEmpty());
    // While it is, the user may keep the window open.
    model->MAPI_setIgnoreIntermediateChanges(true);
    dialogs.standardAnswer = QMessageBox::Cancel;
    EXPECT_FALSE(f.closeLibraryFile(true));
    EXPECT_EQ(dialogs.asked.size(), 1);
    // Entry 58 also survived the earlier close with false, so a true result alone does not mean
    // that the data is gone.
    EXPECT_TRUE(f.hasFileData()) << "nothing was emptied";
    // No closes without saving: the data goes and the flag drops to 0.
    dialogs.standardAnswer = QMessageBox::No;
    EXPECT_TRUE(f.closeLibraryFile(true));
    EXPECT_FALSE(f.hasFileData());
    model->MAPI_setIgnoreIntermediateChanges(false);
    EXPECT_EQ(x->MAPI_intSetting(kEffectLibrary, nullptr), 0);
    EXPECT_EQ(f.DSL_documentKind(), QStringLiteral("Effect Library"));
}

} // namespace
