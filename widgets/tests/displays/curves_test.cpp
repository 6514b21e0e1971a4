// The curve displays bound to the real model: what they follow, what copy,
// paste and reset write, what a drag on the EQ curve writes.
#include <QBuffer>
#include <QElapsedTimer>
#include <QDataStream>
#include <QPointer>
#include <QTest>

#include "platform/memapi/mem_repaint_limit.h"
#include "widgets/tests/displays/display_events.h"

#include "widgets/displays/curves/wdg_comp_curve.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/curves/wdg_geq_curve.h"
#include "widgets/tests/controls/repaint_log.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

// Element numbers in the model, with the parameter numbers or values used with them. The gains of
// the two GEQ sides are runs of 31 parameters, 9 to 39 on the left and 40 to 70 on the right, so a
// band is addressed as the first gain plus its index.
constexpr short kGEQ = 126;
constexpr short kRackMount = 125, kRackGeq31 = 1;
constexpr short kGainL1 = 9, kGainR1 = 40;
constexpr short kMixEQ = 83;
constexpr short kBackupKeySelect = 305, kKeySelectEQUpper = 49;

class CurveDisplays : public WidgetFixture { };

// The curve takes changes in as they come but renders only when it is painted, and paints with
// nothing new reuse the picture.
TEST_F(CurveDisplays, CompressorCurveFollowsItsParametersAndRendersOncePerBurst)
{
    auto* curve = new CCompCurve_qarn3(window.get());
    curve->setGeometry(0, 0, 90, 90);
    curve->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
    window->show();
    bindWindow(0);
    ASSERT_TRUE(curve->memAPIReady());
    const short e = curve->boundElement(), c = curve->boundChannel();
    modelChange(e, CCompCurve_qarn3::kDynaType, c, 2); // COMPRESSOR
    modelChange(e, curve->boundParameter(), c, -200);
    modelChange(e, CCompCurve_qarn3::kDynaGain, c, 60);
    EXPECT_EQ(curve->curveParams().threshold, -200);
    EXPECT_EQ(curve->curveParams().gain, 60);
    EXPECT_EQ(curve->curveParams().curveType, NS_Displays::kCurveCompressor);
    // The ratio follows too; the picture is rendered once for the paints that follow.
    model->setRecording(false);
    // Both changes are set before the one call of servicePendingChanges(), so that they reach the
    // curve as a single burst.
    model->MAPI_setValue(e, CCompCurve_qarn3::kDynaRatio, c, 9, MAPI_ALL_CLIENTS, 0);
    model->MAPI_setValue(e, CCompCurve_qarn3::kDynaKnee, c, 2, MAPI_ALL_CLIENTS, 0);
    model->servicePendingChanges();
    // Taken after the changes are delivered: a curve that rendered on delivery would have nothing
    // left to render below and would miss the expected + 1.
    const int before = curve->renderCount();
    // The window holds its repaints for the changes a moment; then it paints.
    QElapsedTimer held;
    held.start();
    // The time limit keeps a hold that never ends from hanging the test.
    while (NS_RepaintLimit::heldWindows() > 0 && held.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // repaint() paints before it returns. Two in a row, on top of any paint made during the wait,
    // must still add up to one render.
    curve->repaint();
    curve->repaint();
    EXPECT_EQ(curve->curveParams().ratio, 9);
    EXPECT_EQ(curve->renderCount(), before + 1);
    EXPECT_TRUE(model->writes().isEmpty()) << "a display writes nothing";
}

// Copy and paste go through a byte stream that does not tie the gains to a side, so what the left
// curve writes the right one can read into its own parameters.
TEST_F(CurveDisplays, GeqCopyOfOneSidePastesOntoTheOtherAndResetRestoresDefaults)
{
    auto* left = new CGEQCurve_qarn3(window.get());
    left->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
    left->setGeometry(0, 0, 571, 81);
    auto* right = new CGEQCurve_qarn3(window.get());
    right->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainR1"));
    right->setGeometry(0, 90, 571, 81);
    bindWindow(0);
    ASSERT_TRUE(left->memAPIReady());
    ASSERT_TRUE(right->memAPIReady());
    const short c = left->boundChannel();
    modelChange(kRackMount, 0, c, kRackGeq31); // a 31-band GEQ in the rack
    // The gains run from -30 to 30 in steps of 10 and repeat every 7 bands. Neighbouring bands
    // differ, so a paste shifted by one band fails.
    for (int i = 0; i < 31; ++i)
        modelChange(kGEQ, short(kGainL1 + i), c, (i % 7) * 10 - 30);

    QByteArray bytes;
    {
        // For copy and paste the data pointer of process() is really a QDataStream, hence the
        // casts here and below. The block ends the writing stream before the bytes are read.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        left->process(reinterpret_cast<const quint8*>(&out), kProcessCopy, 0);
    }
    EXPECT_TRUE(model->writes().isEmpty()) << "copy writes nothing";
    QDataStream in(bytes);
    right->process(reinterpret_cast<const quint8*>(&in), kProcessPaste, 0);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(model->MAPI_getValue(kGEQ, short(kGainR1 + i), c, 0, nullptr), (i % 7) * 10 - 30) << "band " << i;
    // One write per band and none besides, starting at the right side's first gain; a paste onto
    // the copied side would start at kGainL1.
    const QList<RecordingMemAPI::Write> pasted = model->writes();
    ASSERT_EQ(pasted.size(), 31);
    EXPECT_EQ(pasted.first().parameter, kGainR1);
    EXPECT_EQ(pasted.first().send, 1);

    // Drops the 31 pasted writes, so that the count below is that of the reset alone.
    model->clearWrites();
    // Reset reads no data, so the pointer may be null.
    right->process(nullptr, kProcessResetDefault, 0);
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(model->MAPI_getValue(kGEQ, short(kGainR1 + i), c, 0, nullptr),
                  model->MAPI_getDefault(kGEQ, short(kGainR1 + i), c, 0, nullptr));
    EXPECT_EQ(model->writes().size(), 31);
    // The left side is untouched.
    EXPECT_EQ(model->MAPI_getValue(kGEQ, kGainL1, c, 0, nullptr), -30);
}

TEST_F(CurveDisplays, GeqBarsFollowTheBandGains)
{
    auto* curve = new CGEQCurve_qarn3(window.get());
    curve->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
    curve->setGeometry(0, 0, 571, 81);
    window->show();
    bindWindow(0);
    modelChange(kRackMount, 0, curve->boundChannel(), kRackGeq31);
    modelChange(kGEQ, kGainL1, curve->boundChannel(), 150); // band 1 at +15 dB
    curve->repaint();
    // The level is finer than the parameter: 150 steps of 0.1 dB come out as 7680, which is 512
    // per dB.
    EXPECT_EQ(curve->levels()[0], 7680);
    // In a picture 81 rows high the middle is row 40. Row 20 is half way up the upper half, inside
    // the bar, and row 5 is above the bar's top, so the two pixels have to differ.
    const QImage img = curve->picture().toImage();
    // Column 1 carries a bar from the middle up three quarters of the upper half.
    EXPECT_NE(img.pixel(1, 40 - 20), img.pixel(1, 5));
}

class EqCurveDisplay : public WidgetFixture {
protected:
    // Makes a bound curve, owned by the window, whose four handles lie apart so that a press meets
    // only the one it is aimed at. The events are run at the end so that the tests start with no
    // repaint of the set-up still waiting.
    CEqCurve_qarn3* makeCurve(const char* address)
    {
        auto* curve = new CEqCurve_qarn3(window.get());
        curve->setGeometry(0, 0, 192, 178);
        curve->setNamedAddress(QString::fromLatin1(address));
        window->show();
        bindWindow(0);
        // Bands spread over the axis: 1/40-decade steps 20, 50, 80, 110.
        for (int band = 1; band <= 4; ++band)
            modelChange(curve->boundElement(), short(NS_Displays::eqBandParam(band, NS_Displays::kEqFreq)),
                        curve->boundChannel(), 30 * band - 10);
        QCoreApplication::processEvents();
        return curve;
    }
};

// In parallel mode the set holds more than the four bands: record 4 is a unity path with no
// filter, and record 5 is the high-pass in group 1, apart from the bands in group 0.
TEST_F(EqCurveDisplay, InputEqInParallelHasTheUnityAndHighPassRecords)
{
    CEqCurve_qarn3* curve = makeCurve("FEkInputEQ");
    ASSERT_TRUE(curve->memAPIReady());
    modelChange(curve->boundElement(), NS_Displays::kEQType, curve->boundChannel(), 1);
    modelChange(curve->boundElement(), NS_Displays::kEQ1Type, curve->boundChannel(), 0);
    modelChange(curve->boundElement(), NS_Displays::kEQ4Type, curve->boundChannel(), 0);
    QCoreApplication::processEvents();
    const NS_Displays::T_EQ_DATASET& set = curve->bandSet();
    // Asserted, not just expected, because the checks below index up to record 5.
    ASSERT_EQ(set.count, 6);
    EXPECT_EQ(set.bands[4].code, NS_Displays::kEqBandNone);
    EXPECT_EQ(set.bands[4].unity, 1);
    EXPECT_EQ(set.bands[5].code, NS_Displays::kEqBandHpf);
    EXPECT_EQ(set.bands[5].group, 1);
    EXPECT_EQ(set.bands[0].group, 0);
}

// Only the mix and stereo EQs write the bank. The other two have to leave it alone, which is
// checked both in the writes and in the value the model ends with.
TEST_F(EqCurveDisplay, TakingAHandleOfAMixOrStereoEqSelectsTheLowerEqBank)
{
    const struct {
        const char* address;
        bool writesBank;
    } cases[] = {{"FEkMixEQ", true}, {"FEkStereoEQ", true}, {"FEkInputEQ", false}, {"FEkMatrixEQ", false}};
    for (const auto& t : cases) {
        CEqCurve_qarn3* curve = makeCurve(t.address);
        ASSERT_TRUE(curve->memAPIReady()) << t.address;
        // Starting from the upper bank makes the write of 0 a real change; from 0, a missing write
        // would not show in the final value.
        modelChange(kBackupKeySelect, kKeySelectEQUpper, 0, 1); // the upper bank is selected
        model->clearWrites();
        curve->repaintScreen();
        // Handles count from 0 and bands from 1, so handle 2 is band 3, one of the lower four.
        press(curve, curve->handlePoint(2));
        EXPECT_EQ(curve->selectedHandle(), 2) << t.address;
        release(curve, curve->handlePoint(2));
        const QList<RecordingMemAPI::Write> bank = model->writesTo(kBackupKeySelect, kKeySelectEQUpper);
        // Both sides are negated: the list is empty exactly where no bank write is expected. The
        // loop below then runs only for the mix and stereo EQs.
        EXPECT_EQ(bank.isEmpty(), !t.writesBank) << t.address;
        for (const RecordingMemAPI::Write& w : bank) {
            EXPECT_EQ(w.channel, 0);
            EXPECT_EQ(w.value, 0) << "bands 1 to 4 are the lower bank";
            EXPECT_EQ(w.send, 1);
            EXPECT_EQ(w.mask, model->MAPI_allClientsMask(nullptr));
        }
        EXPECT_EQ(model->MAPI_getValue(kBackupKeySelect, kKeySelectEQUpper, 0, 0, nullptr), t.writesBank ? 0 : 1)
            << t.address;
        // The next case puts its curve in the same rectangle of the same window, so this one has
        // to go first; the window would otherwise keep it until the end of the test.
        delete curve;
    }
}

// The column of the drag gives the frequency and the row gives the gain. Handle 1 is band 2, so
// the writes are looked up with band number 2.
TEST_F(EqCurveDisplay, DraggingAHandleWritesFrequencyAndGain)
{
    CEqCurve_qarn3* curve = makeCurve("FEkMixEQ");
    ASSERT_TRUE(curve->memAPIReady());
    ASSERT_EQ(curve->boundElement(), kMixEQ);
    const short c = curve->boundChannel();
    model->clearWrites();
    curve->repaintScreen();
    const QPoint handle = curve->handlePoint(1);
    press(curve, handle);
    EXPECT_EQ(curve->selectedHandle(), 1);
    move(curve, QPoint(100, 0));
    release(curve, QPoint(100, 0));
    const auto freq = model->writesTo(kMixEQ, short(NS_Displays::eqBandParam(2, NS_Displays::kEqFreq)));
    const auto gain = model->writesTo(kMixEQ, short(NS_Displays::eqBandParam(2, NS_Displays::kEqGain)));
    // One move makes one write per parameter, and the release at the same point adds none. The
    // sizes are asserted because the first elements are read next.
    ASSERT_EQ(freq.size(), 1);
    ASSERT_EQ(gain.size(), 1);
    // The axis counts frequency in steps half as large as the parameter's, so its value is halved,
    // with any remainder dropped.
    EXPECT_EQ(freq[0].value, curve->axes().xPosToFreqMem(100) / 2);
    EXPECT_EQ(gain[0].value, 180) << "the top row writes 18.0 dB";
    EXPECT_EQ(gain[0].channel, c);
}

// The drag changes the row as well as the column, so a curve that did not treat the low-pass band
// apart would write a gain too.
TEST_F(EqCurveDisplay, DraggingALowPassBandWritesOnlyItsFrequency)
{
    CEqCurve_qarn3* curve = makeCurve("FEkMixEQ");
    // It takes both the type and the on switch to make band 4 the low-pass band here.
    modelChange(kMixEQ, NS_Displays::kEQ4Type, curve->boundChannel(), 2);
    modelChange(kMixEQ, NS_Displays::kEQ4LPFOn, curve->boundChannel(), 1);
    QCoreApplication::processEvents();
    model->clearWrites();
    press(curve, curve->handlePoint(3));
    ASSERT_EQ(curve->selectedHandle(), 3);
    move(curve, QPoint(60, 30));
    EXPECT_EQ(model->writesTo(kMixEQ, short(NS_Displays::eqBandParam(4, NS_Displays::kEqFreq))).size(), 1);
    EXPECT_TRUE(model->writesTo(kMixEQ, short(NS_Displays::eqBandParam(4, NS_Displays::kEqGain))).isEmpty());
}

TEST_F(EqCurveDisplay, ACurveBoundBeforeItsWindowIsShownPaintsOnceWithTheWindow)
{
    // An editor window (a page of the workspace, which shows already) binds
    // its controls, then shows itself, before the event loop runs again: the
    // curve draws nothing while hidden, and the window's first paint shows
    // it, with no second paint of the whole window.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Set before the curve exists, so the curve can only get this gain from the model when it is
    // bound.
    modelChange(kMixEQ, short(NS_Displays::eqBandParam(2, NS_Displays::kEqGain)), 0, 120);
    auto* page = new QWidget(window.get());
    page->setGeometry(0, 0, 200, 180);
    page->setAutoFillBackground(true);
    // Hidden explicitly, so that the page appears only through its own show() below.
    page->hide();
    auto* curve = new CEqCurve_qarn3(page);
    curve->setGeometry(0, 0, 192, 178);
    curve->setNamedAddress(QStringLiteral("FEkMixEQ"));
    // Binds the controls of this page alone, as the window around it is already showing.
    model->MAPI_connectWidgetTree(page, 0);
    ASSERT_TRUE(curve->memAPIReady());
    EXPECT_FALSE(curve->repaintPending()) << "a hidden curve asks for no repaint";
    // Started before the page is shown, so that the very first paint is counted.
    RepaintLog log(page);
    page->show();
    QElapsedTimer guard;
    guard.start();
    while (log.paintsOf(page) == 0 && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(log.paintsOf(page), 1) << "the window is painted when shown";
    // Handling one posted event can post another, so a single pass might miss a late second paint.
    for (int pass = 0; pass < 3; ++pass) // what the first paint left posted
        QCoreApplication::processEvents();
    EXPECT_EQ(log.paintsOf(page), 1);
    EXPECT_EQ(log.paintsOf(curve), 1);
    // Counted from the curve's creation, so it also shows that nothing was rendered while the
    // curve was hidden.
    EXPECT_EQ(curve->renderCount(), 1);
    // The axis takes hundredths of a dB and the parameter tenths: 120 and 1200 are both 12 dB.
    EXPECT_EQ(curve->handlePoint(1).y(), curve->axes().gainMemToYPos(1200)) << "the bound gain is shown";
}

// The first half shows that repeated changes share one posted repaint, the second that deleting
// the display cancels it.
TEST_F(EqCurveDisplay, ABurstOfChangesPostsOneRepaintThatNeverReachesAGoneDisplay)
{
    CEqCurve_qarn3* curve = makeCurve("FEkMixEQ");
    QCoreApplication::processEvents();
    const int before = curve->renderCount();
    // The curve is told directly, without the model, so that all ten notices come before the event
    // loop can run.
    for (int i = 0; i < 10; ++i)
        curve->process(nullptr, kProcessValueChanged, 0);
    EXPECT_TRUE(curve->repaintPending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(curve->repaintPending());
    EXPECT_EQ(curve->renderCount(), before + 1);

    // Leaves a repaint posted at the moment of deletion. Qt removes the events still posted to an
    // object when it is destroyed, so the next run of the loop must not call into the deleted
    // curve.
    curve->process(nullptr, kProcessValueChanged, 0);
    QPointer<CEqCurve_qarn3> guard(curve);
    delete curve;
    QCoreApplication::processEvents(); // the posted recalculation is dropped
    EXPECT_TRUE(guard.isNull());
}

} // namespace
