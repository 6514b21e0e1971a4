// The branded GEQ add-on: its ten kinds, the bands still free of each side
// and the faders they disable, each side's searcher and flat, and the
// linking dialog of the two sides.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "addons/stratageq/sgq_linking.h"
#include "addons/stratageq/sgq_window.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {
// Elements of the test model.
constexpr short kRackMount = 125, kGEQ = 126;
// Parameters of the GEQ element. The on, flat and available parameters have R right after L, so
// the tests reach side B by adding 1. The gains are in blocks instead: 31 bands from 9 to 39 for
// L, then R from 40.
constexpr short kLRLink = 2, kOnL = 3, kOnR = 4, kFlatL = 5, kFlatR = 6, kAvailableL = 7, kGainL1 = 9, kGainR1 = 40;
constexpr int kStrata = 2;

// Must be called before the action that opens the dialog, because that action blocks. The zero
// timer then fires inside the dialog's own event loop, where the dialog is the active modal
// widget. If none is active by then, f is not called.
void onNextModal(std::function<void(QWidget*)> f)
{
    QTimer::singleShot(0, [f] {
        if (QWidget* w = QApplication::activeModalWidget())
            f(w);
    });
}
} // namespace

// Drives the add-on through its factory interface, as a host would, against the fixture's model.
// At most one editor window exists at a time, and it belongs to the fixture.
class StrataGEQTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        addOn->Initialise(model.get(), &services);
        // All eight rack units are mounted as this type before any window opens, so a test may
        // pick any unit from 0 to 7.
        for (short r = 0; r < 8; ++r)
            set(kRackMount, 0, r, kStrata);
    }
    void TearDown() override
    {
        // The window goes before the add-on that made it is released, and the events still queued
        // are processed in between.
        delete window;
        QCoreApplication::processEvents();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    // Kinds 1 to 9 only, since the result is cast to the editor window. The model is attached
    // before the unit is set, and settle then carries out what both steps left pending.
    StrataGEQIEditorExtensions* open(unsigned kind, int unit)
    {
        delete window;
        window = static_cast<StrataGEQIEditorExtensions*>(addOn->CreateEditor(kind, nullptr));
        addOn->GetEditorExtensions(window, nullptr)->Attach(model.get());
        window->setChannel(unit);
        settle();
        return window;
    }
    // Carries out pending refreshes directly instead of waiting for them. The unit change comes
    // first, because it rebinds the controls that the side refreshes read.
    void settle()
    {
        deliver();
        if (window->pendingUnitChanges() > 0)
            window->performUnitChange();
        for (int side : {0, 1})
            if (window->pendingSideRefreshes(side) > 0)
                side == 0 ? window->refreshSideA() : window->refreshSideB();
        deliver();
    }
    // Executes the linking dialog for a unit and returns its writes in order, each as
    // element/parameter/channel=value. With a null button nothing is clicked, which suits a linked
    // unit, where only the question appears; yes sets the answer to it.
    QStringList run(int unit, const char* button, bool yes = false)
    {
        auto* d = static_cast<StrataGEQLinkingIEditorExtensions*>(addOn->CreateEditor(10, nullptr));
        d->Attach(model.get());
        d->setProperty("channel", unit);
        if (button)
            onNextModal([button](QWidget* w) {
                // The cast leaves any other modal widget, such as a message box, alone.
                if (auto* dialog = qobject_cast<Linking*>(w))
                    dialog->findChild<QPushButton*>(QLatin1String(button))->click();
            });
        dialogs.standardAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
        // Cleared just before Execute, so the result holds none of the writes made while setting
        // up.
        model->clearWrites();
        d->Execute();
        // Delivers the deferred deletions that wait for an event loop; the dialog is not used
        // after this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList out;
        for (const auto& wr : model->writes())
            out << QStringLiteral("%1/%2/%3=%4").arg(wr.element).arg(wr.parameter).arg(wr.channel).arg(wr.value);
        return out;
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    TPageServices services;
    StrataGEQIEditorExtensions* window = nullptr;
};

TEST_F(StrataGEQTest, TenKindsTheLinkingDialogAloneACommand)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 10u);
    EditorInfo* info = addOn->GetEditorInfo(10, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->flags, 0x29);
    // The dialog is listed under the same class id that the editor's linkingClassId returns, which
    // is how the link button finds it.
    EXPECT_EQ(info->classId.toQUuid(), StrataGEQEditorGuid.toQUuid());
    addOn->FreeEditorInfo(info);
    info = addOn->GetEditorInfo(9, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("GEQ Editor - 9"));
    EXPECT_EQ(info->flags, 0x1);
    addOn->FreeEditorInfo(info);
    EXPECT_EQ(open(4, 0)->windowTitle(), QStringLiteral("StrataGEQ Editor [Locked]"));
}

TEST_F(StrataGEQTest, EachSideShowsItsFreeBandsAndDrawsItsFadersByOnAndFreeBands)
{
    set(kGEQ, kOnL, 3, 1);
    set(kGEQ, kFlatL, 3, 1); // a flat side has all its bands free
    StrataGEQIEditorExtensions* w = open(1, 3);
    // Each side as the model has it: the count in white above 3, amber from
    // 3 down; a fader disabled when its side is off, or when no band is free
    // and its own gain is 0.
    auto check = [&](const char* when) {
        // The expected values are read from the model each time, so the check does not depend on
        // how many bands the model counts as free.
        for (int side : {0, 1}) {
            const int free = model->MAPI_getValue(kGEQ, short(kAvailableL + side), 3, 0, nullptr);
            const bool on = model->MAPI_getValue(kGEQ, short(kOnL + side), 3, 0, nullptr) != 0;
            auto* label = static_cast<CLabelDisplay_qarn3*>(
                w->control(side ? QStringLiteral("available_faders_B") : QStringLiteral("available_faders_A")));
            EXPECT_EQ(label->normalText(), QStringLiteral(" %1 ").arg(free)) << when << side;
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      free > 3 ? QColor(255, 255, 255) : QColor(255, 204, 0))
                << when << side;
            for (CFader_qarn3* f : w->faderBank(side).faders()) {
                const int gain = model->MAPI_getValue(kGEQ, f->boundParameter(), 3, 0, nullptr);
                EXPECT_EQ(f->usesDisabledImage(), !on || (free == 0 && gain == 0)) << when << side;
            }
        }
    };
    check("at first");
    // Steps over every other band: parameters 9, 11 and so on up to 19, which are bands 1 to 11 of
    // side A. Side B keeps its gains and is checked alongside.
    for (int band = 0; band < 6; ++band)
        set(kGEQ, short(kGainL1 + 2 * band), 3, 20);
    settle();
    check("bands in use");
    set(kGEQ, kOnL, 3, 0);
    settle();
    check("side A off");
}

TEST_F(StrataGEQTest, EachSideSearchesItsOwnOutputAndFlattensOnlyItsOwnGains)
{
    StrataGEQIEditorExtensions* w = open(9, 5);
    // Two outputs per unit: unit 5 has 10 for side A and 11 for side B.
    EXPECT_EQ(w->outputSearcher(0)->searchValue(), 10);
    EXPECT_EQ(w->outputSearcher(1)->searchValue(), 11);
    EXPECT_EQ(w->faderBank(1).faders().first()->boundParameter(), kGainR1);
    EXPECT_EQ(w->faderBank(1).faders().first()->boundChannel(), 5);
    model->clearWrites();
    // Queued before the click, since the click does not return until the question is answered.
    onNextModal([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
    static_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("eqflat_A")))->click();
    EXPECT_EQ(model->writesTo(kGEQ, kFlatL).size(), 1);
    EXPECT_TRUE(model->writesTo(kGEQ, kFlatR).isEmpty());
}

TEST_F(StrataGEQTest, TheLinkingDialogWritesTheSidesLinkAndResetClearsTheUnitsFaderAssignment)
{
    // Element 126, parameter 2 (the link), unit 2, value 2 for B -> A. The link is then set back
    // to 0, as a linked unit would only bring up the question in the next run.
    EXPECT_EQ(run(2, "right2left_button"), QStringList {"126/2/2=2"});
    set(kGEQ, kLRLink, 2, 0);
    EXPECT_EQ(run(2, "left2right_button"), QStringList {"126/2/2=1"});
    // Linked: only the question; Yes breaks it.
    set(kGEQ, kLRLink, 2, 2);
    EXPECT_EQ(run(2, nullptr, true), QStringList {"126/2/2=0"});
    EXPECT_TRUE(dialogs.asked.contains(QStringLiteral("Break Link? (A-B)")));
    // Unit 3: both flats on, both sides off, then the fader assignments 2 * 3 and 2 * 3 + 1
    // cleared. The link A -> B comes last, after the sides have been reset.
    EXPECT_EQ(run(3, "resetBoth_button"), (QStringList {"126/5/3=1", "126/6/3=1", "126/3/3=0", "126/4/3=0", "306/0/6=0",
                                                        "306/0/7=0", "126/2/3=1"}));
    EXPECT_EQ(run(3, "cancel_button"), QStringList());
}
