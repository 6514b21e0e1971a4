// An edit of a paired channel through the memory interface, and a change the
// console makes, between the editor's model and the console simulator.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "console/model/mem_proc_params.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_prefs.h"

using namespace ElemIdx;
using namespace ParamIdx;

namespace {

class PairEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        model = RecordingMemAPI::create();
        ASSERT_NE(model->model(), nullptr);
        prefs.SetPref(26, 0); // selected-channel link off
        link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
        sim.sendAlive();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
        ASSERT_EQ(model->MAPI_online() & 3u, 3u);
    }
    void TearDown() override
    {
        link.reset();
        model.reset();
        QCoreApplication::processEvents();
    }
    int Value(uint32_t e, uint32_t p, uint32_t c)
    {
        return model->MAPI_getValue(short(e), short(p), short(c), 0, nullptr);
    }
    // Sends what is pending and lets every reply arrive.
    void Flush()
    {
        model->servicePendingChanges();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
    }
    int ChangesTo(uint32_t e, int channel)
    {
        int n = 0;
        for (const ConsoleSimulator::Change& c : sim.changesReceived())
            if (c.element == int(e) && (channel < 0 || c.channel == channel))
                ++n;
        return n;
    }

    TestDialogs dialogs;
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
};

TEST_F(PairEndToEnd, AnEditOfOneChannelReachesBothAtTheConsole)
{
    ASSERT_EQ(model->MAPI_setValue(kMixPair, kPair, 2, 1, MAPI_ALL_CLIENTS, 1), 0);
    Flush();
    ASSERT_EQ(sim.value(kMixPair, kPair, 3), 1) << "the console pairs the mixes itself";
    sim.clearReceived();
    ASSERT_EQ(model->MAPI_setValue(kMixFader, kFader, 2, 640, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_EQ(Value(kMixFader, kFader, 3), 640) << "the editor's partner follows";
    Flush();
    ASSERT_TRUE(link->pumpUntil([&] { return sim.value(kMixFader, kFader, 2) == 640; }));
    EXPECT_EQ(sim.value(kMixFader, kFader, 3), 640) << "and the console's";
    // The derived write carries the edit's mask without the console client: only
    // the edited channel travels; the console derives its partner as the editor does.
    EXPECT_EQ(ChangesTo(kMixFader, 2), 1);
    EXPECT_EQ(ChangesTo(kMixFader, 3), 0);
    EXPECT_EQ(ChangesTo(kBackupMixFader, -1), 0);
}

TEST_F(PairEndToEnd, AChangeFromTheConsoleSendsNothingBack)
{
    ASSERT_EQ(model->MAPI_setValue(kMatrixPair, kPair, 4, 1, MAPI_ALL_CLIENTS, 1), 0);
    Flush();
    sim.clearReceived();
    ASSERT_TRUE(sim.setValue(kMatrixFader, kFader, 5, 300));
    ASSERT_TRUE(link->pumpUntil([&] { return Value(kMatrixFader, kFader, 5) == 300; }));
    EXPECT_EQ(Value(kMatrixFader, kFader, 4), 300) << "the partner follows in the editor";
    EXPECT_EQ(Value(kBackupMatrixFader, kFader, 4), 300);
    Flush();
    EXPECT_EQ(ChangesTo(kMatrixFader, -1), 0);
    EXPECT_EQ(ChangesTo(kBackupMatrixFader, -1), 0) << "derived writes carry the console's mask too";
    EXPECT_TRUE(sim.changesReceived().isEmpty());
}

// A relative link group of three inputs set up through the memory interface, so
// that the console holds the same groups: an edit of one member moves the others
// in the editor and at the console along the fader table, while only the edited
// channel travels; a member moved at the console moves the others in the editor
// and nothing goes back.
TEST_F(PairEndToEnd, ALinkedFaderEditMovesTheGroupOnBothSides)
{
    constexpr int kMinus20dB = 423, kMinus15dB = 523, kMinus10dB = 623, kMinus5dB = 723, k0dB = 823, kPlus5dB = 923,
                  kPlus10dB = 1023;
    const int start[3] = {kMinus20dB, kMinus10dB, k0dB};
    for (int c = 0; c < 3; ++c)
        ASSERT_EQ(model->MAPI_setValue(kInputFader, kFader, short(c), start[c], MAPI_ALL_CLIENTS, 1), 0);
    ASSERT_EQ(model->MAPI_setValue(kGroupSelectorMask, kSelectorMask, 0, 0x3FFFFFFF, MAPI_ALL_CLIENTS, 1), 0);
    ASSERT_EQ(model->MAPI_setValue(kGroupIsRelative, kIsRelative, 0, 1, MAPI_ALL_CLIENTS, 1), 0);
    for (int c = 0; c < 3; ++c)
        ASSERT_EQ(model->MAPI_setValue(kGroupID_Input, kGroupID, short(c), 1, MAPI_ALL_CLIENTS, 1), 0);
    Flush();
    ASSERT_EQ(sim.value(kGroupID_Input, kGroupID, 2), 1);
    sim.clearReceived();

    ASSERT_EQ(model->MAPI_setValue(kInputFader, kFader, 0, kMinus10dB, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_EQ(Value(kInputFader, kFader, 1), k0dB);
    EXPECT_EQ(Value(kInputFader, kFader, 2), kPlus10dB);
    EXPECT_EQ(Value(kBackupInputFader, kFader, 2), kPlus10dB);
    Flush();
    ASSERT_TRUE(link->pumpUntil([&] { return sim.value(kInputFader, kFader, 0) == kMinus10dB; }));
    EXPECT_EQ(sim.value(kInputFader, kFader, 1), k0dB) << "the console moves its members itself";
    EXPECT_EQ(sim.value(kInputFader, kFader, 2), kPlus10dB);
    EXPECT_EQ(ChangesTo(kInputFader, 0), 1);
    EXPECT_EQ(ChangesTo(kInputFader, 1), 0);
    EXPECT_EQ(ChangesTo(kInputFader, 2), 0);
    EXPECT_EQ(ChangesTo(kBackupInputFader, -1), 0);

    sim.clearReceived();
    ASSERT_TRUE(sim.setValue(kInputFader, kFader, 1, kMinus5dB));
    ASSERT_TRUE(link->pumpUntil([&] { return Value(kInputFader, kFader, 1) == kMinus5dB; }));
    EXPECT_EQ(Value(kInputFader, kFader, 0), kMinus15dB);
    EXPECT_EQ(Value(kInputFader, kFader, 2), kPlus5dB);
    Flush();
    EXPECT_EQ(ChangesTo(kInputFader, -1), 0);
    EXPECT_EQ(ChangesTo(kBackupInputFader, -1), 0);
    EXPECT_TRUE(sim.changesReceived().isEmpty());
}

} // namespace
