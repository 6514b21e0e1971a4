// Named addresses: parsing, instance codes, marks, several parts, name tables.

#include <QWidget>

#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {

// A bound object that records what the binding gave it.
class Probe : public QObject, public TMemProxy_qarn3 {
public:
    // Only the address text is set here; binding waits for MAPI_connectProxy or
    // MAPI_connectWidgetTree. The parent puts the probe into a QObject tree, which the widget-tree
    // test needs.
    explicit Probe(const QString& address, QObject* parent = nullptr) : QObject(parent) { setNamedAddress(address); }
    // Counts every call whatever its arguments, so an exact count in a test also rules out a
    // second refresh.
    void process(const quint8*, int, quint32) override { ++processed; }
    int processed = 0;
};

} // namespace

TEST_F(MemFixture, ResolvesTheFirstPartAndItsCount)
{
    TMemAddressRecord_qarn3 rec;
    ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QStringLiteral("FEkInputFader/kFader")), 0);
    ASSERT_EQ(rec.count, 1);
    EXPECT_EQ(rec.entries[0].element, 50);
    // The instance code is kept as a signed byte, 0xFE - 256 = -2; it turns into a channel only
    // when a control is connected with an index.
    EXPECT_EQ(rec.entries[0].instance, -2);
    EXPECT_EQ(rec.entries[0].parameter, 0);
    EXPECT_EQ(rec.entries[0].firstIndex, 0);
    EXPECT_EQ(rec.entries[0].count, model->MAPI_channelCount(ElemIdx::kInputFader, nullptr));
    // Unknown keys: element 0, count 48.
    ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QStringLiteral("00kNoSuchElement/kFader")), 0);
    // The call still returned 0, so the return value does not tell a misspelt key from a real
    // address of element 0.
    EXPECT_EQ(rec.entries[0].element, 0);
    EXPECT_EQ(rec.entries[0].count, 48);
    // Too short: no entries.
    model->MAPI_resolveNamedAddress(&rec, QStringLiteral("F"));
    // The record held one entry from the call before, so a zero count also shows that resolving
    // replaces old content.
    EXPECT_EQ(rec.count, 0);
    // The selected channel: the count is the parameter's maximum, F6 becomes FE.
    ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QStringLiteral("F6kBackupKeySelect/kKeySelectSelCh")), 0);
    EXPECT_EQ(rec.entries[0].count, model->MAPI_getMaximum(ElemIdx::kBackupKeySelect, 18, 0, nullptr));
    // F6 kept as it stands would read -10 (0xF6 - 256); -2 shows the code was replaced during
    // resolving.
    EXPECT_EQ(rec.entries[0].instance, -2);
    // An element alone takes its first parameter.
    ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QStringLiteral("FEkInputFader;")), 0);
    // The trailing semicolon ends the part and does not open an empty second one.
    EXPECT_EQ(rec.count, 1);
    EXPECT_EQ(rec.entries[0].element, 50);
    rec.clear();
}

TEST_F(MemFixture, InstanceCodesResolveAgainstTheIndex)
{
    struct Case {
        const char* code;
        int index;
        // Expected bound channel. FE gives the index itself, FD and F8 one and two past it (9
        // gives 10 and 11); FC, FB, FA and F9 fit a base plus the index: 48 + 2, 49 + 2, 56 + 1
        // and 57 + 1. Codes left unresolved show as negative signed bytes, such as F0 as 240 - 256
        // = -16.
        int channel;
    } cases[] = {{"00", 9, 0},
                 {"07", 9, 7},
                 {"FE", 9, 9},
                 {"FD", 9, 10},
                 {"F8", 9, 11},
                 {"FC", 2, 50},
                 {"FB", 2, 51},
                 {"FA", 1, 57},
                 {"F9", 1, 58},
                 {"fe", 4, 4},
                 // The other codes stay as they are (the window resolves them).
                 {"F0", 9, -16},
                 {"F6", 9, -10},
                 {"F7", 9, -9},
                 {"FF", 9, -1}};
    for (const Case& c : cases) {
        Probe p(QString::fromLatin1(c.code) + QStringLiteral("kInputOn/kChannelOn"));
        ASSERT_EQ(model->MAPI_connectProxy(&p, c.index), 0);
        // Holds for the negative channels too: being ready does not imply that the bound channel
        // is a real one.
        EXPECT_TRUE(p.memAPIReady()) << c.code;
        EXPECT_EQ(p.boundElement(), 48) << c.code;
        EXPECT_EQ(p.boundChannel(), c.channel) << c.code;
        // Connecting uses up the address text, so a later connect of the same control cannot parse
        // it again from here.
        EXPECT_EQ(p.namedAddress(), QStringLiteral("VOID"));
    }
    Probe p(QStringLiteral("FEkInputOn/kChannelOn"));
    EXPECT_EQ(model->MAPI_connectProxy(&p, -1), E_FAIL);
    EXPECT_FALSE(p.memAPIReady());
}

TEST_F(MemFixture, PartsWithCountsAndMarks)
{
    // Two parts: the first covers 64 indices, the second 16 from index 64 on.
    TMemAddressRecord_qarn3 rec;
    // The count ahead of the second instance code is hexadecimal: 10 means 16 indices. The first
    // part has no count and takes its element's channel count.
    model->MAPI_resolveNamedAddress(&rec, QStringLiteral("FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn"));
    ASSERT_EQ(rec.count, 2);
    const int inputs = model->MAPI_channelCount(ElemIdx::kInputOn, nullptr);
    EXPECT_EQ(rec.entries[1].firstIndex, inputs);
    EXPECT_EQ(rec.entries[1].count, 16);
    rec.clear();
    {
        Probe p(QStringLiteral("FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn"));
        // Index inputs + 6 lies past the first part, so the second is chosen and its start
        // subtracted: channel 6 of element 75.
        model->MAPI_connectProxy(&p, inputs + 6);
        EXPECT_EQ(p.boundElement(), 75);
        EXPECT_EQ(p.boundChannel(), 6);
        EXPECT_EQ(p.channelBase(), inputs);
    }
    // "@": three parameters per index, only within the part's range.
    {
        // The 00 code pins the channel to 0, so with the mark the index moves the parameter
        // instead.
        Probe p(QStringLiteral("00kInputToMix/@kMix1Level"));
        model->MAPI_connectProxy(&p, 2);
        ASSERT_TRUE(p.memAPIReady());
        EXPECT_EQ(p.boundElement(), 66);
        EXPECT_EQ(p.boundChannel(), 0);
        int e = 0, first = 0;
        TMemAddressRecord_qarn3 r2;
        // The same address without the mark gives the starting parameter, from which the expected
        // value is worked out: index 2 times 3 adds 6.
        model->MAPI_resolveNamedAddress(&r2, QStringLiteral("00kInputToMix/kMix1Level"));
        first = r2.entries[0].parameter;
        e = r2.entries[0].element;
        r2.clear();
        EXPECT_EQ(e, 66);
        EXPECT_EQ(p.boundParameter(), first + 6);
        Probe outside(QStringLiteral("00kInputToMix/@kMix1Level"));
        model->MAPI_connectProxy(&outside, 500);
        EXPECT_FALSE(outside.memAPIReady());
    }
    // "#": every index.
    {
        Probe p(QStringLiteral("00kInputToMix/#kMix1Level"));
        model->MAPI_connectProxy(&p, 500);
        EXPECT_TRUE(p.memAPIReady());
    }
}

TEST_F(MemFixture, BindingRegistersAndRebindingMovesTheObserver)
{
    Probe p(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&p, 3);
    EXPECT_EQ(model->observerCount(MAPI_ObserverKey(ElemIdx::kInputFader, 0, 3)), 1);
    model->MAPI_connectProxy(&p, 4);
    // Rebinding has to drop the old key, or the control would still be alerted for channel 3.
    EXPECT_EQ(model->observerCount(MAPI_ObserverKey(ElemIdx::kInputFader, 0, 3)), 0);
    EXPECT_EQ(model->observerCount(MAPI_ObserverKey(ElemIdx::kInputFader, 0, 4)), 1);
    p.disconnectMemAPI();
    EXPECT_EQ(model->observerCount(MAPI_ObserverKey(ElemIdx::kInputFader, 0, 4)), 0);
}

TEST_F(MemFixture, WidgetTreeBindsChildrenAndRefreshesThem)
{
    QWidget window;
    // The window owns both probes through the parent chain and deletes them when it leaves scope.
    auto* a = new Probe(QStringLiteral("FEkInputFader/kFader"), &window);
    auto* b = new Probe(QStringLiteral("00kInputOn/kChannelOn"), a); // a grandchild
    ASSERT_EQ(model->MAPI_connectWidgetTree(&window, 7), 0);
    EXPECT_EQ(a->boundChannel(), 7);
    EXPECT_EQ(b->boundChannel(), 0);
    // No events were processed in between, so the refresh ran inside the connect call itself.
    EXPECT_EQ(a->processed, 1);
    EXPECT_EQ(b->processed, 1);
    // The refresh must leave no signal block or silent count behind; a blocked object would emit
    // nothing afterwards.
    EXPECT_FALSE(a->signalsBlocked());
    EXPECT_EQ(a->m_silent, 0);
}

TEST_F(MemFixture, NameTablesResolveOnce)
{
    // Results are written into the rows themselves; -1 marks a row as unresolved and a null key
    // ends the table.
    TMemNameTableRec_qarn3 table[] = {{"kInputFader/kFader", -1, -1},
                                      {"kNoSuch/kFader", -1, -1},
                                      {"kInputOn/kChannelOn", 7, 7}, // already resolved: the walk stops
                                      {"kInputFader/kFader", -1, -1},
                                      {nullptr, -1, -1}};
    ASSERT_EQ(model->MAPI_resolveNameTable(table), 0);
    EXPECT_EQ(table[0].element, 50);
    EXPECT_EQ(table[0].parameter, 0);
    EXPECT_EQ(table[1].element, 0);
    EXPECT_EQ(table[2].element, 7);
    // The key is valid, yet the row stays untouched because the walk ended at the row before. A
    // table that mixes resolved and new rows is therefore not completed.
    EXPECT_EQ(table[3].element, -1);
    EXPECT_EQ(model->MAPI_resolveNameTable(nullptr), E_FAIL);
}

TEST_F(MemFixture, AnEntryOfElementZeroBindsTheControl)
{
    // kNumModules is element 0: the chosen entry is copied and the control is bound.
    Probe modules(QStringLiteral("00kNumModules/kBusModuleNum"));
    ASSERT_EQ(model->MAPI_connectProxy(&modules, 0), 0);
    EXPECT_TRUE(modules.memAPIReady());
    EXPECT_EQ(modules.boundElement(), 0);
    EXPECT_EQ(modules.boundParameter(), 1);
    EXPECT_EQ(modules.boundChannel(), 0);
    // An unknown key resolves to element 0 with 48 indices: bound within them, not past them.
    Probe unknown(QStringLiteral("FEkNoSuchElement/kFader"));
    model->MAPI_connectProxy(&unknown, 5);
    EXPECT_TRUE(unknown.memAPIReady());
    EXPECT_EQ(unknown.boundElement(), 0);
    EXPECT_EQ(unknown.boundChannel(), 5);
    Probe past(QStringLiteral("FEkNoSuchElement/kFader"));
    // Valid indices run from 0 to 47, so 48 is the first one refused.
    model->MAPI_connectProxy(&past, 48);
    EXPECT_FALSE(past.memAPIReady());
}

TEST_F(MemFixture, NameTableRecordsWithoutAParameterKeyTakeTheFirstRecord)
{
    TMemNameTableRec_qarn3 table[] = {{"kInputOn", -1, -1},
                                      {"kInputToMix", -1, -1},
                                      {"kInputToMix/kMix1Level", -1, -1},
                                      {"kNoSuch", -1, -1},
                                      {nullptr, -1, -1}};
    ASSERT_EQ(model->MAPI_resolveNameTable(table), 0);
    EXPECT_EQ(table[0].element, 48);
    EXPECT_EQ(table[0].parameter, 0);
    EXPECT_EQ(table[1].element, 66);
    EXPECT_EQ(table[1].parameter, 0);
    EXPECT_EQ(table[2].element, 66);
    // Guards against the parameter key being ignored, which would give 0 as in the row above.
    EXPECT_NE(table[2].parameter, 0);
    EXPECT_EQ(table[3].element, 0);
    EXPECT_EQ(table[3].parameter, 0);
}
