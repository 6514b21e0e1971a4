// The on/off button's own rules: what it writes for boolean and clip-value
// parameters, when it switches, a display-only button, shared images.

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "control_cases.h"
#include "tests/support/test_clock.h"
#include "repaint_log.h"
#include "utilities/utl_helpers.h"
#include "widget_fixture.h"

namespace {
// A strip of 4 frames (on, off, pressed, disabled) of 24 x 11 each.
QPixmap fourFrameStrip()
{
    // Each frame is a band 11 rows high, so frame 2 fills rows 22 to 32. The four fills cover all
    // 44 rows with solid colours, which matters because a new pixmap starts uninitialised and a
    // later test needs a strip without a transparent pixel.
    QPixmap strip(24, 44);
    QPainter p(&strip);
    const QColor colours[] = {Qt::green, Qt::darkGray, Qt::yellow, Qt::black};
    for (int i = 0; i < 4; ++i)
        p.fillRect(0, i * 11, 24, 11, colours[i]);
    return strip;
}
// Buttons placed in a window of this type can share image records by name. The fixture's window is
// a plain widget without the cache, so it serves as the counter-example.
class CacheWindow : public QWidget, public TCacheServer { };
} // namespace

class OnOffTest : public WidgetFixture {
protected:
    // The button is a child of the fixture's window, which deletes it. It only gets its address
    // here and follows the model once bindWindow() has run. Its size equals one frame of the
    // strip, so the frames are shown unscaled.
    COnOffButton_qarn3* button(const char* address, const char* name = "button")
    {
        auto* b = new COnOffButton_qarn3(window.get(), name);
        b->resize(24, 11);
        b->setNamedAddress(QString::fromLatin1(address));
        return b;
    }
    void click(COnOffButton_qarn3* b)
    {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }
    // Values come in the order of writing, counted from the last clearWrites(). They don't tell
    // which button wrote them, so a test with two buttons clears the log between them.
    QList<int> writtenValues()
    {
        QList<int> out;
        for (const auto& w : model->writes())
            out.append(w.value);
        return out;
    }
};

TEST_F(OnOffTest, ABooleanButtonWritesOneAndZeroInvertedLogicTheOpposite)
{
    auto* plain = button("FEkInputOn/kChannelOn");
    auto* inverted = button("FEkInputPhase/kPhase", "phase");
    inverted->setInvertedLogic(true);
    window->show();
    bindWindow(2);
    EXPECT_FALSE(plain->isChecked());
    EXPECT_TRUE(inverted->isChecked()) << "inverted logic shows on while the parameter is 0";
    click(plain);
    click(plain);
    EXPECT_EQ(writtenValues(), (QList<int> {1, 0}));
    model->clearWrites();
    // This button starts on while the parameter is 0. The first click turns it off and writes 1,
    // the second turns it on and writes 0, so the list equals the plain button's although the
    // states are opposite.
    click(inverted);
    click(inverted);
    EXPECT_EQ(writtenValues(), (QList<int> {1, 0}));
}

// A multi-valued parameter as a row of value buttons.
TEST_F(OnOffTest, AClipValueButtonWithoutOffStateSelectsItsValueOnly)
{
    auto* b = button("FEkInputAttenuator/kAtt");
    // The clip value is one more than the parameter value the button stands for: 3 here means that
    // a click writes 2 and that the button is on while the parameter is 2.
    b->setBoolClipValue(3);
    window->show();
    bindWindow(1);
    click(b);
    EXPECT_EQ(writtenValues(), QList<int> {2});
    EXPECT_TRUE(b->isChecked());
    model->clearWrites();
    click(b); // cannot be clicked off while the parameter is 2
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(model->writes().isEmpty());
    // The change comes from the model, so the button must follow it without writing anything back.
    modelChange(b->boundElement(), b->boundParameter(), b->boundChannel(), 1);
    EXPECT_FALSE(b->isChecked()) << "another value turns it off";
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(OnOffTest, AClipValueButtonWithOffStateWritesZeroWhenClickedOff)
{
    auto* b = button("FEkInputAttenuator/kAtt");
    b->setBoolClipValue(3);
    // The off state makes the second click count: it unchecks the button and writes 0, where the
    // button of the previous test stays on and writes nothing.
    b->setHasOffState(true);
    window->show();
    bindWindow(1);
    click(b);
    click(b);
    EXPECT_EQ(writtenValues(), (QList<int> {2, 0}));
}

TEST_F(OnOffTest, APushTriggerSwitchesAtThePress)
{
    auto* b = button("FEkInputOn/kChannelOn");
    b->setOnStateTrigger(COnOffButton_qarn3::buttonPush);
    window->show();
    bindWindow(0);
    // Press and release are sent apart, because click() would not tell which of them wrote. The
    // log isn't cleared in between, so the same single 1 after the release proves that the release
    // adds no write.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(writtenValues(), QList<int> {1});
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(writtenValues(), QList<int> {1});
    EXPECT_TRUE(b->isChecked());
}

TEST_F(OnOffTest, ADisabledUIButtonFollowsTheModelButIgnoresClicks)
{
    auto* b = button("FEkInputOn/kChannelOn");
    b->setDisabledUI(true);
    window->show();
    bindWindow(0);
    click(b);
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_FALSE(b->isChecked());
    modelChange(b->boundElement(), b->boundParameter(), b->boundChannel(), 1);
    EXPECT_TRUE(b->isChecked());
}

TEST_F(OnOffTest, AnAlternativeDefaultLeavesTheButtonAlone)
{
    auto* b = button("FEkInputOn/kChannelOn");
    window->show();
    bindWindow(0);
    // The parameter is first moved to 1, so that a reset which did act could show itself as an
    // unchecked button or as a write.
    modelChange(b->boundElement(), b->boundParameter(), b->boundChannel(), 1);
    model->clearWrites();
    b->reset2AltDefaults(0);
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(OnOffTest, TheImagesFollowTheFrameOrder)
{
    auto* b = button("FEkInputOn/kChannelOn");
    b->setCombinedImage(fourFrameStrip());
    b->setnSubImages(4);
    window->show();
    bindWindow(0);
    EXPECT_EQ(b->size(), QSize(24, 11));
    // Pixel (12, 5) is the middle of a 24 x 11 frame, well away from its edges.
    auto colourOf = [](const QPixmap& p) { return p.toImage().pixelColor(12, 5); };
    EXPECT_EQ(colourOf(b->staticPixmap()), QColor(Qt::darkGray));
    b->setChecked(true);
    EXPECT_EQ(colourOf(b->staticPixmap()), QColor(Qt::green));
    // The button is still checked here, yet the disabled frame is expected: being disabled takes
    // precedence over the on and off frames.
    b->setEnabled(false);
    EXPECT_EQ(colourOf(b->staticPixmap()), QColor(Qt::black));
}

// A scene recall switches a button many times between two repaints: its
// picture ends showing the last state, and its images are cut only once.
TEST_F(OnOffTest, ManyModelChangesEndShowingTheLastStateWithTheImagesCutOnce)
{
    auto* b = button("FEkInputOn/kChannelOn");
    b->setCombinedImage(fourFrameStrip());
    b->setnSubImages(4);
    window->show();
    bindWindow(0);
    // A pixmap's cache key changes when its contents are replaced or modified. The same key after
    // all the changes therefore means that the on image was not made anew.
    const qint64 cut = b->imageRecord()->on.cacheKey();
    auto shown = [b] { return b->grab().toImage().pixelColor(12, 5); };
    // Odd steps switch on and even ones off. The ninth step leaves the button on, which is why the
    // greyed picture below is computed from the on image.
    for (int i = 1; i <= 9; ++i) {
        modelChange(b->boundElement(), b->boundParameter(), b->boundChannel(), i % 2);
        ASSERT_EQ(shown(), QColor(i % 2 ? Qt::green : Qt::darkGray)) << "change " << i;
    }
    EXPECT_EQ(b->imageRecord()->on.cacheKey(), cut) << "the images were cut again";
    b->setEnabled(false);
    const QImage grey = NS_Utilities::applyGreyTransformation(b->imageRecord()->on);
    EXPECT_EQ(shown(), grey.pixelColor(12, 5)) << "the last state greyed";
}

TEST_F(OnOffTest, EquallyNamedButtonsOfOneCacheWindowShareTheirImages)
{
    CacheWindow w;
    auto* a = new COnOffButton_qarn3(&w, "mute");
    auto* b = new COnOffButton_qarn3(&w, "mute");
    auto* other = new COnOffButton_qarn3(&w, "solo");
    // It has the same name as the first two but sits in a window without a cache, so the name
    // alone must not be enough to share.
    auto* loose = new COnOffButton_qarn3(window.get(), "mute");
    for (auto* x : {a, b, other, loose}) {
        x->setCombinedImage(fourFrameStrip());
        x->setnSubImages(4);
    }
    w.show();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(a->imageRecord(), b->imageRecord());
    EXPECT_EQ(a->imageRecord()->m_refCount, 2);
    EXPECT_NE(other->imageRecord(), a->imageRecord());
    EXPECT_FALSE(loose->imageRecordShared());
    // One record serves both "mute" buttons and one serves "solo"; the button in the other window
    // adds none.
    EXPECT_EQ(w.TCacheServer::size(), 2);
}

TEST_F(OnOffTest, AStripOfSeveralCategoriesNeverShares)
{
    CacheWindow w;
    auto* a = new COnOffButton_qarn3(&w, "multi");
    // The window does offer a cache, so the second category is what keeps this button from
    // sharing.
    a->setnImageCategories(2);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(a->imageRecordShared());
}

// Buttons of one strip in different windows (no shared image record) hold
// one copy of each cell, and each shows its own category's cell.
TEST_F(OnOffTest, ButtonsOfOneStripShareItsCellsAndShowTheirOwnCategory)
{
    QPixmap twoColumns(48, 44);
    twoColumns.fill(Qt::blue);
    // The left 24 columns get the four state colours and the right 24 stay blue in each row, so
    // blue identifies the second category whatever the state. The temporary painter ends with this
    // statement, before the pixmap is handed to the buttons.
    QPainter(&twoColumns).drawPixmap(0, 0, fourFrameStrip());
    QWidget otherWindow;
    auto* a = new COnOffButton_qarn3(window.get(), "a");
    auto* b = new COnOffButton_qarn3(&otherWindow, "b");
    auto* c = new COnOffButton_qarn3(&otherWindow, "c");
    for (auto* x : {a, b, c}) {
        x->setnImageCategories(2);
        x->setnSubImages(4);
        x->setCombinedImage(twoColumns);
    }
    c->setCurrentImage(1);
    window->show();
    otherWindow.show();
    QCoreApplication::processEvents();
    // Equal keys mean the same pixmap data, not merely equal pixels. Both buttons are off and show
    // the first category, so they need the same cell.
    EXPECT_EQ(a->staticPixmap().cacheKey(), b->staticPixmap().cacheKey());
    auto shown = [](QWidget* w) { return w->grab().toImage().pixelColor(12, 5); };
    EXPECT_EQ(shown(a), QColor(Qt::darkGray));
    EXPECT_EQ(shown(c), QColor(Qt::blue)) << "the second category's cell";
    a->setChecked(true);
    EXPECT_EQ(shown(a), QColor(Qt::green));
    EXPECT_EQ(shown(b), QColor(Qt::darkGray)) << "a shared cell is not changed by another button's state";
}

// A button whose picture covers it with no transparent pixel paints alone
// when it changes: its window is not painted again behind it. A picture with
// transparent pixels, or a greyed one, is painted over its window.
TEST_F(OnOffTest, APictureWithoutTransparencyPaintsAloneOtherwiseOverItsWindow)
{
    struct Case {
        const char* name;
        bool transparentPixel, disabled, paintsAlone;
    };
    const Case cases[] = {
        {"opaque", false, false, true},
        {"a transparent pixel", true, false, false},
        {"opaque, greyed", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new window; assigning it deletes the previous one together with
        // its button.
        window = std::make_unique<QWidget>();
        window->resize(100, 60);
        auto* b = button("FEkInputOn/kChannelOn");
        b->move(10, 10);
        QPixmap strip = fourFrameStrip();
        if (c.transparentPixel) {
            QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
            // The pixel lies in the on frame, rows 0 to 10. The image is converted to a format
            // with an alpha channel first, as it could not hold a transparent pixel otherwise.
            image.setPixelColor(0, 0, Qt::transparent);
            strip = QPixmap::fromImage(image);
        }
        b->setCombinedImage(strip);
        b->setnSubImages(4);
        b->setEnabled(!c.disabled);
        TTestClock clock;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bindWindow(0);
        clock.advance(NS_RepaintLimit::kSpacingMs); // past the hold of the first picture
        RepaintLog log(window.get());
        // The opposite of the current state is sent, so there is a real change to paint whatever
        // value the model started with.
        modelChange(b->boundElement(), b->boundParameter(), b->boundChannel(), b->isChecked() ? 0 : 1);
        // The time does not move on, so the repaint has to be due already.
        clock.advance(0);
        EXPECT_EQ(log.repaints.size(), 1u) << "after a quiet spell the change is shown at once";
        EXPECT_EQ(log.paintsOf(b), 1);
        EXPECT_EQ(log.paintsOf(window.get()), c.paintsAlone ? 0 : 1);
        // This attribute tells Qt that the widget fills all its pixels itself, so that Qt need not
        // paint the window behind it first.
        EXPECT_EQ(b->testAttribute(Qt::WA_OpaquePaintEvent), c.paintsAlone);
    }
}
