// The patch list over the real model: the CSV files to the byte, the import
// table (rows applied, skipped, a pass ended, files refused whole, what
// follows the last row skipped and named), an export imported back into a
// clear model, the export's overwrite flow, the rows of the 32-channel
// console, and an import that reaches the console whole (or not at all when
// the file is damaged).

#include <algorithm>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "addons/common/ac_patch_elements.h"
#include "addons/patchlist/pl_csv.h"
#include "addons/patchlist/pl_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace NSPatchCommon;
using namespace NSPatchList;

namespace {

// Element numbers in the model. The tests address a value by element, parameter and channel, in
// that order.
constexpr short kPatch = 138, kInsertReturn = 139;
constexpr short kOmniOut = 149, kSlotOut = 150, kRackIn = 151, kD2trOut = 152;
// Positions in kCsvFiles, which buildListFile takes as well. The entries before kInPatch are the
// name lists, which this add-on writes as a header line alone.
constexpr int kInPatch = 3, kOutPatch = 4;

// The overwrite answers a test gives, in turn.
class ScriptedPatchList : public PatchListIEditorExtensions {
public:
    using PatchListIEditorExtensions::PatchListIEditorExtensions;
    // Records the file asked about, then takes the next answer from the front of the script. A
    // script that has run out answers Cancel, so an unexpected question ends the export and shows
    // up in asked.
    int askOverwrite(const QString&, int index) override
    {
        asked << index;
        return answers.isEmpty() ? export_confirm::Cancel : answers.takeFirst();
    }
    // Consumed from the front, so each case has to load it afresh.
    QList<int> answers;
    // File indices in the order of the questions, left to the test to clear between cases.
    QList<int> asked;
};

// A file that cannot be opened reads as empty, so a caller cannot tell a missing file from an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fatal assertion leaves only this helper, and the calling test goes on. The file is closed on
// return, so an import that follows finds all the bytes on disk.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Starts each test with the input patch and insert returns of all 56 channels at 0, and gives it a
// temporary folder of its own that is removed with the fixture.
class PatchListTest : public AddOnWindowFixture<PatchListIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        // Source 0 is written as NONE, so any row a test leaves alone has a known text and the
        // byte comparisons hold.
        for (short ch = 0; ch < 56; ++ch) {
            set(kPatch, 0, ch, 0);
            set(kInsertReturn, 0, ch, 0);
        }
    }
    // The "INPATCH.CSV" of the model as it stands.
    QByteArray inPatch()
    {
        QByteArray bytes;
        // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(buildListFile(kInPatch, *model, &bytes, nullptr));
        return bytes;
    }
    QTemporaryDir dir;
};

TEST_F(PatchListTest, ExportToTheByte)
{
    set(kPatch, 0, 0, 1);
    set(kPatch, 0, 9, 57);
    set(kPatch, 0, 48, 120); // RACK8R(B) of this console
    set(kInsertReturn, 0, 55, 158 - 38);
    // Channel 9 becomes row CH10 and channel 48 row ST1L, the first stereo input. Slot sources run
    // 16 to a slot from 57, so 57 is S1 1 and 120 is 57 + 3 * 16 + 15, S416.
    const QByteArray bytes = inPatch();
    EXPECT_TRUE(bytes.startsWith("IN PATCH,SOURCE\r\nCH 1,AD 1\r\nCH 2,NONE\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCH10,S1 1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nST1L,S416\r\n")) << "sources 105-120 keep the tokens every editor writes";
    EXPECT_TRUE(bytes.contains("\r\nIC 1,NONE\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nIS4R,S416\r\n"));
    // The header is 15 characters and CR LF. Each of the 112 rows (56 inputs, then 56 insert
    // returns) is a four-character port, a comma, a four-character source and CR LF, 11 bytes,
    // which makes 1249 in all.
    EXPECT_EQ(bytes.size(), 17 + 2 * 56 * 11);

    // Every output port with its source.
    set(kOmniOut, 0, 0, 1);
    set(kSlotOut, 15, 2, 182);
    set(kRackIn, 1, 7, 27);
    set(kD2trOut, 0, 1, 79);
    // For a slot output the channel is the slot and the parameter the output within it, so
    // parameter 15 of channel 2 is S316. For a rack the parameter picks input A or B, so parameter
    // 1 of channel 7 is RK8B.
    QByteArray out;
    ASSERT_TRUE(buildListFile(kOutPatch, *model, &out, nullptr));
    EXPECT_TRUE(out.startsWith("OUT PATCH,SOURCE\r\nOM 1,MX 1\r\nOM 2,"));
    EXPECT_TRUE(out.contains("\r\nOM32,"));
    EXPECT_TRUE(out.contains("\r\nS1 1,"));
    EXPECT_TRUE(out.contains("\r\nS316,CCUR\r\nRK1A,"));
    EXPECT_TRUE(out.contains("\r\nRK8B,MONO\r\n"));
    EXPECT_TRUE(out.endsWith("\r\n2DOL,NONE\r\n2DOR,IC 1\r\n"));
    // 98 rows of 11 bytes after an 18-byte header: 32 omni outputs, three slots of 16, eight racks
    // of two and the two sides of the 2-track output. That is 1096 bytes.
    EXPECT_EQ(out.size(), 18 + (32 + 3 * 16 + 8 * 2 + 2) * 11);

    openWindow(1);
    window->exportFolder(dir.path());
    const char* headers[] = {"IN,NAME", "ST,NAME", "FX,NAME"};
    // The window has to write the very bytes buildListFile returned.
    for (int i = 0; i < kCsvFileCount; ++i) {
        const QByteArray written = readFile(dir.filePath(QLatin1String(kCsvFiles[i].name)));
        if (i < kInPatch)
            EXPECT_EQ(written, QByteArray(headers[i]) + "\r\n") << kCsvFiles[i].name;
        else
            EXPECT_EQ(written, i == kInPatch ? bytes : out) << kCsvFiles[i].name;
    }
}

// Every patch of a model, exported as the five files and imported back into
// a clear model, is the patch it was.
TEST_F(PatchListTest, AnExportImportedIntoAClearModelGivesThePatchBack)
{
    const short elements[] = {kPatch, kInsertReturn, kOmniOut, kSlotOut, kRackIn, kD2trOut};
    // Visits every place of the patch in a fixed order, so the fill, the clearing and the
    // comparison cover the same ones.
    auto each = [&](auto&& f) {
        for (short e : elements) {
            const int parameters = e == kSlotOut ? 16 : e == kRackIn ? 2 : 1;
            for (short c = 0; c < model->MAPI_channelCount(e, nullptr); ++c)
                for (short p = 0; p < parameters; ++p)
                    f(e, p, c);
        }
    };
    // A source on every place, each within what the place allows.
    int n = 0;
    // Keyed by element, parameter and channel, as the places are visited.
    QMap<std::tuple<short, short, short>, int> patched;
    each([&](short e, short p, short c) {
        const int largest = model->MAPI_getMaximum(e, p, c, nullptr);
        // Steps of 37, wrapped at the place's own maximum, spread the sources without leaving the
        // range. Where the largest is 120, the count 4 gives 148 % 121 = 27.
        int v = (n++ * 37) % (largest + 1);
        if (e == kRackIn && v >= 28 && v <= 78)
            v -= 27; // a rack takes no direct outputs
        set(e, p, c, v);
        // The value is read back from the model, so the later comparison is with what the model
        // held when it was exported.
        patched[{e, p, c}] = get(e, p, c);
    });
    // Guards the test itself: with nearly everything at 0, an import that did nothing would pass
    // as well.
    ASSERT_GT(std::count_if(patched.begin(), patched.end(), [](int v) { return v != 0; }), 150);
    openWindow(1);
    window->exportFolder(dir.path());
    // Without this the old patch would still be in the model and the comparison would prove
    // nothing about the import.
    each([&](short e, short p, short c) { set(e, p, c, 0); });
    window->importFolder(dir.path());
    // No message may appear, so every row written by the export has to be accepted again by the
    // import.
    EXPECT_TRUE(dialogs.informed.isEmpty()) << dialogs.informed.value(0).toStdString();
    each([&](short e, short p, short c) {
        EXPECT_EQ(get(e, p, c), (patched[{e, p, c}])) << "element " << e << " parameter " << p << " channel " << c;
    });
}

// Every good row is applied; a value that names nothing allowed leaves its
// parameter as it is; a value field of 32 characters or more ends the pass
// with the rows before it applied; a file whose header, rows or line ends
// are wrong, or that is not text at all, is refused whole.
TEST_F(PatchListTest, ImportAppliesEveryGoodRow)
{
    set(kPatch, 0, 0, 1);
    set(kPatch, 0, 4, 5);
    const QByteArray valid = inPatch(); // "CH 1,AD 1" and "CH 5,AD 5"
    // Works on a copy, so the cases stay independent. The text replaced must occur in the valid
    // file, otherwise the case would silently test that file unchanged.
    auto withRow = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = valid;
        b.replace(from, to);
        return b;
    };
    QByteArray crOnly = valid;
    crOnly.replace("\r\n", "\r");
    QByteArray lfOnly = valid;
    lfOnly.replace("\r\n", "\n");
    // Two rows trade places with their text intact, so only the check of the port order can refuse
    // the file.
    QByteArray swapped = valid;
    swapped.replace("CH 2,NONE\r\nCH 3,NONE", "CH 3,NONE\r\nCH 2,NONE");
    // A fixed sequence, the same on each run. As 151 is odd, any 256 bytes in a row hold every
    // byte value once, NUL, CR and LF included.
    QByteArray junk;
    for (int i = 0; i < 600; ++i)
        junk += char((i * 151 + 7) % 256);
    const struct {
        const char* name;
        QByteArray data;
        // The two channels lie on either side of row CH 3, which several cases spoil. 1 and 5 mean
        // both were applied, 1 and 0 that the pass ended between them, 0 and 5 that only the first
        // row was skipped, and 0 and 0 that the file was refused.
        int ch0, ch4; // channels 0 and 4 afterwards (from 0 and 0)
        // A part of the expected text, so a case may give only the piece that matters.
        const char* report; // empty: imported whole
    } cases[] = {
        {"as written", valid, 1, 5, ""},
        {"a long value on its first four", withRow("CH 1,AD 1", "CH 1,AD 1 extra text"), 1, 5, ""},
        {"CR alone", crOnly, 1, 5, ""},
        {"any byte for the header's CR", "IN PATCH,SOURCEx" + valid.mid(16), 1, 5, ""},
        {"a short value", withRow("CH 1,AD 1", "CH 1,AD"), 0, 5, "INPATCH.CSV: the rows on lines 2 were skipped"},
        {"lower case", withRow("CH 1,AD 1", "CH 1,ad 1"), 0, 5, "lines 2 were skipped"},
        {"unknown tokens", withRow("CH 3,NONE", "CH 3,XXXX").replace("CH 9,NONE", "CH 9,"), 1, 5,
         "lines 4, 10 were skipped"},
        {"beyond the range", withRow("CH 1,AD 1", "CH 1,GEQ1"), 0, 5, "lines 2 were skipped"},
        {"32 characters", withRow("CH 3,NONE", "CH 3," + QByteArray(32, 'A')), 1, 0,
         "INPATCH.CSV: the import ended at line 4"},
        {"31 characters", withRow("CH 3,NONE", "CH 3,NONE" + QByteArray(27, 'A')), 1, 5, ""},
        {"LF alone", lfOnly, 0, 0, "INPATCH.CSV, line 2"},
        {"rows in another order", swapped, 0, 0, "INPATCH.CSV, line 3"},
        {"missing comma", withRow("CH 7,NONE", "CH 7;NONE"), 0, 0, "INPATCH.CSV, line 8"},
        {"rows missing", valid.left(valid.size() - 11), 0, 0, "INPATCH.CSV, line 113"},
        {"wrong header", "IN PATCH;SOURCE" + valid.mid(15), 0, 0, "INPATCH.CSV, line 1"},
        {"shorter than its header", "IN PATCH", 0, 0, "INPATCH.CSV, line 1"},
        {"binary junk", junk, 0, 0, "INPATCH.CSV, line 1"},
        // After the last row (line 113) only line ends may follow: the rows
        // are applied, and what follows is skipped and named.
        {"line ends after the last row", valid + "\r\n\r\n\n", 1, 5, ""},
        {"an extra row", valid + "CH 1,AD 9\r\n", 1, 5,
         "INPATCH.CSV: the lines from 114 on were skipped: the file's list ends at line 113."},
        {"binary junk after the last row", valid + junk, 1, 5, "INPATCH.CSV: the lines from 114 on were skipped"},
        {"junk beyond the longest list", valid + QByteArray(3000, '\n') + "\x01\x02", 1, 5,
         "INPATCH.CSV: the lines from 114 on were skipped"},
        {"junk after a row that ended the pass", withRow("CH 3,NONE", "CH 3," + QByteArray(32, 'A')) + junk, 1, 0,
         "INPATCH.CSV: the import ended at line 4"},
    };
    for (const auto& c : cases) {
        // Both channels go back to 0 for each case, or a value from the case before could pass for
        // an imported one.
        SCOPED_TRACE(c.name);
        set(kPatch, 0, 0, 0);
        set(kPatch, 0, 4, 0);
        writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), c.data);
        QString report;
        // True is expected only where the case names no report. The other list files are absent
        // from the folder throughout, so a missing file alone does not make an import fail.
        EXPECT_EQ(importFolder(dir.path(), *model, &report), !*c.report) << report.toStdString();
        EXPECT_EQ(get(kPatch, 0, 0), c.ch0);
        EXPECT_EQ(get(kPatch, 0, 4), c.ch4);
        EXPECT_TRUE(report.contains(QLatin1String(c.report))) << report.toStdString();
        EXPECT_EQ(report.count(QLatin1Char('\n')), 0) << "one line for the file: " << report.toStdString();
    }
    // With none of the files present the result is false, unlike the cases above, where one file
    // was enough.
    QTemporaryDir empty;
    QString report;
    EXPECT_FALSE(importFolder(empty.path(), *model, &report)) << "a folder without the files says so";
}

// The files are imported one by one: a refused file stops none of the
// others, and one message tells what each file lost.
TEST_F(PatchListTest, ARefusedFileStopsNoOtherAndOneMessageTellsAll)
{
    set(kPatch, 0, 0, 1);
    set(kOmniOut, 0, 1, 2);
    // Both files are taken while the two values are set. The values are then cleared, so finding
    // them again later proves that the import brought them back.
    QByteArray in = inPatch(), out;
    ASSERT_TRUE(buildListFile(kOutPatch, *model, &out, nullptr));
    set(kPatch, 0, 0, 0);
    set(kOmniOut, 0, 1, 0);
    writeFile(dir.filePath(QStringLiteral("STNAME.CSV")), "ST;NAME\r\n");
    writeFile(dir.filePath(QStringLiteral("FXNAME.CSV")), QByteArray("FX,NAME\r\nFX1L,\x7f\x80\xff\r\n", 19));
    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), in.replace("CH 2,NONE", "CH 2,zz"));
    out.replace(out.indexOf("\r\nOM 9,") + 7, 4, "MX99");
    writeFile(dir.filePath(QStringLiteral("OUTPATCH.CSV")), out);
    openWindow(1);
    window->importFolder(dir.path());
    EXPECT_EQ(get(kPatch, 0, 0), 1);
    EXPECT_EQ(get(kOmniOut, 0, 1), 2);
    // Four files lost something, yet one message has to carry all of it.
    ASSERT_EQ(dialogs.informed.size(), 1);
    const QString message = dialogs.informed.value(0);
    for (const char* part : {"STNAME.CSV, line 1", "INPATCH.CSV: the rows on lines 3 were skipped",
                             "FXNAME.CSV: the lines from 2 on were skipped: the file's list ends at line 1.",
                             "OUTPATCH.CSV: the rows on lines 10 were skipped"})
        EXPECT_TRUE(message.contains(QLatin1String(part))) << part << "\n" << message.toStdString();
}

TEST_F(PatchListTest, OverwriteFlow)
{
    // Built directly and not through openWindow, so that the scripted askOverwrite is the one
    // called. The model therefore has to be attached by hand.
    auto* list = new ScriptedPatchList(addOn);
    window = list;
    list->Attach(model.get());
    auto names = [&] {
        QStringList n;
        for (const TCsvFile& f : kCsvFiles)
            n << dir.filePath(QLatin1String(f.name));
        return n;
    }();
    // Gives the files from this index on an old content. Those before it do not exist, so the
    // export has no reason to ask about them.
    auto stamp = [&](int from) {
        for (int i = from; i < kCsvFileCount; ++i)
            writeFile(names[i], "old");
    };
    // The answers are 1 yes, 2 yes to all, 3 no, 4 cancel and 0 for a question closed without an
    // answer. In the third case files 0 and 1 are new and written unasked, the question comes at
    // file 2, and cancelling there leaves files 2 to 4 old.
    const struct {
        const char* name;
        int firstExisting;
        QList<int> answers;
        QList<int> asked;
        QList<bool> kept; // old content kept per file
    } cases[] = {
        {"yes to all at the second", 0, {1, 2}, {0, 1}, {false, false, false, false, false}},
        {"no keeps only that file", 0, {1, 3, 1, 1, 1}, {0, 1, 2, 3, 4}, {false, true, false, false, false}},
        {"cancel at the first existing", 2, {4}, {2}, {false, false, true, true, true}},
        {"a closed question cancels", 3, {0}, {3}, {false, false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files exported by the case before would count as existing and raise questions this case
        // does not expect.
        for (const QString& n : names)
            QFile::remove(n);
        stamp(c.firstExisting);
        list->answers = c.answers;
        list->asked.clear();
        list->exportFolder(dir.path());
        EXPECT_EQ(list->asked, c.asked);
        // A file that was never written reads as empty and so counts as not kept.
        for (int i = 0; i < kCsvFileCount; ++i)
            EXPECT_EQ(readFile(names[i]) == "old", c.kept[i]) << kCsvFiles[i].name;
    }
}

TEST_F(PatchListTest, RowsOfTheNarrowConsole)
{
    // Set before the window opens, so that the window finds the 32-channel model from the start.
    model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(0);
    openWindow(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PatchList"));
    // 32 mono inputs and 8 stereo sides. The rows run on without a gap, but the channels do not:
    // row 31 is channel 31, row 32 is channel 48 and row 39 is channel 55.
    ASSERT_EQ(window->inputRows().size(), 40);
    ASSERT_EQ(window->outputRows().size(), 30);
    auto popup = [&](int row) {
        return window->inputRows()[row]->findChild<CPopup_qarn3*>(QStringLiteral("busPopup"));
    };
    EXPECT_TRUE(boundTo(model.get(), popup(31), "kPatchInInput/kPatchIn", 31));
    EXPECT_TRUE(boundTo(model.get(), popup(32), "kPatchInInput/kPatchIn", 48)) << "the first stereo input";
    EXPECT_TRUE(boundTo(model.get(), popup(39), "kPatchInInput/kPatchIn", 55));
    // Two column widths of 143 from x 8 give x 294, back at the top row's y of 11.
    EXPECT_EQ(window->inputRows()[32]->pos(), QPoint(8 + 2 * 143, 11)) << "the stereo inputs start a column";
    // Rows are 15 pixels apart with 2 more after the first four, so row 4 is at y 11 + 60 + 2 =
    // 73.
    EXPECT_EQ(window->inputRows()[4]->pos(), QPoint(8, 11 + 4 * 15 + 2));
    // The step between these two output rows is 30 pixels, twice the 15 of the input rows.
    EXPECT_EQ(window->outputRows()[27]->pos().y() - window->outputRows()[26]->pos().y(), 13 + 17);
    auto* monitor = window->outputRows()[28]->findChild<CNameEditor_qarn3*>(QStringLiteral("chNameOut"));
    EXPECT_TRUE(monitor->isReadOnly());
    auto* caption = window->outputRows()[28]->findChild<CLabelDisplay_qarn3*>(QStringLiteral("chDisplayOut"));
    EXPECT_EQ(caption->text(), QStringLiteral("MONITOR R"));
    EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(PatchListTest, AnImportReachesTheConsoleAndADamagedOneChangesNothing)
{
    goOnline();
    openWindow(1);
    model->MAPI_task(nullptr)->setPaused(false);
    const int channels = model->MAPI_channelCount(kPatch, nullptr);
    ASSERT_EQ(channels, 56);
    // Channel c from source (c % 120) + 1.
    QByteArray bytes;
    // The model serves to make the file to import. With 56 channels the patch gets sources 1 to
    // 56, and the insert returns get 57 to 104 and start again at 57 from channel 48, so some
    // sources are used twice.
    for (int c = 0; c < channels; ++c)
        set(kPatch, 0, short(c), c % 120 + 1);
    for (int c = 0; c < channels; ++c)
        set(kInsertReturn, 0, short(c), 57 + c % 48);
    ASSERT_TRUE(buildListFile(kInPatch, *model, &bytes, nullptr));
    // The model must differ from the file, or the import would have no change to send.
    for (int c = 0; c < channels; ++c) {
        set(kPatch, 0, short(c), 0);
        set(kInsertReturn, 0, short(c), 0);
    }
    QByteArray damaged = bytes;
    damaged.replace("IC10,", "IC10;");
    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), damaged);
    // Drops what the setup above has sent, so that only changes caused by the import are looked
    // at.
    sim.clearReceived();
    window->importFolder(dir.path());
    // There is no condition to wait for when nothing should arrive. Pumping on both sides of the
    // event loop gives a queued change the chance to reach the simulator before the check.
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    for (const ConsoleSimulator::Change& change : sim.changesReceived())
        EXPECT_TRUE(change.element != kPatch && change.element != kInsertReturn) << "a damaged file changes nothing";
    EXPECT_EQ(dialogs.informed.size(), 1);
    EXPECT_TRUE(dialogs.informed.value(0).contains(QStringLiteral("line 67")));
    // The model too must be untouched, not just the console.
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(get(kPatch, 0, short(c)), 0);

    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), bytes);
    window->importFolder(dir.path());
    // The values are read from the simulated console and not from the model, so this passes only
    // when each change has crossed the link.
    EXPECT_TRUE(link->pumpUntil([&] {
        for (int c = 0; c < channels; ++c)
            if (sim.value(kPatch, 0, c) != c % 120 + 1 || sim.value(kInsertReturn, 0, c) != 57 + c % 48)
                return false;
        return true;
    })) << "every channel patched on the console";
}
