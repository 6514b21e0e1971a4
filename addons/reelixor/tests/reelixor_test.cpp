// The tape-deck editor: the deck type's image set, meter strips and label
// colours, the record switch's meters and pictures, VU adjust mode, and the
// tape movies read from the add-on's folder at their speed.

#include <gtest/gtest.h>

#include <QMovie>
#include <QTest>

#include "addons/reelixor/rx_reelixor.h"
#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_movie_label.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

namespace {
using DeckWindow = AddOnEffect_IEditorExtensions<Reelixor>;
constexpr short kLeftDeck = 11, kRecord = 44; // kEffectParam1; kBackupEffect/kEffectVUType
// The record switch is written to this table, while the deck types, speed and tape choice go to
// kEffect.
constexpr short kBackupEffect = 350;

// The host as the bundle's: the add-on's folder is the bundle's plug-ins.
class TFolderServices : public TPageServices {
public:
    // Gives the same folder to whichever add-on asks, and accepts a null out.
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3*, QString* out) override
    {
        if (out)
            *out = QStringLiteral(QARN_TEST_BUNDLE_DIR "/Resources/Plugins");
        return S_OK;
    }
};

// Compares the pixels through QImage, since two separately loaded pixmaps are different objects
// even when they show the same picture.
bool sameImage(const QPixmap& a, const QString& name)
{
    return a.toImage() == NS_Utilities::loadPixmap(name).toImage();
}
} // namespace

class ReelixorTest : public EffectModelFixture {
protected:
    // Reads the WindowText role, one of the two that colourLabels sets. The label must exist, as
    // the pointer is not checked.
    QColor colourOf(Reelixor* w, const char* label)
    {
        return w->control<CLabelDisplay_qarn3>(label)->palette().color(QPalette::WindowText);
    }
};

// Writes the left deck type to the model and follows it through menu, switcher, dials, meters and
// labels.
TEST_F(ReelixorTest, TheLeftDeckTypeChoosesImageSetStripsAndLabelColours)
{
    auto* w = open<DeckWindow>(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->effectType(), 57);
    EXPECT_EQ(w->size(), QSize(530, 270));
    set(kEffect, kLeftDeck, 2, 3);
    // Values written with set reach the widgets here, so each check has to come after it.
    deliver();
    EXPECT_EQ(w->leftDeck(), 3);
    EXPECT_EQ(w->control<CPixmapSwitcher_qarn3>("leftPixmapSwitcher")->getCurrentImageID(), 3);
    for (const char* dial : {"farLeftDial", "leftTopDial", "bottomLeftDial", "vuAdjustDial"})
        EXPECT_EQ(w->control<CDial_qarn3>(dial)->currentImage(), 3) << dial;
    // Compared with the model's own value for the right deck, so the check holds whatever that
    // value is, provided the left change did not leak across.
    EXPECT_EQ(w->control<CDial_qarn3>("farRightDial")->currentImage(), get(kEffect, 15, 2))
        << "the right keeps its own";
    EXPECT_EQ(w->control<COnOffButton_qarn3>("MakeUpToggle")->currentImage(), 3);
    EXPECT_EQ(w->control<CPixmapMeter_qarn3>("LevelMeter1")->category(), 3);
    // Deck 3 must load the file ending in 4, because the file numbers start at 1.
    EXPECT_TRUE(sameImage(w->control<CPixmapMeter_qarn3>("VuMeter1")->combinedImage(),
                          QStringLiteral("qarn_rlx_RQVuMeter1_4.png")));
    EXPECT_TRUE(sameImage(w->control<CPixmapMeter_qarn3>("VuMeter2")->combinedImage(),
                          QStringLiteral("qarn_rlx_RQVuMeter2_4.png")));
    for (const char* label : {"lHighDisplay", "lHighDisplay_2", "lHighDisplay_2_2", "lHighDisplay_2_2_2"})
        EXPECT_EQ(colourOf(w, label), QColor(255, 255, 255)) << label;
    EXPECT_EQ(colourOf(w, "lHighDisplay_2_2_2_2"), QColor(255, 0, 0)) << "the right deck is 0";
    // Covers both decks below kFirstWhiteDeck, and also shows that the labels go back from white
    // to red.
    for (int deck : {0, 1}) {
        set(kEffect, kLeftDeck, 2, deck);
        deliver();
        EXPECT_EQ(colourOf(w, "lHighDisplay"), QColor(255, 0, 0)) << deck;
    }
}

// Gives the right deck a type of its own before recording starts, so a meter that still followed
// the left deck would be noticed.
TEST_F(ReelixorTest, RecordingRebindsTheLevelMetersAndTakesTheRightDeck)
{
    auto* w = open<DeckWindow>(1);
    set(kEffect, 15, 1, 2); // the right deck: Swiss 85
    deliver();
    set(kBackupEffect, kRecord, 1, 1);
    deliver();
    EXPECT_EQ(w->recordState(), 1);
    EXPECT_TRUE(bindsTo(w->control<CPixmapMeter_qarn3>("LevelMeter1"), QStringLiteral("FEkMeterEffect/kMeterVU5"), 1));
    EXPECT_TRUE(bindsTo(w->control<CPixmapMeter_qarn3>("LevelMeter2"), QStringLiteral("FEkMeterEffect/kMeterVU6"), 1));
    // The category is the image set chosen by updateVUControls, here the right deck's 2.
    EXPECT_EQ(w->control<CPixmapMeter_qarn3>("LevelMeter1")->category(), 2) << "the right deck is active";
    // Deck 2 is the lowest that gives white, so this also checks the edge of the colour rule.
    EXPECT_EQ(colourOf(w, "lHighDisplay_2_2_2"), QColor(255, 255, 255)) << "the VU adjust label takes the right colour";
    auto* left = w->control<CPixmapSwitcher_qarn3>("leftPixmapSwitcher");
    auto* right = w->control<CPixmapSwitcher_qarn3>("rightPixmapSwitcher");
    EXPECT_TRUE(sameImage(left->combinedImage(), QStringLiteral("qarn_rlx_RQcomb_r_left.png")));
    EXPECT_TRUE(sameImage(right->combinedImage(), QStringLiteral("qarn_rlx_RQcomb_r_right.png")));
    // The pictures must touch without gap or overlap after the swap, although their widths may
    // have changed.
    EXPECT_EQ(right->x(), left->geometry().right() + 1);
    set(kBackupEffect, kRecord, 1, 0);
    deliver();
    // Switching recording off has to restore the first pair of meter bindings, not just leave the
    // second.
    EXPECT_TRUE(bindsTo(w->control<CPixmapMeter_qarn3>("LevelMeter1"), QStringLiteral("FEkMeterEffect/kMeterVU3"), 1));
    EXPECT_TRUE(bindsTo(w->control<CPixmapMeter_qarn3>("LevelMeter2"), QStringLiteral("FEkMeterEffect/kMeterVU4"), 1));
}

// The dial and its label must be visible exactly when the two lower meters are not.
TEST_F(ReelixorTest, VuAdjustPutsItsKnobInPlaceOfTheLowerMeters)
{
    auto* w = open<DeckWindow>(0);
    auto* adjust = w->control<COnOffButton_qarn3>("vuAdjustToggle");
    for (bool mode : {true, false}) {
        // A real click is needed, because the mode is tied to the clicked signal. The first turns
        // it on, the second off again.
        QTest::mouseClick(adjust, Qt::LeftButton);
        EXPECT_EQ(w->vuAdjustMode(), mode);
        EXPECT_EQ(w->control(QStringLiteral("vuAdjustDial"))->isVisible(), mode);
        EXPECT_EQ(w->control(QStringLiteral("lHighDisplay_2_2_2"))->isVisible(), mode);
        EXPECT_EQ(w->control(QStringLiteral("VuMeter2"))->isVisible(), !mode);
        EXPECT_EQ(w->control(QStringLiteral("LevelMeter2"))->isVisible(), !mode);
    }
}

// Builds its own add-on with a host, since the movie folder comes from the host's services when
// the editor is created.
TEST_F(ReelixorTest, TheTapeMoviesComeFromTheAddOnsFolderAtTheirSpeed)
{
    // Declared first so that it outlives the add-on, which is released at the end of the test.
    TFolderServices services;
    IGenericEditorPluginInterface_qarn3* withHost = qarn3_factory();
    withHost->Initialise(model.get(), &services);
    set(kEffect, kEffectType, 0, ownType());
    auto* w = dynamic_cast<DeckWindow*>(withHost->CreateEditor(1, nullptr));
    ASSERT_NE(w, nullptr);
    CMovieWidget_qarn3* movie = w->tapeMovie();
    // An index of -1 means that no movie is chosen yet; the choice is made in postInitialize.
    EXPECT_EQ(movie->currentMovieIndex(), -1) << "nothing before the attach";
    w->Attach(model.get());
    // Connects the widgets for unit 0, the unit that the set calls in this test write to.
    model->MAPI_connectWidgetTree(w, 0);
    deliver();
    ASSERT_EQ(movie->movieCount(), 2);
    EXPECT_EQ(movie->currentMovieIndex(), 0);
    EXPECT_TRUE(movie->movieAt(0)->isValid()) << movie->movieAt(0)->fileName().toStdString();
    // QMovie speeds are percentages: 50 is half speed, with the speed button off, and 100 is full
    // speed.
    EXPECT_EQ(movie->movieAt(0)->speed(), 50);
    EXPECT_EQ(movie->movieAt(1), nullptr) << "the new tape is read when it is first shown";
    set(kEffect, 19, 0, 1); // speed on
    set(kEffect, 20, 0, 1); // new tape
    deliver();
    EXPECT_EQ(movie->currentMovieIndex(), 1);
    EXPECT_EQ(movie->movieAt(1)->speed(), 100);
    // The speed change must also reach the tape that is no longer shown.
    EXPECT_EQ(movie->movieAt(0)->speed(), 100);
    EXPECT_EQ(movie->movieAt(1)->state(), QMovie::Running);
    // Read when shown, the tape still plays its frames one after the other.
    QList<int> frames;
    // The lambda fills a local list, which is still alive when the window and its movie are
    // deleted below.
    QObject::connect(movie->movieAt(1), &QMovie::frameChanged, movie, [&](int n) { frames << n; });
    // Runs the event loop in steps of 10 ms until four frames have come, and gives up after about
    // 3 seconds.
    for (int waited = 0; frames.size() < 4 && waited < 3000; waited += 10)
        QTest::qWait(10);
    ASSERT_GE(frames.size(), 4);
    const int count = movie->movieAt(1)->frameCount();
    // Each frame must follow the one before and wrap at the end: with 10 frames, 9 is followed by
    // 0. QMovie may report a count of 0 when it is unknown, and then only the plain step of one is
    // expected.
    for (int i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], count > 0 ? (frames[i - 1] + 1) % count : frames[i - 1] + 1) << i;
    EXPECT_FALSE(movie->movieAt(1)->currentPixmap().isNull());
    // The window goes before the add-on that created it.
    delete w;
    withHost->Release();
}
