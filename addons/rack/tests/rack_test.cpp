// The rack add-on: its editor records; the rack window's two pages, each
// opened once; the GEQ/effect page's eight slots; a slot's patch lists per
// console model, its fader miniature, its names beside the popups, its
// outputs and its double clicks; the head-amp page's strips and their
// addresses and visibility.

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/rack/rk_geq_effect_page.h"
#include "addons/rack/rk_head_amp_page.h"
#include "addons/rack/rk_head_amp_strip.h"
#include "addons/rack/rk_rack_slot.h"
#include "addons/rack/rk_rack_window.h"
#include "addons/common/tests/bound_to.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

using namespace NSRackSlot;

namespace {

// These are the first argument of set and get, followed by parameter, channel and value. For the
// mount and GEQ elements the channel is the zero-based rack; for the effect element it is the rack
// minus 4, so rack index 6 uses channel 2.
constexpr short kRackMountElement = 125, kGEQElement = 126, kEffectElement = 127, kKeySelect = 305;
constexpr short kPatchInInput = 138, kPatchInInsertMix = 140, kPatchOutRackSrc = 151;

// The host as the rack windows use it: the rack's own kinds are made by the
// add-on and attached to the model; a rack module window is recorded.
class TRackServices : public TPageServices {
public:
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    IMemAPI* model = nullptr;
    QList<int> openedKinds;
    // Only one opening fails: the counter moves on past this value, and later openings succeed
    // again. The default of -1 matches no opening.
    int failAt = -1; // the n-th opening of a rack kind (0-based) fails
    int opening = 0;
    struct Module {
        int kind, flags;
        QWidget* window;
    };
    QList<Module> modules;
    // Owns the recorded module windows until the services go, so the pointers in modules stay
    // usable during a test. Rack editors are not added, since their opener embeds them.
    QList<QWidget*> made;

    ~TRackServices() override { qDeleteAll(made); }
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int flags) override
    {
        if (classId == RackModuleEditorGuid.toQUuid()) {
            // A bare widget is enough here: the slot under test sets the "channel" property on the
            // window it receives, and the tests read it back.
            auto* w = new QWidget;
            made << w;
            modules.append({number, flags, w});
            if (out)
                *out = w;
            return S_OK;
        }
        // The class test comes first, so requests for foreign classes do not advance the counter.
        if (classId != RackEditorGuid.toQUuid() || opening++ == failAt)
            return E_FAIL;
        // Recorded before Attach, because attaching a page opens its slots or strips through this
        // same function. The list therefore shows a page ahead of its children, and the page takes
        // the lower opening number.
        openedKinds << number;
        QWidget* w = addOn->CreateEditor(unsigned(number), nullptr);
        if (!w)
            return E_FAIL;
        addOn->GetEditorExtensions(w, nullptr)->Attach(model);
        if (out)
            *out = w;
        return S_OK;
    }
};

// The group sizes of a popup's list, as its override gives them.
QString groups(const CPopup_qarn3* popup)
{
    QStringList parts;
    // Sizes 1, 32 and 16 become "1;32;16", which lets a whole list layout be compared as one
    // string.
    for (qint16 g : popup->groupSizes())
        parts << QString::number(g);
    return parts.join(QLatin1Char(';'));
}

// Whether the popup's list offers the raw value (a list still untouched
// is read from the model first).
bool offers(CPopup_qarn3* popup, int raw)
{
    if (!popup->hasMapping() && popup->labels().isEmpty())
        popup->createDynamicStringList();
    // Looks up the raw value, not a list position; the two differ as soon as a list leaves out a
    // range of values.
    return popup->indexFromRaw(raw) >= 0;
}

} // namespace

class RackTest : public AddOnServicesFixture<QWidget, TRackServices> {
protected:
    void prepareServices() override
    {
        // OpenEditor needs both: the add-on to create a rack editor and the model to attach it to.
        services.addOn = addOn;
        services.model = model.get();
    }
    template <class W> W* open(unsigned kind)
    {
        // Starts at a value other than S_OK, so the check proves that CreateEditor wrote the
        // result.
        int hr = -1;
        // Created straight from the add-on, not through the services: this editor neither counts
        // towards failAt nor appears in openedKinds, only the children it opens do.
        QWidget* w = addOn->CreateEditor(kind, &hr);
        EXPECT_EQ(hr, S_OK);
        // The fixture holds one window at a time, so a pointer from an earlier open or slot call
        // is dangling after the next one.
        delete window;
        window = w;
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        deliver();
        return qobject_cast<W*>(w);
    }
    GEQEffectRack* slot(int rack)
    {
        auto* s = open<GEQEffectRack>(RackAddOn::kRackSlot);
        s->setRackIndex(rack);
        deliver();
        return s;
    }
    short resolve(const char* key, short* parameter = nullptr)
    {
        // The empty second record ends the table. The call fills in element and parameter of the
        // first record in place.
        TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
        model->MAPI_resolveNameTable(names);
        if (parameter)
            *parameter = names[0].parameter;
        return names[0].element;
    }
    // The tests call this before they open a slot or strip, so the editor is built for the chosen
    // model.
    void setModel(int consoleModel) { model->MAPI_xtnd(nullptr)->MAPI_setConsoleModel(consoleModel); }
};

TEST_F(RackTest, TheEditorRecordsPublishOneMenuItemAndTwoKindsWithManyWindows)
{
    // The count is not the highest kind number: records exist for 1 to 5 and also for 7, while 0
    // and 6 cannot be created.
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 5u);
    const struct {
        unsigned kind;
        uint16_t flags;
    } cases[] = {{1, kEditorSingleInstance}, {2, kEditorSingleInstance}, {3, 0}, {4, kEditorSingleInstance}, {5, 0},
                 {7, kEditorSingleInstance}};
    // Flags of 0 mark the kinds that may have several windows. Kind 5, for example, is the
    // head-amp strip, of which one page opens six.
    for (const auto& c : cases) {
        int hr = -1;
        EditorInfo* info = addOn->GetEditorInfo(c.kind, &hr);
        ASSERT_NE(info, nullptr) << "kind " << c.kind;
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(info->classId.toQUuid(), RackEditorGuid.toQUuid());
        EXPECT_EQ(*info->title, QStringLiteral("Rack"));
        EXPECT_EQ(info->flags, c.flags) << "kind " << c.kind;
        EXPECT_EQ(info->menuPath != nullptr, c.kind == 1) << "kind " << c.kind;
        if (c.kind == 1) {
            EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Rack[/]RACK"));
            EXPECT_EQ(*info->shortcut, QStringLiteral("Ctrl+6"));
            EXPECT_EQ(info->menuGroup, 300);
            EXPECT_EQ(info->menuOrder, 700);
            EXPECT_EQ(QByteArray(info->windowTag), QByteArray("RACKEDIT"));
        }
        addOn->FreeEditorInfo(info);
    }
    for (unsigned kind : {0u, 6u}) {
        // Starts as success here, the reverse of the loop above, so E_FAIL has to come from the
        // call.
        int hr = 0;
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
}

TEST_F(RackTest, EachTabPageIsOpenedOnceAndTheSavedTabOpensOnItsPage)
{
    Rack* rack = open<Rack>(RackAddOn::kRackWindow);
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->size(), Rack::kSize);
    // Attaching only posts postInitialize; the first page is opened when the event loop runs it.
    QCoreApplication::processEvents(); // the first tab
    EXPECT_EQ(rack->currentPageIndex(), Rack::kGEQEffectPage);
    ASSERT_NE(qobject_cast<GEQEffect*>(rack->pageEditor(Rack::kGEQEffectPage)), nullptr);
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kGEQEffectPage), 1);
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kRackSlot), 8);

    // Goes to tab 1, back to 0 and to 1 again. Only the first visit to tab 1 opens anything,
    // namely the page and its six strips; the later switches find their editor already in the
    // window's map.
    emit rack->tabChanged(Rack::kExternalHAPage);
    emit rack->tabChanged(Rack::kGEQEffectPage);
    emit rack->tabChanged(Rack::kExternalHAPage);
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kGEQEffectPage), 1);
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kHeadAmpPage), 1);
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kHeadAmpStrip), 6);
    QVariant saved;
    EXPECT_EQ(rack->SavePrivateData(saved), S_OK);
    EXPECT_EQ(saved.toUInt(), 1u);

    // An index without a page is still recorded as current, but goSetupPage gets kind -1 and
    // returns before it asks the host.
    rack->slotTabChanged(5);
    EXPECT_EQ(rack->currentPageIndex(), 5);
    EXPECT_EQ(rack->pageEditor(5), nullptr);

    // Reopened from the window list: the saved tab is the first shown.
    services.openedKinds.clear();
    delete window;
    auto* restored = qobject_cast<Rack*>(window = addOn->CreateEditor(RackAddOn::kRackWindow, nullptr));
    addOn->GetEditorExtensions(restored, nullptr)->Attach(model.get());
    // Must come before the events are processed. The saved tab is then current when the posted
    // postInitialize runs, which asks for tab 1 again instead of falling back to 0. The exact list
    // of opened kinds below shows that the GEQ page was not opened on the way.
    EXPECT_EQ(restored->LoadPrivateData(QVariant(1u)), S_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(restored->currentPageIndex(), Rack::kExternalHAPage);
    EXPECT_EQ(services.openedKinds, (QList<int> {RackAddOn::kHeadAmpPage, 5, 5, 5, 5, 5, 5}));
}

TEST_F(RackTest, APageThatFailsToOpenStaysEmptyAndIsTriedAgain)
{
    // Opening 0 is the GEQ page itself. It fails once, the head-amp page opens as the next one,
    // and the return to tab 0 makes a fresh attempt because no editor was stored for it.
    services.failAt = 0;
    Rack* rack = open<Rack>(RackAddOn::kRackWindow);
    QCoreApplication::processEvents();
    EXPECT_EQ(rack->pageEditor(Rack::kGEQEffectPage), nullptr);
    emit rack->tabChanged(Rack::kExternalHAPage);
    emit rack->tabChanged(Rack::kGEQEffectPage);
    EXPECT_NE(rack->pageEditor(Rack::kGEQEffectPage), nullptr);
}

TEST_F(RackTest, PlaceholderNHoldsRackNMinusOneAndAFailureEmptiesTheRest)
{
    auto* page = open<GEQEffect>(RackAddOn::kGEQEffectPage);
    for (int i = 0; i < GEQEffect::kRacks; ++i) {
        auto* s = page->placeholder(i)->findChild<GEQEffectRack*>();
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->rackIndex(), i);
        EXPECT_EQ(s->geometry(), QRect(QPoint(0, 0), GEQEffectRack::kSize));
    }
    EXPECT_EQ(page->placeholder(4)->y(), 332);
    addOn->GetEditorExtensions(page, nullptr)->Attach(model.get());
    EXPECT_EQ(services.openedKinds.count(RackAddOn::kRackSlot), 8) << "the same model again opens nothing";

    // The first page has used up openings 0 to 7, so the count restarts for the second. Only
    // opening 5 would fail, yet placeholders 5, 6 and 7 are all expected empty: the page has to
    // stop at the first failure rather than skip it.
    services.opening = 0;
    services.failAt = 5; // rack 6
    page = open<GEQEffect>(RackAddOn::kGEQEffectPage);
    for (int i = 0; i < GEQEffect::kRacks; ++i)
        EXPECT_EQ(page->placeholder(i)->findChild<GEQEffectRack*>() != nullptr, i < 5) << i;
}

TEST_F(RackTest, TheMiniatureKnobsFollowTheGainOverTheirTravel)
{
    // Integer division gives 30, the height of one channel's half. A gain of 150 moves the knob 17
    // px from the centre at 30, to 13 or 47, and the second channel lies 30 px lower, so -150
    // lands at 77.
    const int half = 61 / 2;
    EXPECT_EQ(knobY31(150, true, half), 13);
    EXPECT_EQ(knobY31(0, true, half), 30);
    EXPECT_EQ(knobY31(-150, true, half), 47);
    EXPECT_EQ(knobY31(-150, false, half), 47 + half);
    EXPECT_EQ(knobY31(75, true, half), 21); // 8.5 + 13, truncated
    // Here the full range from 150 to -150 covers 20 px, from 5 down to 25.
    EXPECT_EQ(knobYStrata(150, 0, 0), 5);
    EXPECT_EQ(knobYStrata(-150, 0, 0), 25);
    EXPECT_EQ(knobYStrata(150, 1, 30), 62);
    EXPECT_EQ(knobYStrata(-150, 1, 0), 52);
    // The four states cover both channels on, only the first, only the second, and none. The
    // module page test relies on the third when it expects image 2 with only channel B on.
    EXPECT_EQ(strataState(true, true), 0);
    EXPECT_EQ(strataState(true, false), 1);
    EXPECT_EQ(strataState(false, true), 2);
    EXPECT_EQ(strataState(false, false), 3);
}

// A slot draws the miniature it shows once for all the gains a delivery
// changes; the one it does not show is drawn when it is shown.
TEST_F(RackTest, AGainChangeRedrawsTheShownMiniatureOnly)
{
    GEQEffectRack* s = slot(2);
    set(kRackMountElement, 0, 2, kMount31BandGEQ);
    set(kGEQElement, 3, 2, 1);
    set(kGEQElement, 4, 2, 1);
    deliver();
    ASSERT_EQ(s->moduleStack()->currentIndex(), int(kMount31BandGEQ));
    auto* geq31 = qobject_cast<CPixmapSwitcher_qarn3*>(s->control(QStringLiteral("pixmapSwitcher_31GEQ")));
    auto* strata = qobject_cast<CPixmapSwitcher_qarn3*>(s->control(QStringLiteral("pixmapSwitcher_strataGEQ")));
    ASSERT_TRUE(geq31 && strata);
    // The shown miniature is compared by pixels, as its picture has to differ. For the hidden one
    // the pixmap's cache key is the stricter test: it would change even if a redraw produced the
    // same picture.
    const QImage before31 = geq31->combinedImage().toImage();
    const qint64 strataKey = strata->combinedImage().cacheKey();
    short left = -1, right = -1;
    resolve("kGEQ/kGEQGainL1", &left);
    resolve("kGEQ/kGEQGainR1", &right);
    ASSERT_GE(left, 0);
    // The 31 bands follow one another from the first parameter of each side. Left and right
    // alternate between -150 and 150 in opposite phase, so every knob of the shown miniature ends
    // at a limit of its travel.
    for (short b = 0; b < 31; ++b) {
        set(kGEQElement, short(left + b), 2, b % 2 ? 150 : -150);
        set(kGEQElement, short(right + b), 2, b % 2 ? -150 : 150);
    }
    deliver();
    EXPECT_NE(geq31->combinedImage().toImage(), before31) << "the shown miniature follows the gains";
    EXPECT_EQ(strata->combinedImage().cacheKey(), strataKey) << "the other is left alone";
    set(kRackMountElement, 0, 2, kMountStrataGEQ);
    // The gains are not touched again, so the new picture can only come from the change of module
    // page.
    deliver();
    ASSERT_EQ(s->moduleStack()->currentIndex(), int(kMountStrataGEQ));
    EXPECT_NE(strata->combinedImage().cacheKey(), strataKey) << "and drawn when shown";
}

TEST_F(RackTest, TheModulePageFollowsTheMountTypeAndOnlyRacksFiveToEightTakeAnEffect)
{
    // One rack from each half: index 2 takes GEQs only, index 5 may also hold an effect.
    for (int rack : {2, 5}) {
        GEQEffectRack* s = slot(rack);
        auto* mount = qobject_cast<CPopup_qarn3*>(s->control(QStringLiteral("popupMountModule")));
        EXPECT_EQ(mount->labels(), rack < 4 ? QStringLiteral("BLANK;31BandGEQ;StrataGEQ")
                                            : QStringLiteral("BLANK;31BandGEQ;StrataGEQ;EFFECT"));
        EXPECT_TRUE(boundTo(model.get(), mount, "kRackMount/kRackMountType", rack));
        auto* bypass = dynamic_cast<TMemProxy_qarn3*>(s->control(QStringLiteral("onOff_effect")));
        // The effect controls have an address only on racks 5 to 8; on the others the proxy must
        // stay unbound.
        EXPECT_EQ(bypass->memAPIReady(), rack >= 4);
        // The mount type doubles as the page index of the module stack. Only the three types that
        // both racks accept are tried here; the effect follows separately on rack index 6.
        for (int t : {kMountStrataGEQ, kMount31BandGEQ, kMountBlank}) {
            set(kRackMountElement, 0, short(rack), t);
            set(kGEQElement, 3, short(rack), 0);
            set(kGEQElement, 4, short(rack), 1);
            deliver();
            s->updateWidgets();
            EXPECT_EQ(s->moduleStack()->currentIndex(), t);
        }
        // Parameter 3 is off and parameter 4 on, which is strataState(false, true).
        auto* strata = qobject_cast<CPixmapSwitcher_qarn3*>(s->control(QStringLiteral("pixmapSwitcher_strataGEQ")));
        EXPECT_EQ(strata->getCurrentImageID(), 2) << "only channel B on";
    }
    GEQEffectRack* s = slot(6);
    set(kRackMountElement, 0, 6, kMountEffect);
    set(kEffectElement, 10, 2, 3);
    set(kEffectElement, 6, 2, 1);
    deliver();
    s->updateWidgets();
    EXPECT_EQ(s->moduleStack()->currentIndex(), int(kMountEffect));
    EXPECT_EQ(qobject_cast<CPixmapSwitcher_qarn3*>(s->control(QStringLiteral("pixmapSwitcher_effect_image")))
                  ->getCurrentImageID(),
              3);
    EXPECT_EQ(
        qobject_cast<CPixmapSwitcher_qarn3*>(s->control(QStringLiteral("pixmapSwitcher_effect")))->getCurrentImageID(),
        1)
        << "bypassed";
    EXPECT_EQ(s->control(QStringLiteral("labelEffectType"))->palette().color(QPalette::Window), QColor(25, 91, 156));
    EXPECT_FALSE(qobject_cast<QLabel*>(s->control(QStringLiteral("labelEffectType")))->text().isEmpty());
}

TEST_F(RackTest, ThePatchListsAreTrimmedToTheConsoleModel)
{
    const struct {
        int consoleModel;
        const char* geqIn;
        const char* geqOut;
        const char* effectIn;
        const char* effectOut;
        bool bigRanges;
    } cases[] = {
        {0, "1;32;16;8;3", "1;32;16;8;3", "1;16;8;3;32;16;8;3", "1;32;8;32;16;8;3", false},
        {1, "1;48;16;8;3", "1;48;16;8;3", "1;16;8;3;48;16;8;3", "1;48;8;48;16;8;3", true},
        {2, "1;48;16;8;3", "1;48;16;8;3", "1;16;8;3;48;16;8;3", "1;48;8;48;16;8;3", true},
    };
    // Model 0 differs from the others by groups of 32 in place of 48. Raw values keep their
    // meaning on each model, so a shorter list leaves gaps instead of renumbering.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consoleModel);
        setModel(c.consoleModel);
        GEQEffectRack* s = slot(5);
        CPopup_qarn3* geqIn = s->patchPopup(GEQEffectRack::kInput, GEQEffectRack::k31GEQ);
        CPopup_qarn3* geqOut = s->patchPopup(GEQEffectRack::kOutput, GEQEffectRack::kStrataB);
        CPopup_qarn3* fxIn = s->patchPopup(GEQEffectRack::kInput, GEQEffectRack::kEffectR);
        CPopup_qarn3* fxOut = s->patchPopup(GEQEffectRack::kOutput, GEQEffectRack::kEffectL);
        EXPECT_EQ(groups(geqIn), QLatin1String(c.geqIn));
        EXPECT_EQ(groups(geqOut), QLatin1String(c.geqOut));
        EXPECT_EQ(groups(fxIn), QLatin1String(c.effectIn));
        EXPECT_EQ(groups(fxOut), QLatin1String(c.effectOut));
        // A GEQ input takes insert outputs only, a GEQ output feeds insert inputs only.
        EXPECT_FALSE(offers(geqIn, 1));
        // Raw 79 is the first insert output. With groups of 48, 16, 8 and 3 the range runs to 153,
        // which is why 154 is refused; 79 + 32 = 111 is the 33rd and exists only where the group
        // has 48.
        EXPECT_TRUE(offers(geqIn, 79));
        EXPECT_FALSE(offers(geqIn, 154));
        EXPECT_EQ(offers(geqIn, 111), c.bigRanges);
        EXPECT_FALSE(offers(geqOut, 56));
        // Insert inputs start at 57, so 56 still belongs to the direct destinations and 57 + 32 =
        // 89 is the 33rd insert, missing on model 0.
        EXPECT_TRUE(offers(geqOut, 57));
        EXPECT_EQ(offers(geqOut, 89), c.bigRanges);
        EXPECT_TRUE(offers(fxIn, 1));
        // NONE and the 16, 8 and 3 direct sources fill raw 0 to 27; the insert outputs begin only
        // at 79.
        EXPECT_FALSE(offers(fxIn, 28));
        EXPECT_EQ(offers(fxIn, 126), c.bigRanges);
        EXPECT_EQ(offers(fxOut, 33), c.bigRanges);
        EXPECT_EQ(offers(fxOut, 100), c.bigRanges);
        // The last insert input: 57 + 48 + 16 + 8 + 3 - 1 = 131. Model 0 offers it too, although
        // its list has just 100 entries.
        EXPECT_TRUE(offers(fxOut, 131));
    }
}

TEST_F(RackTest, AnOutputPopupShowsAndWritesTheDestinationsOfItsRackOutput)
{
    GEQEffectRack* s = slot(4);
    // Called twice on purpose: a second preparation would append the sections again and give more
    // than the five expected below.
    s->mountTypeChanged(kMountEffect);
    s->mountTypeChanged(kMountEffect);
    EXPECT_TRUE(s->mountTypePrepared(kMountEffect));
    CSearchablePopup* right = s->outputSearcher(GEQEffectRack::kEffectR);
    // Output R of rack index 4 is number 4 * 2 + 1 = 9. The patch elements store it as 105 + 9,
    // the value set below.
    EXPECT_EQ(right->searchValue(), 9);
    EXPECT_EQ(right->sections().size(), 5) << "prepared once";
    // Mix 3's insert input is fed by output R of rack 5.
    set(kPatchInInsertMix, 0, 2, 105 + 9);
    set(kPatchInInput, 0, 7, 105 + 9);
    deliver();
    CPopup_qarn3* popup = s->patchPopup(GEQEffectRack::kOutput, GEQEffectRack::kEffectR);
    // Two destinations carry this output, and the popup can show one. Input 8 wins although the
    // insert of mix 3 was set before it, so the order of the list decides and not the order of
    // writing.
    EXPECT_EQ(popup->currentRawSelection(), 8) << "the first destination: input 8";
    right->setValue(0);
    deliver();
    EXPECT_EQ(get(kPatchInInsertMix, 0, 2), 0) << "NONE clears every destination of the output";
    EXPECT_EQ(get(kPatchInInput, 0, 7), 0);
}

TEST_F(RackTest, TheLabelBesideAPopupNamesThePatchedChannel)
{
    model->MAPI_xtnd(nullptr)->MAPI_setStringParams(resolve("kNameMixModule/kNameShort1"), 0, 1, 0,
                                                    QStringLiteral("BUS1"), MAPI_ALL_CLIENTS, 0);
    GEQEffectRack* s = slot(4);
    s->show();
    set(kPatchOutRackSrc, 0, 4, 1); // mix 1 feeds input L of rack 5
    deliver();
    QLabel* label = s->patchLabel(GEQEffectRack::kInput, GEQEffectRack::kEffectL);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), QStringLiteral("BUS1"));
    set(kPatchOutRackSrc, 0, 4, 0); // NONE names no channel
    deliver();
    EXPECT_TRUE(label->isHidden());
    // Raw 79 and 153 are the two ends of the insert output range, and 129 opens the last group of
    // three insert inputs. Channels count from 0 within their group.
    EXPECT_EQ(inputPatchChannel(79).channel, 0);
    EXPECT_STREQ(inputPatchChannel(153).key, "kNameStereoOutModule/kNameShort1");
    EXPECT_EQ(outputPatchChannel(129).channel, 0);
    // NONE has no name key, so there is nothing for a label to show.
    EXPECT_EQ(outputPatchChannel(0).key, nullptr);
}

TEST_F(RackTest, ADoubleClickOpensTheRackModuleOfTheRack)
{
    GEQEffectRack* s = slot(2);
    QWidget* picture = s->control(QStringLiteral("pixmapSwitcher_31GEQ"));
    QMouseEvent withCtrl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                         Qt::ControlModifier);
    // sendEvent delivers the click at once, so the recorded module can be checked without running
    // the event loop.
    QCoreApplication::sendEvent(picture, &withCtrl);
    // An assertion rather than an expectation, since the next lines index the list.
    ASSERT_EQ(services.modules.size(), 1);
    EXPECT_EQ(services.modules[0].kind, 3);
    EXPECT_EQ(services.modules[0].flags, 1);
    QMouseEvent plain(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &plain);
    ASSERT_EQ(services.modules.size(), 2);
    // Without Ctrl another kind is opened, and the window is told the zero-based rack that was
    // clicked.
    EXPECT_EQ(services.modules[1].kind, 9);
    EXPECT_EQ(services.modules[1].window->property("channel").toInt(), 2);
}

TEST_F(RackTest, ADoubleClickOnTheKeySelectedEffectMovesTheSelectionToAnotherEffectRack)
{
    // Rack 6 while the effect key selection is on it and a GEQ is key-selected:
    // racks 7 and 8 blank, rack 5 an effect -> unit 0.
    set(kRackMountElement, 0, 4, kMountEffect);
    set(kRackMountElement, 0, 6, kMountBlank);
    set(kRackMountElement, 0, 7, kMountBlank);
    set(kKeySelect, 38, 0, 1);
    set(kKeySelect, 39, 0, 3);
    // Rack index 5 is effect unit 5 - 4 = 1, the unit that parameter 38 holds at this point. The
    // click moves the selection to unit 0, while the module window still opens for the clicked
    // rack.
    GEQEffectRack* s = slot(5);
    QMouseEvent plain(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(s->control(QStringLiteral("pixmapSwitcher_effect")), &plain);
    EXPECT_EQ(get(kKeySelect, 38, 0), 0);
    EXPECT_EQ(services.modules.last().window->property("channel").toInt(), 5);

    // The search itself, by the mount types of racks 5-8.
    struct Mounts {
        // Indexed by rack from 0, so the last four entries are effect units 0 to 3. The values
        // follow the order of the mount popup: 0 blank, 1 and 2 the GEQs, 3 an effect.
        int types[8];
    };
    // Captures nothing and receives the table through the context pointer, so one function serves
    // all cases.
    auto mountOf = [](void* c, int rack) { return static_cast<Mounts*>(c)->types[rack]; };
    // The cases rank the other units: an effect comes first, then a GEQ, then a blank rack. From
    // unit 0 with only a GEQ on unit 2 the answer is 2; from unit 3 with an effect on unit 0 it is
    // 0. With nothing but blanks, unit 3 gives 2 and unit 2 gives 3.
    const struct {
        int e;
        Mounts mounts;
        int unit;
    } cases[] = {
        {1, {{0, 0, 0, 0, 3, 3, 0, 0}}, 0}, {0, {{0, 0, 0, 0, 3, 0, 1, 0}}, 2}, {3, {{0, 0, 0, 0, 3, 0, 0, 3}}, 0},
        {3, {{0, 0, 0, 0, 0, 0, 0, 3}}, 2}, {2, {{0, 0, 0, 0, 0, 0, 0, 0}}, 3}, {2, {{0, 0, 0, 0, 0, 2, 3, 0}}, 1},
    };
    for (auto c : cases)
        EXPECT_EQ(otherEffectUnit(c.e, mountOf, &c.mounts), c.unit) << "from unit " << c.e;
}

TEST_F(RackTest, AHeadAmpStripBindsTheESOrTheRemoteAddressesOfItsUnit)
{
    for (int consoleModel : {0, 2}) {
        SCOPED_TRACE(consoleModel);
        setModel(consoleModel);
        auto* strip = open<ExternalHARack>(RackAddOn::kHeadAmpStrip);
        strip->setUnit(2);
        deliver();
        const ExternalHARack::TChannelRow& row = strip->channelRow(0);
        if (consoleModel == 2) {
            // On model 2 each unit covers eight consecutive channels: unit 2 starts at 2 * 8 = 16,
            // its row 7 is channel 23, and the label counts from 1, hence 17-24.
            EXPECT_TRUE(boundTo(model.get(), row.gain, "kInputHA/kHAGain", 16));
            EXPECT_TRUE(boundTo(model.get(), row.phantom, "kInputHA/kHAPhantom", 16));
            EXPECT_TRUE(boundTo(model.get(), strip->channelRow(7).hpf, "kInputHA/kESHPF", 23));
            EXPECT_EQ(qobject_cast<QLabel*>(strip->control(QStringLiteral("labelSlotNo")))->text(),
                      QStringLiteral("17-24"));
            EXPECT_FALSE(strip->control(QStringLiteral("frameEsSlot"))->isHidden());
            EXPECT_TRUE(strip->control(QStringLiteral("popupSlot"))->isHidden());
        } else {
            // On model 0 the unit itself is the channel and the row is part of the key: row 0 uses
            // kTallowGain1, row 7 kTallowPhantom8.
            EXPECT_TRUE(boundTo(model.get(), row.gain, "kTallow/kTallowGain1", 2));
            EXPECT_TRUE(boundTo(model.get(), strip->channelRow(7).phantom, "kTallow/kTallowPhantom8", 2));
            EXPECT_TRUE(strip->control(QStringLiteral("frameEsSlot"))->isHidden());
            EXPECT_TRUE(boundTo(model.get(),
                                dynamic_cast<TMemProxy_qarn3*>(strip->control(QStringLiteral("popupSlot"))),
                                "kSetupTallow/kTallowPort", 2));
        }
        // Setting the same unit again must not add a second set of notifiers, which would stay on
        // as further children of the strip.
        const int notifiers = int(strip->findChildren<CSimpleNotifier_qarn3*>().size());
        strip->setUnit(2);
        EXPECT_EQ(int(strip->findChildren<CSimpleNotifier_qarn3*>().size()), notifiers) << "one set per unit";
    }
}

TEST_F(RackTest, AUnitWithoutDeviceHidesItsChannelsAndTheLampShowsThePhantomMaster)
{
    setModel(1);
    auto* strip = open<ExternalHARack>(RackAddOn::kHeadAmpStrip);
    // isVisible is true only if the parents are shown too, so the gain checks need a shown strip.
    // isHidden reads just the widget's own state.
    strip->show();
    set(183, 0, 1, 1); // a device on unit 1
    set(419, 0, 1, 0);
    strip->setUnit(1);
    deliver();
    QWidget* lamp = strip->control(QStringLiteral("pixmapSwitcherPhantomMaster"));
    EXPECT_TRUE(strip->channelRow(3).gain->isVisible());
    EXPECT_FALSE(lamp->isHidden());
    // The lamp's images run against the value: 0 shows image 1, and 1 shows image 0.
    EXPECT_EQ(qobject_cast<CPixmapSwitcher_qarn3*>(lamp)->getCurrentImageID(), 1);
    set(419, 0, 1, 1);
    deliver();
    EXPECT_EQ(qobject_cast<CPixmapSwitcher_qarn3*>(lamp)->getCurrentImageID(), 0);
    set(183, 0, 1, 0);
    deliver();
    // Losing the device hides the channel rows and the lamp together and switches the module
    // picture to image 1.
    EXPECT_FALSE(strip->channelRow(3).gain->isVisible());
    EXPECT_TRUE(lamp->isHidden());
    EXPECT_EQ(qobject_cast<CPixmapSwitcher_qarn3*>(strip->control(QStringLiteral("pixmapSwitcherModule")))
                  ->getCurrentImageID(),
              1);
    set(182, 0, 1, 9); // a port outside the popup's categories
    deliver();
    // A value the popup cannot place must not make the popup itself disappear.
    EXPECT_FALSE(strip->control(QStringLiteral("popupSlot"))->isHidden());
}

TEST_F(RackTest, TheHeadAmpPageEmbedsUnitIInPlaceholderIUntilAStripFails)
{
    // The page is made directly by open, so its strips are openings 0 to 5. Placeholders 4 and 5
    // stay empty as well, although only opening 3 would fail: the page gives up at the first
    // failure.
    services.failAt = 3; // the fourth strip
    auto* page = open<ExternalHA>(RackAddOn::kHeadAmpPage);
    for (int i = 0; i < ExternalHA::kUnits; ++i) {
        auto* strip = page->placeholder(i)->findChild<ExternalHARack*>();
        EXPECT_EQ(strip != nullptr, i < 3) << i;
        if (strip)
            EXPECT_EQ(strip->unit(), i);
    }
}
