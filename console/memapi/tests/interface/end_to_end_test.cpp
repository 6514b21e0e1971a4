// The editor's model and the console simulator through the loopback port:
// connect, edits both ways, faults.

#include "console/library/mem_lib_base.h"
#include "console/logic/mem_global_paste.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {

class Watcher : public QObject, public TMemProxy_qarn3 {
public:
    explicit Watcher(const QString& address) { setNamedAddress(address); }
    void process(const quint8*, int, quint32) override
    {
        if (memAPIReady())
            seen = currentValue();
    }
    int seen = -1;
};

} // namespace

TEST_F(MemFixture, ConnectTakesTheConsolesStartValues)
{
    sim.setValue(ElemIdx::kBackupCurrentFs, 0, 0, 2, false); // the console runs at 88.2 kHz
    connect();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr), 2);
    EXPECT_EQ(model->MAPI_sampleRate(nullptr), 88200);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupModelName, 1, 0, 0, nullptr),
              sim.value(ElemIdx::kBackupModelName, 1, 0));
}

TEST_F(MemFixture, EditsTravelBothWays)
{
    connect();
    // Editor to console: the notification task's pass sends the raised flag.
    MemAPITask_qarn3* task = model->MAPI_task(nullptr);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 12, 512, MAPI_ALL_CLIENTS, 1), 0);
    ASSERT_TRUE(link->pumpUntil([&] { return sim.value(ElemIdx::kInputFader, 0, 12) == 512; }));
    int faderChanges = 0;
    for (const ConsoleSimulator::Change& c : sim.changesReceived()) {
        if (c.element == ElemIdx::kInputFader) {
            ++faderChanges;
            EXPECT_EQ(c.channel, 12);
            EXPECT_EQ(c.value, 512);
        }
    }
    EXPECT_EQ(faderChanges, 1);
    // Console to editor: stored, observers alerted, nothing sent back.
    Watcher w(QStringLiteral("FEkInputFader/kFader"));
    model->MAPI_connectProxy(&w, 13);
    sim.clearReceived();
    sim.setValue(ElemIdx::kInputFader, 0, 13, 901);
    ASSERT_TRUE(link->pumpUntil([&] { return w.seen == 901; }));
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 13, 0, nullptr), 901);
    model->servicePendingChanges();
    link->pump();
    for (const ConsoleSimulator::Change& c : sim.changesReceived())
        EXPECT_NE(c.element, 50);
}

TEST_F(MemFixture, OfflineEditsLeaveWhenTheConsoleAnswers)
{
    attach();
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 20, 333, MAPI_ALL_CLIENTS, 1), 0);
    model->servicePendingChanges();
    link->pump();
    EXPECT_TRUE(sim.changesReceived().isEmpty());
    sim.sendAlive();
    link->pump();
    model->servicePendingChanges();
    link->pump();
    EXPECT_EQ(sim.value(ElemIdx::kInputFader, 0, 20), 333);
}

TEST_F(MemFixture, LostAndDamagedRepliesLeaveTheModelConsistent)
{
    connect();
    const int before = model->MAPI_getValue(ElemIdx::kInputFader, 0, 30, 0, nullptr);
    sim.setValue(ElemIdx::kInputFader, 0, 30, before + 1, false);
    sim.damageNextReplies(1);
    model->sendParamRequest(ElemIdx::kInputFader, 0, 30);
    link->pump();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 30, 0, nullptr), before);
    sim.truncateNextReplies(1);
    model->sendParamRequest(ElemIdx::kInputFader, 0, 30);
    link->pump();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 30, 0, nullptr), before);
    sim.loseNextReplies(1);
    model->sendParamRequest(ElemIdx::kInputFader, 0, 30);
    link->pump();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 30, 0, nullptr), before);
    model->sendParamRequest(ElemIdx::kInputFader, 0, 30);
    link->pump();
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 30, 0, nullptr), before + 1);
}

TEST_F(MemFixture, TimeCodeReachesItsObserver)
{
    connect();
    struct TimeCode : QObject, TMemProxy_qarn3 {
        void process(const quint8* data, int type, quint32) override
        {
            if (type == kProcessValueChanged && data)
                got = QByteArray(reinterpret_cast<const char*>(data), 4);
        }
        QByteArray got;
    } tc;
    ASSERT_EQ(model->MAPI_reqTimeCodeCounter(true, &tc), 0);
    link->pump();
    EXPECT_TRUE(sim.timeCodeRunning());
    sim.sendTimeCode(1, 2, 3, 4);
    link->pump();
    EXPECT_EQ(tc.got, bytes({1, 2, 3, 4}));
    model->MAPI_reqTimeCodeCounter(false, &tc);
    link->pump();
    EXPECT_FALSE(sim.timeCodeRunning());
    EXPECT_EQ(model->MAPI_findObserver(MAPI_TIMECODE_OBSERVER_KEY, nullptr), nullptr);
}

// A burst of edits, each value one step from what the model showed when the
// burst was planned, over the bus pairs and every send of a few channels.
// Pairing the buses first makes the odd bus's sends show (and take) the even
// bus's: a planned write that already equals what the model shows is no edit
// and sends nothing. Every other write leaves as one message, and the console
// ends with the editor's value at every address.
TEST_F(MemFixture, EditBurstLeavesTheConsoleEqualToTheEditor)
{
    connect();
    model->MAPI_task(nullptr)->setPaused(true);
    model->servicePendingChanges();
    link->pump();
    sim.clearReceived();
    model->setRecording(false);
    struct Write {
        short element, parameter, channel;
        int value;
    };
    const short elements[] = {ElemIdx::kMixPair,       ElemIdx::kMatrixPair,  ElemIdx::kInputToMix,
                              ElemIdx::kInputToMatrix, ElemIdx::kMixToMatrix, ElemIdx::kStereoToMatrix};
    std::vector<Write> burst;
    for (short e : elements) {
        const bool sends = e != ElemIdx::kMixPair && e != ElemIdx::kMatrixPair;
        const int channels = sends ? 2 : model->MAPI_channelCount(e, nullptr);
        for (short p = 0; p < model->MAPI_paramCount(e, nullptr); ++p) {
            for (short c = 0; c < channels; ++c) {
                const int now = model->MAPI_getValue(e, p, c, 0, nullptr);
                const int up = now + 1 <= model->MAPI_getMaximum(e, p, c, nullptr) ? now + 1 : now - 1;
                burst.push_back({e, p, c, up});
            }
        }
    }
    int edits = 0, noEdits = 0;
    for (const Write& w : burst) {
        const int before = model->MAPI_getValue(w.element, w.parameter, w.channel, 0, nullptr);
        model->MAPI_setValue(w.element, w.parameter, w.channel, w.value, MAPI_ALL_CLIENTS, 1);
        const int after = model->MAPI_getValue(w.element, w.parameter, w.channel, 0, nullptr);
        edits += after != before;
        noEdits += before == w.value;
    }
    EXPECT_GT(noEdits, 0); // the paired buses' sends
    while (model->servicePendingChanges() > 0)
        link->pump();
    link->pump();
    EXPECT_EQ(int(sim.changesReceived().size()), edits);
    for (short e : elements)
        for (short p = 0; p < model->MAPI_paramCount(e, nullptr); ++p)
            for (short c = 0; c < model->MAPI_channelCount(e, nullptr); ++c)
                ASSERT_EQ(model->MAPI_getValue(e, p, c, 0, nullptr), sim.value(e, p, c)) << e << "/" << p << "/" << c;
}

// A global paste into a stored scene that differs from the current memory in
// an input's patch and an input sending to the LCR bus: the console hears no
// value of it, and the current memory's head-amp copy of that input and its
// LCR indicator stay what the console holds.
TEST_F(MemFixture, AGlobalPasteIntoAStoredSceneLeavesTheConsoleAlone)
{
    using namespace ElemIdx;
    constexpr short kHAConnected = 4;
    connect();
    ASSERT_NE(model->MAPI_task(nullptr), nullptr);
    auto set = [&](short e, short p, short c, int v) {
        ASSERT_EQ(model->MAPI_setValue(e, p, c, v, MAPI_ALL_CLIENTS, 1), 0) << e;
        ASSERT_TRUE(link->pumpUntil([&] { return sim.value(e, p, c) == v; })) << e;
    };
    for (short c = 0; c < 56; ++c)
        ASSERT_EQ(model->MAPI_setValue(kInputLCR, 0, c, c == 5 ? 1 : 0, MAPI_ALL_CLIENTS, 1), 0);
    set(kPatchInInput, 0, 3, 9);
    CLibraryBase* scenes = model->model()->Library(kLibraryScene);
    const uint32_t scene = scenes->FirstUserEntry();
    ASSERT_EQ(locked([&] { return scenes->StoreEntry(0, 0, scene, kMaskAll, 0); }), 0);
    set(kPatchInInput, 0, 3, 0);
    set(kInputLCR, 0, 5, 0);
    set(kInputFader, 0, 2, 700);
    set(kSetupGlobalPasteChSelIn, 0, 2, 1);
    set(kSetupGlobalPasteFilterIn, 0, 0, 1);
    const int connected = model->MAPI_getValue(kBackupInputHA, kHAConnected, 3, 0, nullptr);
    ASSERT_EQ(connected, sim.value(kBackupInputHA, kHAConnected, 3));
    // No input sends to the LCR bus now; in the scene input 6 does.
    const int indicator = model->MAPI_getValue(kBackupIndicator, 0, 0, 0, nullptr);
    ASSERT_EQ(indicator, sim.value(kBackupIndicator, 0, 0));
    CGlobalPaste* paste = model->model()->GlobalPaste();
    ASSERT_EQ(locked([&] { return paste->Capture(kMaskAll, 0); }), 0);
    model->servicePendingChanges();
    link->pump();
    sim.clearReceived();
    ASSERT_EQ(locked([&] { return paste->PasteToScene(0, scene, kMaskAll, 0); }), 0);
    model->servicePendingChanges();
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    // The stored scene is the current one: the console hears it announced again, and nothing else.
    ASSERT_EQ(model->MAPI_getValue(kBackupLibrary, kLibNow, kLibraryScene, 0, nullptr), int(scene));
    int announced = 0;
    for (const ConsoleSimulator::Change& c : sim.changesReceived()) {
        if (c.element == kBackupLibrary && c.parameter == kLibNow && c.channel == kLibraryScene)
            ++announced;
        else
            ADD_FAILURE() << "the console heard " << c.element << "/" << c.parameter << "/" << c.channel;
    }
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(model->MAPI_getValue(kBackupInputHA, kHAConnected, 3, 0, nullptr), connected);
    EXPECT_EQ(sim.value(kBackupInputHA, kHAConnected, 3), connected);
    EXPECT_EQ(model->MAPI_getValue(kBackupIndicator, 0, 0, 0, nullptr), indicator);
    EXPECT_EQ(sim.value(kBackupIndicator, 0, 0), indicator);
    int32_t pasted = 0, patch = -1;
    ASSERT_EQ(locked([&] { return scenes->ReadEntryParam(scene, kInputFader, 0, 2, &pasted); }), 0);
    ASSERT_EQ(locked([&] { return scenes->ReadEntryParam(scene, kPatchInInput, 0, 3, &patch); }), 0);
    EXPECT_EQ(pasted, 700);
    EXPECT_EQ(patch, 9) << "the scene keeps its own patch";
}
