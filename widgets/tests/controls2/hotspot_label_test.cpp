// The hotspot label (presses, double clicks and keys in its hot rectangle)
// and the editor opener that a double click there drives.

#include <QSignalSpy>
#include <QTest>

#include "tests/support/link_client_services.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_hotspot_label.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {
// Sends mouse and key events straight to a label and counts the signals that come back. The second
// half puts an editor opener between a label and a bound button: a double click in the hotspot
// leads to the opener, which takes the channel from the button, adds an offset and asks the client
// services for the editor. Those services are a test double that records each request and the
// window it opened, so the tests can check both. They must be associated with the model before the
// opener is used.
const QRect kHot(10, 2, 20, 10);
// Lies strictly inside the hotspot, which covers x 10 to 29 and y 2 to 11; the edge itself does
// not count.
const QPoint kInside(15, 6);
} // namespace

class HotspotLabelTest : public WidgetFixture {
protected:
    CHotspotLabel_qarn3* label(const QRect& hot = kHot)
    {
        auto* l = new CHotspotLabel_qarn3(window.get(), "hot");
        l->setGeometry(0, 0, 60, 14);
        // A null rectangle is not passed on, which gives the case of a label whose hotspot was
        // never set.
        if (!hot.isNull())
            l->setHotSpot(hot);
        window->show();
        return l;
    }
};

TEST_F(HotspotLabelTest, APressCountsOnlyWithAHotButtonStrictlyInsideTheHotspot)
{
    struct Case {
        const char* what;
        QRect hot;
        Qt::MouseButtons hotButtons;
        Qt::MouseButton button;
        QPoint at;
        int clicks;
    } cases[] = {
        {"never set", QRect(), Qt::LeftButton, Qt::LeftButton, kInside, 0},
        {"inside", kHot, Qt::LeftButton, Qt::LeftButton, kInside, 1},
        {"on the edge", kHot, Qt::LeftButton, Qt::LeftButton, kHot.topLeft(), 0},
        {"outside", kHot, Qt::LeftButton, Qt::LeftButton, QPoint(40, 6), 0},
        {"a button that is not hot", kHot, Qt::LeftButton, Qt::RightButton, kInside, 0},
        {"a button made hot", kHot, Qt::LeftButton | Qt::RightButton, Qt::RightButton, kInside, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a label of its own, deleted at the end of the round, so no hotspot or
        // button setting carries over to the next.
        CHotspotLabel_qarn3* l = label(c.hot);
        l->setHotButtons(c.hotButtons);
        QSignalSpy clicked(l, &CHotspotLabel_qarn3::hotspotClicked);
        // Just a press, with no release: the click is signalled on the way down.
        QTest::mousePress(l, c.button, {}, c.at);
        EXPECT_EQ(clicked.size(), c.clicks) << c.what;
        delete l;
    }
}

TEST_F(HotspotLabelTest, ADoubleClickInTheHotspotIsSignalledInsteadOfTheNumericEntry)
{
    CHotspotLabel_qarn3* l = label();
    l->setEditable(true);
    // The signal is overloaded, so the version without arguments has to be picked by hand.
    QSignalSpy doubled(l, qOverload<>(&CHotspotLabel_qarn3::hotspotDoubleClicked));
    QSignalSpy withState(l, &CHotspotLabel_qarn3::hotspotDoubleClicked_iMod);
    QTest::mouseDClick(l, Qt::LeftButton, Qt::AltModifier, kInside);
    EXPECT_EQ(doubled.size(), 1);
    ASSERT_EQ(withState.size(), 1);
    // The modifier held during the double click travels as an integer in the program's own button
    // flags, not as a Qt value.
    EXPECT_EQ(withState.first().first().toInt(), int(NS_Utilities::kAltButton));
    EXPECT_EQ(l->numericEntry(), nullptr) << "an editable label opens no entry box";
    // Neither of these two meets both conditions: the first is outside the hotspot, the second
    // uses a button that is not hot.
    QTest::mouseDClick(l, Qt::LeftButton, {}, QPoint(40, 6));
    QTest::mouseDClick(l, Qt::RightButton, {}, kInside);
    EXPECT_EQ(doubled.size(), 1) << "outside the hotspot, or another button";
    EXPECT_EQ(l->numericEntry(), nullptr);
}

TEST_F(HotspotLabelTest, SpaceAndReturnClickOnlyALabelGivenAFocusColourThatHasTheFocus)
{
    CHotspotLabel_qarn3* l = label();
    auto* other = new QWidget(window.get());
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    window->activateWindow();
    // A widget has the focus only while its window is active, so the focus checks below would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QSignalSpy clicked(l, &CHotspotLabel_qarn3::hotspotClicked);
    l->setFocus();
    ASSERT_TRUE(l->hasFocus());
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 0) << "no focus colour";
    // Giving a colour is what turns the keys on; the getter still returns an invalid colour, so it
    // cannot be used to ask whether that was done.
    l->setFocusColor(QColor(255, 200, 0));
    EXPECT_FALSE(l->focusColor().isValid()) << "the colour itself is not kept";
    QTest::keyClick(l, Qt::Key_Space);
    QTest::keyClick(l, Qt::Key_Return);
    QTest::keyClick(l, Qt::Key_A);
    // Space and Return count, the letter does not.
    EXPECT_EQ(clicked.size(), 2);
    other->setFocus();
    ASSERT_FALSE(l->hasFocus());
    // The key is sent to the label directly, so it is the label's own focus check that stops it.
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 2) << "without the focus";
}

// Adds client services and a button, the proxy, bound to channel 5. An opener reads its channel
// from the proxy, as the label itself is not bound.
class EditorOpenerTest : public HotspotLabelTest {
protected:
    static constexpr W_GUID_qarn3 kEditor {0x814B47E3, 0xF1BF, 0x4F0B, 0xBF, 0xA4, 0x2F, 0x52, 0xC0, 0x43, 0x83, 0xB7};
    static constexpr int kInstance = 3;
    static constexpr int kOffset = 100;
    void SetUp() override
    {
        // Must come first, since the lines after it use the fixture's model and window.
        HotspotLabelTest::SetUp();
        model->MAPI_associate(nullptr, &prefs, 0, &services);
        proxy = new COnOffButton_qarn3(window.get(), "on");
        proxy->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
        proxy->bind(model.get(), 5);
    }
    void TearDown() override
    {
        // Takes the services off the model before the base class tears down, so that the model is
        // left with no pointer to a member of this fixture.
        model->MAPI_associate(nullptr, nullptr, 0, nullptr);
        HotspotLabelTest::TearDown();
    }
    TLinkClientServices services;
    COnOffButton_qarn3* proxy = nullptr;
};

TEST_F(EditorOpenerTest, TheRequiredModifiersOpenTheEditorAtTheProxysChannelPlusTheOffset)
{
    ASSERT_TRUE(proxy->memAPIReady());
    CHotspotLabel_qarn3* any = label();
    new EditorOpener_qarn3(any, proxy, kEditor, kInstance, EditorOpener_qarn3::kAnyModifiers, kOffset);
    // Shift is held to show that the opener set to any modifiers does not mind an extra one.
    QTest::mouseDClick(any, Qt::LeftButton, Qt::ShiftModifier, kInside);
    ASSERT_EQ(services.opened.size(), 1);
    EXPECT_EQ(services.opened.first().first, QUuid(QStringLiteral("814B47E3-F1BF-4F0B-BFA4-2F52C04383B7")));
    EXPECT_EQ(services.opened.first().second, kInstance);
    ASSERT_TRUE(services.window);
    // The channel is the proxy's plus the offset: 5 + 100 = 105.
    EXPECT_EQ(services.window->property("channel").toInt(), proxy->boundChannel() + kOffset);
    EXPECT_TRUE(services.window->isVisible());

    // The editor is open already: it is told the channel again.
    services.window->setProperty("channel", -1);
    // The hotspot is the whole label here, so the same point is inside it too.
    CHotspotLabel_qarn3* alt = label(QRect(0, 0, 60, 14));
    new EditorOpener_qarn3(alt, proxy, kEditor, kInstance, NS_Utilities::kAltButton, kOffset);
    // The modifiers must match exactly: none is too few, and Alt with Shift is too many.
    for (Qt::KeyboardModifiers held :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)})
        QTest::mouseDClick(alt, Qt::LeftButton, held, kInside);
    EXPECT_EQ(services.opened.size(), 1) << "Alt and nothing else is required";
    QTest::mouseDClick(alt, Qt::LeftButton, Qt::AltModifier, kInside);
    EXPECT_EQ(services.opened.size(), 2);
    EXPECT_EQ(services.window->property("channel").toInt(), proxy->boundChannel() + kOffset);
}

TEST_F(EditorOpenerTest, WithoutClientServicesOrAProxyNothingOpens)
{
    CHotspotLabel_qarn3* l = label();
    auto* unbound = new EditorOpener_qarn3(l, nullptr, kEditor, kInstance, EditorOpener_qarn3::kAnyModifiers, 0);
    // Called directly, past the label, with services still present: the missing proxy alone has to
    // stop it.
    unbound->openAnEditor(0);
    // Now the other way round: the proxy is valid but the model has no services. The fixture's own
    // object is still there, so its empty list shows that nothing reached it in either case.
    model->MAPI_associate(nullptr, &prefs, 0, nullptr);
    new EditorOpener_qarn3(l, proxy, kEditor, kInstance, EditorOpener_qarn3::kAnyModifiers, 0);
    QTest::mouseDClick(l, Qt::LeftButton, {}, kInside);
    EXPECT_TRUE(services.opened.isEmpty());
}
