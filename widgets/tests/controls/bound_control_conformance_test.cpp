// What every bound control must do the same way: read without writing while
// it is bound, write the user's edits, leave the widget alone off the GUI
// thread, unregister its old key on rebinding, refuse incompatible pastes,
// follow changes made at the console.

#include <QBuffer>
#include <QDataStream>
#include <thread>

#include "control_cases.h"
#include "widget_fixture.h"

namespace {

// Resolves an address at a channel index as a control would be bound.
struct Resolved {
    short element = 0, parameter = 0, channel = 0;
};
class Probe : public QObject, public TMemProxy_qarn3 { };
Resolved resolve(IMemAPI* model, const char* address, int channelIndex)
{
    Probe p;
    p.setNamedAddress(QString::fromLatin1(address));
    // The binding is dropped before the numbers are read, so disconnectMemAPI must leave the
    // element, parameter and channel in place. Dropping it here also keeps the short-lived probe
    // from staying connected to the model.
    model->MAPI_connectProxy(&p, channelIndex);
    p.disconnectMemAPI();
    return {p.boundElement(), p.boundParameter(), p.boundChannel()};
}

} // namespace

// Each test runs once for every type in ControlCases. The controls hold their value in different
// forms, so a test asks the case's shows() what is displayed.
template <class Case> class BoundControlConformance : public WidgetFixture {
protected:
    using Control = typename Case::Control;
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Still unbound here: each test picks its own moment to bind, so it can set the model
        // first. The window, as parent, deletes the control.
        control = Case::make(window.get());
        window->show();
    }
    Control* control = nullptr;
    static constexpr int kChannelIndex = 3;
};

using ControlCases = ::testing::Types<DialCase, FaderCase, OnOffCase, PopupCase, RadioCase, StateDisplayCase>;
TYPED_TEST_SUITE(BoundControlConformance, ControlCases);

TYPED_TEST(BoundControlConformance, BindingReadsWithoutWritingAndALaterEditWrites)
{
    const Resolved r = resolve(this->model.get(), TypeParam::kAddress, this->kChannelIndex);
    this->modelChange(r.element, r.parameter, r.channel, TypeParam::valueA());
    // Only writes from here on count: the change above put valueA into the model, and the bind
    // that follows has to read it without sending anything back.
    this->model->clearWrites();
    this->bindWindow(this->kChannelIndex);
    ASSERT_TRUE(this->control->memAPIReady());
    EXPECT_TRUE(TypeParam::shows(this->control, TypeParam::valueA()));
    EXPECT_TRUE(this->model->writes().isEmpty()) << "the binding walk wrote the value back";

    // userEdit() returns the value that its edit must write. A dial showing 30 takes one Key_Up
    // and must write 31; an on/off button showing 1 is clicked and must write 0.
    const int expected = TypeParam::userEdit(this->control);
    const auto writes = this->model->writes();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].element, r.element);
    EXPECT_EQ(writes[0].parameter, r.parameter);
    EXPECT_EQ(writes[0].channel, r.channel);
    EXPECT_EQ(writes[0].value, expected);
    EXPECT_EQ(writes[0].mask, MAPI_ALL_CLIENTS);
    EXPECT_EQ(writes[0].send, 1);
}

TYPED_TEST(BoundControlConformance, AnOffThreadProcessChangesNothingUntilReposted)
{
    this->bindWindow(this->kChannelIndex);
    const Resolved r = resolve(this->model.get(), TypeParam::kAddress, this->kChannelIndex);
    // The model changes without alerting (the task is paused, nothing serviced).
    this->model->setRecording(false);
    // Written straight into the model with recording off, so the control hears nothing yet and
    // this write stays out of the list checked at the end.
    this->model->MAPI_setValue(r.element, r.parameter, r.channel, TypeParam::valueB(), MAPI_ALL_CLIENTS, 0);
    this->model->setRecording(true);
    ASSERT_FALSE(TypeParam::shows(this->control, TypeParam::valueB()));

    auto* c = this->control;
    std::thread worker([c] { c->process(nullptr, kProcessValueChanged, 0); });
    // After the join the worker has finished its call, so a control that had changed there would
    // already show valueB. The reposted call waits for this thread's processEvents() to run it.
    worker.join();
    EXPECT_FALSE(TypeParam::shows(this->control, TypeParam::valueB())) << "touched off the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_TRUE(TypeParam::shows(this->control, TypeParam::valueB()));
    EXPECT_TRUE(this->model->writes().isEmpty());
}

TYPED_TEST(BoundControlConformance, RebindingUnregistersTheOldKey)
{
    this->bindWindow(this->kChannelIndex);
    const quint32 oldKey = this->control->observerKey();
    auto* self = static_cast<TMemProxyBasic_qarn3*>(this->control);
    ASSERT_EQ(this->model->MAPI_findObserver(oldKey, nullptr), self);
    ASSERT_EQ(this->control->rebind(this->kChannelIndex + 1), 0);
    const quint32 newKey = this->control->observerKey();
    ASSERT_NE(newKey, oldKey);
    EXPECT_NE(this->model->MAPI_findObserver(oldKey, nullptr), self);
    EXPECT_EQ(this->model->MAPI_findObserver(newKey, nullptr), self);
    // A change on the old channel no longer reaches the control.
    const Resolved old = resolve(this->model.get(), TypeParam::kAddress, this->kChannelIndex);
    // The new channel still holds its default, which is never valueB, so the control could show
    // valueB only if the old channel still reached it.
    this->modelChange(old.element, old.parameter, old.channel, TypeParam::valueB());
    EXPECT_FALSE(TypeParam::shows(this->control, TypeParam::valueB()));
}

TYPED_TEST(BoundControlConformance, AnIncompatiblePasteKeepsTheValueACompatibleOneWrites)
{
    if (!TypeParam::kServesEdits)
        GTEST_SKIP() << "a display takes no pastes";
    this->bindWindow(this->kChannelIndex);
    auto* c = this->control;
    const int before = this->modelValue(*c);
    auto paste = [&](short parameter, int value) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        QDataStream out(&buffer);
        TParamInfoWriter_qarn3(TParamInfo {c->boundElement(), c->boundChannel(), parameter, value}, out);
        // Both streams share the buffer's position. Without the rewind the reader would start
        // behind the record just written and find no data.
        buffer.seek(0);
        QDataStream in(&buffer);
        c->pasteParameters(in, 0);
    };
    // The neighbouring parameter number makes the record incompatible. It carries valueB, which
    // differs from the value before, so a paste taken by mistake would show.
    paste(short(c->boundParameter() + 1), TypeParam::valueB());
    EXPECT_TRUE(TypeParam::shows(c, before));
    EXPECT_EQ(this->modelValue(*c), before);
    EXPECT_TRUE(this->model->writes().isEmpty());

    paste(c->boundParameter(), TypeParam::valueB());
    EXPECT_TRUE(TypeParam::shows(c, TypeParam::valueB()));
    ASSERT_EQ(this->model->writes().size(), 1);
    EXPECT_EQ(this->model->writes()[0].value, TypeParam::valueB());
}

TYPED_TEST(BoundControlConformance, AResetToDefaultWritesTheDefault)
{
    if (!TypeParam::kServesEdits || !TypeParam::kWritesEveryValue)
        GTEST_SKIP() << "the control does not stand for the default value";
    const Resolved r = resolve(this->model.get(), TypeParam::kAddress, this->kChannelIndex);
    // Starts away from the default so that the reset has something to change: a dial goes from 30
    // to 0 and writes 0 exactly once.
    this->modelChange(r.element, r.parameter, r.channel, TypeParam::valueA());
    this->bindWindow(this->kChannelIndex);
    this->model->clearWrites();
    this->control->reset2defaults(0);
    const int def = this->model->MAPI_getDefault(r.element, r.parameter, r.channel, 0, nullptr);
    ASSERT_NE(def, TypeParam::valueA());
    EXPECT_TRUE(TypeParam::shows(this->control, def));
    ASSERT_EQ(this->model->writes().size(), 1);
    EXPECT_EQ(this->model->writes()[0].value, def);
}

TYPED_TEST(BoundControlConformance, AChangeAtTheConsoleShows)
{
    this->connectConsole();
    this->bindWindow(this->kChannelIndex);
    const Resolved r = resolve(this->model.get(), TypeParam::kAddress, this->kChannelIndex);
    // The value is set at the console's end, not in the model, so it has to come over the link.
    // The task is unpaused first, and pumpUntil() gives the change time to arrive.
    this->model->MAPI_task(nullptr)->setPaused(false);
    this->sim.setValue(r.element, r.parameter, r.channel, TypeParam::valueB());
    EXPECT_TRUE(this->link->pumpUntil([&] { return TypeParam::shows(this->control, TypeParam::valueB()); }));
}

// Inputs and then 16 mixes: a channel index beyond both has no alternative.
class UnmatchedAddress : public WidgetFixture { };

TEST_F(UnmatchedAddress, AControlWithoutAnAlternativeForTheChannelStaysHiddenAndNeverWrites)
{
    const QString address = QStringLiteral("FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn");
    auto* hidden = new COnOffButton_qarn3(window.get(), "on");
    hidden->setNamedAddress(address);
    auto* kept = new CDial_qarn3(window.get(), "knob");
    kept->setNamedAddress(address);
    kept->setDisableAutoHide(true);
    auto* plain = new COnOffButton_qarn3(window.get(), "store"); // no address: a plain button
    window->show();
    bindWindow(500);
    EXPECT_FALSE(hidden->memAPIReady());
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(plain->isVisible());
    // Shown by hand so that the click meets a visible button; that nothing is written then follows
    // from the missing binding, not from the button being hidden.
    hidden->show();
    QTest::mouseClick(hidden, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClick(kept, Qt::Key_Up);
    EXPECT_TRUE(model->writes().isEmpty());
}
