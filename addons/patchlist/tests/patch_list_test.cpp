// The patch list over the real model: the CSV files to the byte, the import
// accept/reject table, the export's overwrite flow, the rows of the
// 32-channel console, and an import that reaches the console whole (or not
// at all when the file is damaged).

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "addons/common/ac_patch_elements.h"
#include "addons/patchlist/pl_csv.h"
#include "addons/patchlist/pl_window.h"
#include "addons/shared/tests/addon_window_fixture.h"
#include "addons/shared/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace NSPatchCommon;
using namespace NSPatchList;

namespace {

constexpr short kPatch = 138, kInsertReturn = 139;
constexpr int kInPatch = 3;

// The overwrite answers a test gives, in turn.
class ScriptedPatchList : public PatchListIEditorExtensions {
public:
    using PatchListIEditorExtensions::PatchListIEditorExtensions;
    int askOverwrite(const QString&, int index) override
    {
        asked << index;
        return answers.isEmpty() ? export_confirm::Cancel : answers.takeFirst();
    }
    QList<int> answers;
    QList<int> asked;
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class PatchListTest : public AddOnWindowFixture<PatchListIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        for (short ch = 0; ch < 56; ++ch) {
            set(kPatch, 0, ch, 0);
            set(kInsertReturn, 0, ch, 0);
        }
    }
    // The "INPATCH.CSV" of the model as it stands.
    QByteArray inPatch()
    {
        QByteArray bytes;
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
    const QByteArray bytes = inPatch();
    EXPECT_TRUE(bytes.startsWith("IN PATCH,SOURCE\r\nCH 1,AD 1\r\nCH 2,NONE\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nCH10,S1 1\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nST1L,S416\r\n")) << "sources 105-120 keep the tokens every editor writes";
    EXPECT_TRUE(bytes.contains("\r\nIC 1,NONE\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nIS4R,S416\r\n"));
    EXPECT_EQ(bytes.size(), 17 + 2 * 56 * 11);

    openWindow(1);
    window->exportFolder(dir.path());
    const char* headers[] = {"IN,NAME", "ST,NAME", "FX,NAME", nullptr, "OUT PATCH,SOURCE"};
    for (int i = 0; i < kCsvFileCount; ++i) {
        const QByteArray written = readFile(dir.filePath(QLatin1String(kCsvFiles[i].name)));
        if (headers[i])
            EXPECT_EQ(written, QByteArray(headers[i]) + "\r\n") << kCsvFiles[i].name;
        else
            EXPECT_EQ(written, bytes);
    }
}

TEST_F(PatchListTest, ImportAcceptsOnlyAWholeValidFile)
{
    const QByteArray valid = inPatch();
    auto withRow = [&](const QByteArray& from, const QByteArray& to) {
        QByteArray b = valid;
        b.replace(from, to);
        return b;
    };
    QByteArray crOnly = valid;
    crOnly.replace("\r\n", "\r");
    QByteArray lfOnly = valid;
    lfOnly.replace("\r\n", "\n");
    QByteArray swapped = valid;
    swapped.replace("CH 1,NONE\r\nCH 2,NONE", "CH 2,NONE\r\nCH 1,NONE");
    const struct {
        const char* name;
        QByteArray data;
        bool accepted;
        int ch0; // channel 0 afterwards (from 0)
        const char* line; // where the refusal points
    } cases[] = {
        {"as written", withRow("CH 1,NONE", "CH 1,AD 1"), true, 1, nullptr},
        {"a long value on its first four", withRow("CH 1,NONE", "CH 1,AD 1 extra text"), true, 1, nullptr},
        {"a short value padded", withRow("CH 1,NONE", "CH 1,AD"), false, 0, "line 2"},
        {"CR alone", crOnly, true, 0, nullptr},
        {"any byte for the header's CR", "IN PATCH,SOURCEx" + valid.mid(16), true, 0, nullptr},
        {"lower case", withRow("CH 1,NONE", "CH 1,ad 1"), false, 0, "line 2"},
        {"unknown token", withRow("CH 3,NONE", "CH 3,XXXX"), false, 0, "line 4"},
        {"beyond the range", withRow("CH 1,NONE", "CH 1,GEQ1"), false, 0, "line 2"},
        {"32 characters", withRow("CH 1,NONE", "CH 1," + QByteArray(32, 'A')), false, 0, "line 2"},
        {"LF alone", lfOnly, false, 0, "line 2"},
        {"rows in another order", swapped, false, 0, "line 2"},
        {"missing comma", withRow("CH 5,NONE", "CH 5;NONE"), false, 0, "line 6"},
        {"rows missing", valid.left(valid.size() - 11), false, 0, "line 113"},
        {"wrong header", "IN PATCH;SOURCE" + valid.mid(15), false, 0, "line 1"},
        {"shorter than its header", "IN PATCH", false, 0, "line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(kPatch, 0, 0, 0);
        // A damaged row later in the file must not let the first rows through.
        QByteArray data = c.data;
        if (!c.accepted)
            data.replace("CH 1,NONE", "CH 1,AD 1");
        writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), data);
        QString error;
        EXPECT_EQ(importFolder(dir.path(), *model, &error), c.accepted) << error.toStdString();
        EXPECT_EQ(get(kPatch, 0, 0), c.ch0);
        if (c.line)
            EXPECT_TRUE(error.contains(QLatin1String(c.line))) << error.toStdString();
    }
    // A bad name file refuses the import of a good patch file.
    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), withRow("CH 1,NONE", "CH 1,AD 1"));
    writeFile(dir.filePath(QStringLiteral("STNAME.CSV")), "ST;NAME\r\n");
    QString error;
    EXPECT_FALSE(importFolder(dir.path(), *model, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("STNAME.CSV, line 1"))) << error.toStdString();
    EXPECT_EQ(get(kPatch, 0, 0), 0);
    QTemporaryDir empty;
    EXPECT_FALSE(importFolder(empty.path(), *model, &error)) << "a folder without the files says so";
}

TEST_F(PatchListTest, OverwriteFlow)
{
    auto* list = new ScriptedPatchList(addOn);
    window = list;
    list->Attach(model.get());
    auto names = [&] {
        QStringList n;
        for (const TCsvFile& f : kCsvFiles)
            n << dir.filePath(QLatin1String(f.name));
        return n;
    }();
    auto stamp = [&](int from) {
        for (int i = from; i < kCsvFileCount; ++i)
            writeFile(names[i], "old");
    };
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
        for (const QString& n : names)
            QFile::remove(n);
        stamp(c.firstExisting);
        list->answers = c.answers;
        list->asked.clear();
        list->exportFolder(dir.path());
        EXPECT_EQ(list->asked, c.asked);
        for (int i = 0; i < kCsvFileCount; ++i)
            EXPECT_EQ(readFile(names[i]) == "old", c.kept[i]) << kCsvFiles[i].name;
    }
}

TEST_F(PatchListTest, RowsOfTheNarrowConsole)
{
    model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(0);
    openWindow(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("PatchList"));
    ASSERT_EQ(window->inputRows().size(), 40);
    ASSERT_EQ(window->outputRows().size(), 30);
    auto popup = [&](int row) {
        return window->inputRows()[row]->findChild<CPopup_qarn3*>(QStringLiteral("busPopup"));
    };
    EXPECT_TRUE(boundTo(model.get(), popup(31), "kPatchInInput/kPatchIn", 31));
    EXPECT_TRUE(boundTo(model.get(), popup(32), "kPatchInInput/kPatchIn", 48)) << "the first stereo input";
    EXPECT_TRUE(boundTo(model.get(), popup(39), "kPatchInInput/kPatchIn", 55));
    EXPECT_EQ(window->inputRows()[32]->pos(), QPoint(8 + 2 * 143, 11)) << "the stereo inputs start a column";
    EXPECT_EQ(window->inputRows()[4]->pos(), QPoint(8, 11 + 4 * 15 + 2));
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
    for (int c = 0; c < channels; ++c)
        set(kPatch, 0, short(c), c % 120 + 1);
    for (int c = 0; c < channels; ++c)
        set(kInsertReturn, 0, short(c), 57 + c % 48);
    ASSERT_TRUE(buildListFile(kInPatch, *model, &bytes, nullptr));
    for (int c = 0; c < channels; ++c) {
        set(kPatch, 0, short(c), 0);
        set(kInsertReturn, 0, short(c), 0);
    }
    QByteArray damaged = bytes;
    damaged.replace("IC10,", "IC10;");
    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), damaged);
    sim.clearReceived();
    window->importFolder(dir.path());
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    for (const ConsoleSimulator::Change& change : sim.changesReceived())
        EXPECT_TRUE(change.element != kPatch && change.element != kInsertReturn) << "a damaged file changes nothing";
    EXPECT_EQ(dialogs.informed.size(), 1);
    EXPECT_TRUE(dialogs.informed.value(0).contains(QStringLiteral("line 67")));
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(get(kPatch, 0, short(c)), 0);

    writeFile(dir.filePath(QStringLiteral("INPATCH.CSV")), bytes);
    window->importFolder(dir.path());
    EXPECT_TRUE(link->pumpUntil([&] {
        for (int c = 0; c < channels; ++c)
            if (sim.value(kPatch, 0, c) != c % 120 + 1 || sim.value(kInsertReturn, 0, c) != 57 + c % 48)
                return false;
        return true;
    })) << "every channel patched on the console";
}
