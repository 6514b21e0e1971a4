/*
 * Drives the tape-deck editor from two deck sections. A menu choice goes through setLeftImage or
 * setRightImage, whose signal switches that section's views; updateVUControls then reads the
 * picture switchers to dress the meters both sections share. The record button picks which section
 * those shared parts follow, swaps the deck pictures and rebinds the level meters. Controls are
 * looked up by name at each use, and a missing one is mostly skipped. The form must be built
 * before any lookup, and init runs last, once the connections stand.
 */
#include "addons/reelixor/rx_reelixor.h"

#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_movie_label.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_pulldown_menu.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

namespace {
// These receive updateLeftView. The VU adjust dial is listed here, yet it shows the active deck:
// while recording, a left change puts the left image on it until the updateVUControls that follows
// sets the right one again.
const char* const kLeftViews[] = {"leftPixmapSwitcher", "bottomLeftDial", "farLeftDial", "leftTopDial", "vuAdjustDial"};
const char* const kRightViews[] = {"rightPixmapSwitcher", "farRightDial", "rightTopDial", "lowDial"};
// Belongs to neither section: it takes the colour of the active deck and shows only in VU adjust
// mode.
constexpr const char* kVuAdjustLabel = "lHighDisplay_2_2_2";
} // namespace

Reelixor::Reelixor(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEffectModelForm_qarn3(parent, name ? name : "Reelixor", flags)
{
    // Creates the named widgets, so it has to come before every control() lookup below.
    buildEditorForm(QStringLiteral(":/qarn/forms/reelixor.tsv"), QStringLiteral("Reelixor"), {kWidth, kHeight});
    languageChange();

    // The views of each section follow its deck type.
    for (const char* name : kLeftViews)
        if (QWidget* w = control(QLatin1String(name)))
            connect(this, SIGNAL(updateLeftView(int)), w, SLOT(setCurrentImage(int)));
    for (const char* name : kRightViews)
        if (QWidget* w = control(QLatin1String(name)))
            connect(this, SIGNAL(updateRightView(int)), w, SLOT(setCurrentImage(int)));
    // The menu is linked both ways: a choice enters through setLeftImage, and the signal sent from
    // there brings the menu's own index into line.
    if (auto* menu = control<CPullDownMenu_qarn3>("leftPullDownMenu")) {
        connect(this, &Reelixor::updateLeftView, menu, &CPullDownMenu_qarn3::indexChanged);
        connect(menu, &CPullDownMenu_qarn3::valueChanged, this, &Reelixor::setLeftImage);
    }
    if (auto* menu = control<CPullDownMenu_qarn3>("rightPullDownMenu")) {
        connect(this, &Reelixor::updateRightView, menu, &CPullDownMenu_qarn3::indexChanged);
        connect(menu, &CPullDownMenu_qarn3::valueChanged, this, &Reelixor::setRightImage);
    }
    if (auto* record = control<COnOffButton_qarn3>("recordToggleControl"))
        connect(record, &QPushButton::toggled, this, &Reelixor::handleRecord);
    // Uses clicked, not toggled: doVUChange flips a flag instead of reading the button, so only a
    // real click may reach it, not a setOn from code.
    if (auto* adjust = control<COnOffButton_qarn3>("vuAdjustToggle"))
        connect(adjust, &QPushButton::clicked, this, &Reelixor::doVUChange);
    if (CMovieWidget_qarn3* movie = tapeMovie()) {
        if (auto* oldNew = control<COnOffButton_qarn3>("oldNewToggleControl"))
            connect(oldNew, &QPushButton::toggled, movie, &CMovieWidget_qarn3::toggleMovie);
        if (auto* speed = control<COnOffButton_qarn3>("speedToggleControl"))
            connect(speed, &QPushButton::toggled, movie, &CMovieWidget_qarn3::playBackSpeed);
    }
    init();
}

CMovieWidget_qarn3* Reelixor::tapeMovie() const { return control<CMovieWidget_qarn3>("tapeMovie"); }

bool Reelixor::speedToggleOn() const
{
    auto* speed = control<COnOffButton_qarn3>("speedToggleControl");
    return speed && speed->isOn();
}

void Reelixor::languageChange()
{
    setWindowTitle(QStringLiteral("Reelixor"));
    setWindowIconText(QString());
    // Sets bare file names, old tape at index 0 and new at 1. The add-on supplies the folder after
    // construction, so the movies cannot be read yet.
    if (CMovieWidget_qarn3* movie = tapeMovie())
        movie->setImageFileNameList(QStringLiteral("tapeAnimOld.mng;tapeAnimNew.mng"));
}

// Puts the editor in its starting state: not recording, VU adjust off, both decks 1.
void Reelixor::init()
{
    m_unit = 0;
    setFixedSize(size());
    // Must be cleared before setCurrentImage, which runs updateVUControls and so reads it.
    m_vuAdjust = false;
    setCurrentImage(1);
    for (const char* toggle : {"recordToggleControl", "oldNewToggleControl", "speedToggleControl"})
        if (auto* b = control<COnOffButton_qarn3>(toggle)) {
            // The connections already exist; without the blocker, switching a button off would run
            // handleRecord or reach the tape movie during construction.
            const QSignalBlocker quiet(b);
            b->setOn(false);
        }
    // This dial and the two lower meters are shown and hidden by updateVUControls.
    if (auto* dial = control<CDial_qarn3>("vuAdjustDial"))
        dial->setDisableAutoHide(true);
    for (const char* meter : {"VuMeter2", "LevelMeter2"})
        if (auto* m = control<CPixmapMeter_qarn3>(meter))
            m->setDisableAutoHide(true);
    m_record = 0;
    m_leftDeck = m_rightDeck = 1;
    setLeftFontColor(m_leftDeck);
    setRightFontColor(m_rightDeck);
}

// Switches the views of both sections but leaves m_leftDeck, m_rightDeck and the label colours
// alone; init sets those itself afterwards. The result is always 1.
int Reelixor::setCurrentImage(int n)
{
    emit updateLeftView(n);
    emit updateRightView(n);
    updateVUControls();
    return 1;
}

void Reelixor::setLeftImage(int n)
{
    // The signal comes first because its slots run at once: updateVUControls takes the deck from
    // the switcher, which must already show n.
    emit updateLeftView(n);
    updateVUControls();
    m_leftDeck = n;
    setLeftFontColor(n);
}

void Reelixor::setRightImage(int n)
{
    emit updateRightView(n);
    updateVUControls();
    m_rightDeck = n;
    setRightFontColor(n);
}

// Decks 0 and 1 give red, 2 and 3 white. Names without a label are skipped.
void Reelixor::colourLabels(std::initializer_list<const char*> labels, int deck)
{
    const QColor colour = deck >= kFirstWhiteDeck ? QColor(255, 255, 255) : QColor(255, 0, 0);
    for (const char* name : labels) {
        auto* label = control<CLabelDisplay_qarn3>(name);
        if (!label)
            continue;
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        p.setColor(QPalette::Text, colour);
        label->setPalette(p);
        // Set again, so that the text repaints in the new colour.
        const QString text = label->text();
        label->clear();
        label->setText(text);
    }
}

void Reelixor::setLeftFontColor(int deck)
{
    colourLabels({"lHighDisplay", "lHighDisplay_2", "lHighDisplay_2_2"}, deck);
    // The shared label is coloured by one section only, the left while m_record is 0 and the right
    // while it is 1, so the two colour methods can be called in either order.
    if (m_record == 0)
        colourLabels({kVuAdjustLabel}, deck);
}

void Reelixor::setRightFontColor(int deck)
{
    colourLabels({"lHighDisplay_2_2_2_2", "lHighDisplay_2_2_2_2_2", "lHighDisplay_2_2_2_2_2_2"}, deck);
    if (m_record == 1)
        colourLabels({kVuAdjustLabel}, deck);
}

void Reelixor::updateVUControls()
{
    auto* left = control<CPixmapSwitcher_qarn3>("leftPixmapSwitcher");
    auto* right = control<CPixmapSwitcher_qarn3>("rightPixmapSwitcher");
    auto* record = control<COnOffButton_qarn3>("recordToggleControl");
    // Without both switchers there is no deck to follow, so nothing below changes, visibility
    // included.
    if (!left || !right)
        return;
    // Takes the record state from the button itself, not from m_record.
    const int deck = record && record->isOn() ? right->getCurrentImageID() : left->getCurrentImageID();
    auto* adjust = control<CDial_qarn3>("vuAdjustDial");
    if (adjust)
        adjust->setCurrentImage(deck);
    // Follows the left deck even while recording, unlike the meters.
    if (auto* makeUp = control<COnOffButton_qarn3>("MakeUpToggle"))
        makeUp->setCurrentImage(left->getCurrentImageID());
    for (const char* level : {"LevelMeter1", "LevelMeter2"})
        if (auto* m = control<CPixmapMeter_qarn3>(level))
            m->setCurrentImage(deck);
    for (int i : {1, 2})
        if (auto* vu = control<CPixmapMeter_qarn3>(QStringLiteral("VuMeter%1").arg(i).toLatin1().constData())) {
            // Decks count from 0 and the picture files from 1: deck 3 on meter 2 loads
            // qarn_rlx_RQVuMeter2_4.png.
            vu->setCombinedImage(
                NS_Utilities::loadPixmap(QStringLiteral("qarn_rlx_RQVuMeter%1_%2.png").arg(i).arg(deck + 1)));
            vu->updateErasePixmap();
            vu->update();
        }
    const bool adjusting = m_vuAdjust;
    if (adjust) {
        adjust->setEnabled(adjusting);
        adjust->setVisible(adjusting);
    }
    for (const char* lower : {"LevelMeter2", "VuMeter2"})
        if (QWidget* w = control(QLatin1String(lower)))
            w->setVisible(!adjusting);
    if (QWidget* label = control(QLatin1String(kVuAdjustLabel)))
        label->setVisible(adjusting);
}

void Reelixor::doVUChange()
{
    m_vuAdjust = !m_vuAdjust;
    updateVUControls();
}

void Reelixor::handleRecord(bool on)
{
    // Set before the colour methods, which use it to decide who owns the shared label.
    m_record = on ? 1 : 0;
    setLeftFontColor(m_leftDeck);
    setRightFontColor(m_rightDeck);
    meterModeChange(m_record);
    updateVUControls();

    auto* left = control<CPixmapSwitcher_qarn3>("leftPixmapSwitcher");
    auto* right = control<CPixmapSwitcher_qarn3>("rightPixmapSwitcher");
    if (!left || !right)
        return;
    // Holds back painting of the right picture until it has its new image, size and place.
    right->setUpdatesEnabled(false);
    left->setCombinedImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_rlx_RQcomb_r_left.png")
                                                       : QStringLiteral("qarn_rlx_RQswiss70_nr_left.png")));
    right->setCombinedImage(NS_Utilities::loadPixmap(on ? QStringLiteral("qarn_rlx_RQcomb_r_right.png")
                                                        : QStringLiteral("qarn_rlx_RQswiss70_nr_right.png")));
    for (CPixmapSwitcher_qarn3* s : {left, right}) {
        s->updateDimensions();
        s->setCurrentImage(s->getCurrentImageID());
    }
    // QRect::right() is the last column inside the picture, so one more makes the two touch: x 10
    // and width 100 give right() 109 and a new x of 110.
    right->move(left->geometry().right() + 1, left->y());
    right->setUpdatesEnabled(true);
    right->repaint();
}

void Reelixor::meterModeChange(int mode)
{
    // Without a model the meters keep their present bindings.
    IMemAPIxtnd* model = memAPI();
    if (!model)
        return;
    const bool recording = mode == 1;
    rebindEffectMeter(
        control<CPixmapMeter_qarn3>("LevelMeter1"),
        recording ? QStringLiteral("FEkMeterEffect/kMeterVU5") : QStringLiteral("FEkMeterEffect/kMeterVU3"), model);
    rebindEffectMeter(
        control<CPixmapMeter_qarn3>("LevelMeter2"),
        recording ? QStringLiteral("FEkMeterEffect/kMeterVU6") : QStringLiteral("FEkMeterEffect/kMeterVU4"), model);
}

void Reelixor::setPlaybackSpeed(bool on)
{
    if (auto* speed = control<COnOffButton_qarn3>("speedToggleControl"))
        speed->setOn(on);
    // Called directly as well, since the button sends toggled only when its state changes and may
    // be missing.
    if (CMovieWidget_qarn3* movie = tapeMovie())
        movie->playBackSpeed(on);
}

void Reelixor::postInitialize(IMemAPI*)
{
    CMovieWidget_qarn3* movie = tapeMovie();
    if (!movie)
        return;
    // init switched the buttons with their signals blocked, so the movie learns both states here.
    // A missing button counts as off, which selects the old tape.
    movie->playBackSpeed(speedToggleOn());
    auto* oldNew = control<COnOffButton_qarn3>("oldNewToggleControl");
    movie->toggleMovie(oldNew && oldNew->isOn());
}
