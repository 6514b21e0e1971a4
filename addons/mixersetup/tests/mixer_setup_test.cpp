// The mixer setup dialog over the real model: its record, the 36 writes of
// OK in their order, Cancel, the pan-link enabling, one re-read per burst of
// console changes, and the user's unconfirmed changes kept by a re-read.

#include "addons/mixersetup/ms_mixer_setup.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "tests/support/cut_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

class MixerSetupTest : public AddOnWindowFixture<MixerSetupIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        openWindow(1);
        model->clearWrites();
    }
    template <class W> W* find(const QString& name) const { return window->findChild<W*>(name); }
    QComboBox* combo(const char* name) const { return find<QComboBox>(QLatin1String(name)); }
    QCheckBox* box(const char* name) const { return find<QCheckBox>(QLatin1String(name)); }
    // Runs the dialog; act runs inside its modal loop and ends it.
    void run(std::function<void()> act)
    {
        QTimer::singleShot(0, act);
        addOn->GetEditorExtensions(window, nullptr)->Execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
    }
    // Picks a combo entry as the user does.
    static void pick(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // Lets the event loop run for a while.
    static void wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

TEST_F(MixerSetupTest, RecordAndForm)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{9D2D1E8B-FBF8-4B34-8E98-DB7F619DFAEF}")));
    EXPECT_EQ(*info->title, QStringLiteral("Mixer Setup"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&File[/]Mixer Setup..."));
    EXPECT_EQ(info->menuGroup, 100);
    EXPECT_EQ(info->menuOrder, 600);
    EXPECT_EQ(info->flags, 0x09);
    addOn->FreeEditorInfo(info);
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mixer Setup"));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    window->show();
    EXPECT_EQ(cutTexts(window), QString());
}

// OK writes the 36 values in their order, each sent; Cancel writes none.
TEST_F(MixerSetupTest, OkWritesAllInOrderAndCancelNothing)
{
    const auto bus = resolve("kMixBusType/kBusType");
    const auto pair = resolve("kMixPair/kPair");
    const auto mbus = resolve("kMatrixBusType/kBusType");
    const auto mpair = resolve("kMatrixPair/kPair");
    const auto pan = resolve("kMixFromInPanLink/kVariPanLink");
    const auto mpan = resolve("kMatrixFromInPanLink/kVariPanLink");
    write("kMixBusType/kBusType", 4, 2);
    write("kMatrixPair/kPair", 6, 1);
    run([this] {
        EXPECT_EQ(combo("cb_bus_mix_5_6")->currentText(), QStringLiteral("FIXED"));
        EXPECT_EQ(combo("cb_signal_matrix_7_8")->currentText(), QStringLiteral("STEREO"));
        EXPECT_EQ(combo("cb_bus_matrix_1_2")->count(), 2);
        pick(combo("cb_signal_mix_1_2"), 1);
        window->accept();
    });
    const auto writes = model->writes();
    ASSERT_EQ(writes.size(), 36);
    struct {
        TMemNameTableRec_qarn3 name;
        int count;
    } groups[] = {{bus, 8}, {pair, 8}, {mbus, 4}, {mpair, 4}, {pan, 8}, {mpan, 4}};
    int i = 0;
    for (const auto& g : groups)
        for (int k = 0; k < g.count; ++k, ++i) {
            EXPECT_EQ(writes[i].element, g.name.element) << i;
            EXPECT_EQ(writes[i].parameter, g.name.parameter) << i;
            EXPECT_EQ(writes[i].channel, 2 * k) << i;
            EXPECT_EQ(writes[i].send, 1);
        }
    EXPECT_EQ(get(pair.element, pair.parameter, 0), 1);
    EXPECT_EQ(get(bus.element, bus.parameter, 4), 2);

    openWindow(1);
    model->clearWrites();
    run([this] {
        pick(combo("cb_signal_mix_3_4"), 1);
        window->reject();
    });
    EXPECT_TRUE(model->writes().isEmpty());
}

// A stereo bus that is not FIXED offers its pan link; a matrix follows its
// signal type alone.
TEST_F(MixerSetupTest, PanLinkFollowsSignalAndBusType)
{
    window->doRecalc_ui(false);
    QCheckBox* panLink = box("pan_link_mix_5_6");
    pick(combo("cb_signal_mix_5_6"), 1);
    pick(combo("cb_bus_mix_5_6"), 1);
    EXPECT_TRUE(panLink->isEnabled());
    pick(combo("cb_bus_mix_5_6"), 2);
    EXPECT_FALSE(panLink->isEnabled());
    pick(combo("cb_bus_mix_5_6"), 0);
    pick(combo("cb_signal_mix_5_6"), 0);
    EXPECT_FALSE(panLink->isEnabled());
    for (int sendPoint : {0, 1}) {
        pick(combo("cb_bus_matrix_3_4"), sendPoint);
        pick(combo("cb_signal_matrix_3_4"), 1);
        EXPECT_TRUE(box("pan_link_matrix_3_4")->isEnabled());
        pick(combo("cb_signal_matrix_3_4"), 0);
        EXPECT_FALSE(box("pan_link_matrix_3_4")->isEnabled());
    }
}

// Two console changes 50 ms apart give one re-read, 100 ms after the first;
// what the user changed and did not confirm stays.
TEST_F(MixerSetupTest, ABurstGivesOneRereadThatKeepsTheUsersChanges)
{
    window->doRecalc_ui(false);
    wait(150); // the notifiers' first reports
    pick(combo("cb_bus_mix_1_2"), 1); // the user's change
    ASSERT_EQ(window->pendingConsoleChanges(), 0);
    writeDelivered("kMixBusType/kBusType", 0, 2);
    writeDelivered("kMixPair/kPair", 2, 1);
    const int first = window->pendingConsoleChanges(); // a pair's change reaches both buses
    EXPECT_GE(first, 2);
    wait(50);
    writeDelivered("kMatrixPair/kPair", 0, 1);
    EXPECT_GT(window->pendingConsoleChanges(), first); // the same burst
    EXPECT_EQ(combo("cb_signal_mix_3_4")->currentIndex(), 0); // not yet
    wait(80);
    EXPECT_EQ(window->pendingConsoleChanges(), 0);
    EXPECT_EQ(combo("cb_signal_mix_3_4")->currentIndex(), 1);
    EXPECT_EQ(combo("cb_signal_matrix_1_2")->currentIndex(), 1);
    EXPECT_EQ(combo("cb_bus_mix_1_2")->currentIndex(), 1); // kept
}
