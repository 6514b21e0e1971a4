/*
 * Feeds library commands, built as system exclusive messages, into DispatchLibCommand and compares
 * the calls that reach a recording target with expected text. Command packs the names and numbers
 * into a message; Run dispatches it and returns what Recorder wrote down. The text holds both
 * arguments and order, so one comparison shows which operation ran and what followed it. The
 * fixture holds the command map for the length of each test.
 */
#include "console/memapi/mem_lib_commands.h"
#include "console/memapi/mem_sysex_cmd.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The integer overrides return 0 and carry nothing out, so a call leaves its line in calls as its
// only trace. Where the mask parameter has no name, it is not recorded and a test cannot check it.
class Recorder : public ILibCommandTarget {
public:
    QStringList calls;
    bool windowControls = false;
    void Add(const QString& s) { calls << s; }
    // Libraries 1 and 2 are missing on purpose of the condition; the library types in the tests
    // come out as 0, 5, 7 and 8, which it accepts.
    bool HasLibrary(int library) override { return library == 0 || (library >= 3 && library <= 9); }
    int StoreEntry(int l, int k, int i, int e, unsigned m) override
    {
        Add(QStringLiteral("store %1 %2 %3 %4 %5").arg(l).arg(k).arg(i).arg(e).arg(m));
        return 0;
    }
    int RecallEntry(int l, int k, int i, int e, unsigned m) override
    {
        Add(QStringLiteral("recall %1 %2 %3 %4 %5").arg(l).arg(k).arg(i).arg(e).arg(m));
        return 0;
    }
    int ClearEntry(int l, int e, unsigned) override
    {
        Add(QStringLiteral("clear %1 %2").arg(l).arg(e));
        return 0;
    }
    int ClearEntries(int l, int f, int c, unsigned) override
    {
        Add(QStringLiteral("clears %1 %2 %3").arg(l).arg(f).arg(c));
        return 0;
    }
    int ExecStoreUndo(unsigned) override { return Add(QStringLiteral("storeundo")), 0; }
    int ExecRecallUndo(unsigned) override { return Add(QStringLiteral("recallundo")), 0; }
    int CopyEntries(int e, unsigned) override { return Add(QStringLiteral("copy %1").arg(e)), 0; }
    int PasteEntries(int e, unsigned) override { return Add(QStringLiteral("paste %1").arg(e)), 0; }
    int CutEntries(int e, unsigned) override { return Add(QStringLiteral("cut %1").arg(e)), 0; }
    int InsertEntries(int e, unsigned) override { return Add(QStringLiteral("insert %1").arg(e)), 0; }
    int UndoEdit(unsigned) override { return Add(QStringLiteral("undoedit")), 0; }
    int SetEntryAttributes(int l, int e, int el, int p, int in, int32_t v, unsigned m) override
    {
        Add(QStringLiteral("attr %1 %2 %3 %4 %5 %6 %7").arg(l).arg(e).arg(el).arg(p).arg(in).arg(v).arg(m));
        return 0;
    }
    void MarkForReception(int l, int e) override { Add(QStringLiteral("mark %1 %2").arg(l).arg(e)); }
    void LibAttrChanged(int l, int e, int c) override { Add(QStringLiteral("changed %1 %2 %3").arg(l).arg(e).arg(c)); }
    void Alert(int c) override { Add(QStringLiteral("alert %1").arg(c)); }
    bool WindowControlsOn() override { return windowControls; }
    void WindowControl(const uint8_t*, int) override { Add(QStringLiteral("windowctrl")); }
    void ChannelCommand(const uint8_t*, int) override { Add(QStringLiteral("channel")); }
};

// The message from the sub-id on, as the dispatcher hands it over.
TSysExBytes Command(const char* cmd, const char* type, std::initializer_list<int> numbers, bool value = false,
                    uint32_t v = 0)
{
    TSysExBytes m;
    BuildLibCommandHeader(m, 0, cmd, type, false);
    for (int n : numbers)
        Put14(m, n);
    if (value)
        Put32As5(m, v);
    m.push_back(0xF7);
    return TSysExBytes(m.begin() + 5, m.end());
}

struct LibCommands : ::testing::Test {
    Recorder r;
    void SetUp() override { AcquireCommandMap(); }
    void TearDown() override { ReleaseCommandMap(); }
    QStringList Run(const TSysExBytes& s)
    {
        r.calls.clear();
        // kResultFail is expected even when the command was carried out, so the result does not
        // separate handled from ignored commands; the recorded calls do.
        EXPECT_EQ(DispatchLibCommand(&r, s.data(), int(s.size())), kResultFail);
        return r.calls;
    }
};

TEST_F(LibCommands, StoreRecallAndAttributesAreRepeatedWithoutEcho)
{
    // The number 1282 is 1280 + 2: the 2 arrives as the index of the store call, while the change
    // notice gets 1282 whole. The order is operation, change notice, alert.
    EXPECT_EQ(Run(Command("LibStr__", "DYNA____", {12, 1282, 0, 0})),
              (QStringList {"store 7 1 2 12 2031", "changed 7 12 1282", "alert 1"}));
    EXPECT_EQ(Run(Command("LibRcl__", "SCENE___", {3, 512, 0, 0})),
              (QStringList {"recall 0 0 0 3 2031", "changed 0 3 512", "alert 2"}));
    // The 32-bit value 0xFFFFFFFF reaches the target as the signed -1. Element 325 is passed on,
    // but the change notice ends in 0.
    EXPECT_EQ(Run(Command("LibAtrbt", "SCENE___", {4, 325, 0, 0}, true, 0xFFFFFFFFu)),
              (QStringList {"attr 0 4 325 0 0 -1 2031", "changed 0 4 0", "alert 14"}));
    EXPECT_EQ(Run(Command("LibClr__", "INEQ____", {9, 9, 9})), (QStringList {"clear 5 9", "changed 5 9 0"}));
    // A scene goes through ClearEntries with first entry 9 and count 1, where INEQ____ uses
    // ClearEntry. Neither raises an alert.
    EXPECT_EQ(Run(Command("LibClr__", "SCENE___", {9, 9, 9})), (QStringList {"clears 0 9 1", "changed 0 9 0"}));
}

TEST_F(LibCommands, IgnoredCommands)
{
    EXPECT_TRUE(Run(Command("LibMov__", "SCENE___", {1, 2, 3})).isEmpty());
    EXPECT_TRUE(Run(Command("LibCpy__", "INEQ____", {1, 0, 0})).isEmpty()) << "copy is for scenes only";
    EXPECT_EQ(Run(Command("LibCpy__", "SCENE___", {1, 0, 0})), (QStringList {"copy 1", "changed 0 1 0"}));
    EXPECT_TRUE(Run(Command("LibStr__", "NOSUCHID", {1, 0})).isEmpty());
    EXPECT_TRUE(Run(Command("LibXxxx_", "SCENE___", {1, 0})).isEmpty());
    EXPECT_TRUE(Run(Command("WindCtrl", "SCENE___", {1})).isEmpty()) << "preference 10 off";
    r.windowControls = true;
    EXPECT_EQ(Run(Command("WindCtrl", "SCENE___", {1})), QStringList {"windowctrl"});
    auto cut = Command("LibStr__", "SCENE___", {1, 512});
    // Twelve bytes end inside the two names, which need sixteen, so there is no number to read.
    EXPECT_TRUE(Run(TSysExBytes(cut.begin(), cut.begin() + 12)).isEmpty()) << "truncated";
}

TEST_F(LibCommands, MarksForSelectiveReception)
{
    // The second number does not show in the mark: 0x300 and 0x400 both give 1280 for DYNA____,
    // and SCENE___ gives 512.
    EXPECT_EQ(Run(Command("LibUnRcl", "DYNA____", {0, 0x300})), QStringList {"mark 7 1280"});
    EXPECT_EQ(Run(Command("LibUnRcl", "DYNA____", {0, 0x400})), QStringList {"mark 7 1280"});
    EXPECT_EQ(Run(Command("LibUnRcl", "SCENE___", {0, 0x400})), QStringList {"mark 0 512"});
    EXPECT_EQ(Run(Command("LibUnStr", "GEQ_____", {6})), QStringList {"mark 8 6"});
    // The number 1 becomes 512 + 1 = 513 here, and the mark is made although HasLibrary returns
    // false for -23.
    EXPECT_EQ(Run(Command("ColUnStr", "MIXERSET", {1})), QStringList {"mark -23 513"});
}

} // namespace
