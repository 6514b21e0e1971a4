/*
 * Shows which link group each input belongs to and which parameters the links cover. The
 * constructor builds the static form and its two rows of mask buttons; postInitialize() rebuilds
 * the map of cells and popups for each model, and attached() renews the two mask notifiers. Values
 * from the model arrive through notifiers and update the display, while clicks write back through
 * the same notifiers. Cells, popups and link notifiers are kept in three parallel lists, so one
 * index identifies an input in all of them.
 */
#include "addons/channelLink/cl_window.h"

#include <QGridLayout>
#include <QSignalMapper>
#include <QVBoxLayout>

#include "addons/shared/form/sh_background.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"

namespace {

constexpr const char* kForm = ":/qarn/forms/cl_form.tsv";
constexpr QColor kBackground {51, 51, 51}, kFrameColour {102, 102, 102};
constexpr QSize kDesignedSize {732, 550};
constexpr int kPageMinimumWidth = 710, kFrameSpacing = 18, kMargin = 11;
constexpr const char* kGroupAddress = "kGroupID_Input/kGroupID";
constexpr const char* kSelectorMask = "00kGroupSelectorMask/kSelectorMask";
constexpr const char* kMixMatrixMask = "00kGroupSelectorMask/kMixMatrixSelectorMask";
// The position of a label is the group value, with "NONE" at 0. The wide list has 27 entries and
// the narrow one 19.
constexpr const char* kWideLabels = "NONE;A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W;X;Y;Z";
constexpr const char* kNarrowLabels = "NONE;A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R";
constexpr const char* kWideMap = "qarn_chLinkMapBak.png";
constexpr const char* kNarrowMap = "qarn_chLinkMapBak32ch.png";

// Link map cells: 16 to a row, a wider gap after every fourth; the rows lie
// at y 0, 44, 88 and 146 (the stereo row further down).
constexpr int kPerRow = 16, kPerGroup = 4, kStep = 41, kGroupStep = 43;
constexpr int kRowStep = 44, kStereoRowStep = 58;
constexpr QPoint kCellOrigin {13, 53};
constexpr QSize kCellSize {39, 14};
constexpr int kCellImages = 31, kPopupColumns = 6;
constexpr QSize kLabelSize {28, 16};
// The numbers add up to 27, the length of the wide label list: "NONE" alone, four rows of six
// letters, then Y and Z.
constexpr const char* kPopupGroups = "1;6;6;6;6;2";
constexpr int kNarrowFirst = 32, kNarrowLast = 47; // the third row: inputs 33-48

// The buttons of the bits of the two masks, bit 0 first.
const char* const kSelectorButtons[] = {"ha_btn", "bynamics1_btn", "bynamics2_btn", "eq_btn", "chon_btn", "fader_btn"};
// The order of the names sets the bits: the four send and on buttons take bits 0 to 3, mix 1 to 16
// take bits 4 to 19 and matrix 1 to 8 take bits 20 to 27. Inserting a name would shift all bits
// after it.
QStringList mixMatrixButtons()
{
    QStringList names = {QStringLiteral("mix_send__btn"), QStringLiteral("mix_on__btn"),
                         QStringLiteral("matrix_send_btn"), QStringLiteral("matrix_on_btn")};
    for (int k = 1; k <= 16; ++k)
        names << QStringLiteral("mix%1_btn").arg(k);
    for (int k = 1; k <= 8; ++k)
        names << QStringLiteral("matrix%1_btn").arg(k);
    return names;
}

} // namespace

ChannelLinkIEditorExtensions::ChannelLinkIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : CEditorWindow_qarn3(addOn)
{
    setObjectName(QStringLiteral("ChannelLink"));
    setWindowTitle(tr("Channel Link"));
    fillBackground(this, kBackground);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("ChannelLinkLayout"));
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(0);
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setMinimumSize(kPageMinimumWidth, 0);
    fillBackground(page, kBackground);
    grid->addWidget(page, 0, 0);
    auto* pageLayout = new QGridLayout(page);
    pageLayout->setObjectName(QStringLiteral("pageLayout"));
    pageLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    pageLayout->setSpacing(6);
    auto* frames = new QVBoxLayout;
    frames->setObjectName(QStringLiteral("layout4"));
    frames->setSpacing(kFrameSpacing);
    pageLayout->addLayout(frames, 0, 0);

    m_form = NS_Form::buildForm(page, QLatin1String(kForm));
    for (const QString& error : m_form.errors)
        qWarning("%s: %s", kForm, qPrintable(error));
    // The frames come from the form table and are moved into the vertical layout here; the stretch
    // after them keeps both at the top when the window grows.
    for (const char* name : {"chLinkmap_frame", "linkParam_frame"})
        if (QWidget* frame = control(QLatin1String(name)))
            frames->addWidget(frame);
    frames->addStretch(1);
    resize(kDesignedSize.expandedTo(minimumSizeHint()));

    if (auto* clear = control(QStringLiteral("clear_all_btn")))
        connect(qobject_cast<QAbstractButton*>(clear), &QAbstractButton::clicked, this,
                &ChannelLinkIEditorExtensions::click_clear_all);

    // A click on button k of a mask (its toggle state already changed) writes bit k.
    auto mapButtons = [this](const QStringList& names, QList<COnOffButton_qarn3*>& buttons, auto slot) {
        auto* mapper = new QSignalMapper(this);
        for (const QString& name : names) {
            auto* button = qobject_cast<COnOffButton_qarn3*>(control(name));
            if (!button)
                continue;
            // The number mapped is the button's place in the list, the same number showMask() and
            // writeMaskBit() use as the bit.
            mapper->setMapping(button, int(buttons.size()));
            connect(button, &QAbstractButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
            buttons << button;
        }
        connect(mapper, &QSignalMapper::mappedInt, this, slot);
    };
    QStringList selector;
    for (const char* name : kSelectorButtons)
        selector << QLatin1String(name);
    mapButtons(selector, m_param1Buttons, &ChannelLinkIEditorExtensions::clickLinkParam1Btn);
    mapButtons(mixMatrixButtons(), m_param2Buttons, &ChannelLinkIEditorExtensions::clickLinkParam2Btn);
}

ChannelLinkIEditorExtensions::~ChannelLinkIEditorExtensions()
{
    // The mask notifiers go first, before the lists' objects.
    delete m_selectorMaskNotifier.data();
    delete m_mixMatrixMaskNotifier.data();
    qDeleteAll(m_linkNotifiers);
    m_linkNotifiers.clear();
}

// The map is rebuilt for the new model before the base class binds the window.
void ChannelLinkIEditorExtensions::bindWidgets(IMemAPI* model)
{
    postInitialize(*model);
    CEditorWindow_qarn3::bindWidgets(model);
}

void ChannelLinkIEditorExtensions::attached(IMemAPI* model)
{
    // One pair of mask notifiers per model.
    delete m_selectorMaskNotifier.data();
    delete m_mixMatrixMaskNotifier.data();
    m_selectorMaskNotifier = CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kSelectorMask), 0,
                                                           SLOT(updateLinkParam1(int)), nullptr, nullptr);
    m_mixMatrixMaskNotifier = CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kMixMatrixMask), 0,
                                                            SLOT(updateLinkParam2(int)), nullptr, nullptr);
}

// Throws away the old map and builds one cell, one popup and one notifier per input. The notifiers
// are deleted first, so no value change can look up a cell or popup that is already gone. If the
// map frame is missing, all three lists stay empty.
void ChannelLinkIEditorExtensions::postInitialize(IMemAPI& model)
{
    // A new model gets a new map.
    qDeleteAll(m_linkNotifiers);
    m_linkNotifiers.clear();
    qDeleteAll(m_linkPopups);
    m_linkPopups.clear();
    qDeleteAll(m_linkCells);
    m_linkCells.clear();

    // The console width selects the background picture, the group letters on offer and whether the
    // third row is shown.
    const bool wide = NSGridCommon::isWideConsole(&model);
    auto* map = qobject_cast<QFrame*>(control(QStringLiteral("chLinkmap_frame")));
    if (!map)
        return;
    QPalette p = map->palette();
    p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(QLatin1String(wide ? kWideMap : kNarrowMap))));
    map->setPalette(p);

    QFont font = this->font();
    font.setFamily(QStringLiteral("Vandral Dot Font 1"));
    font.setPointSize(NS_Utilities::adjustFontSizeForMac(8));
    const QPixmap cellImage = NS_Utilities::loadPixmap(QStringLiteral("qarn_menu.png"));
    // x and y carry over from one cell to the next. In a row, cells 0 to 5 get x = 0, 41, 82, 123,
    // 166 and 207; the step to cell 4 is 43 because a new group of four starts there.
    int x = 0, y = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (i % kPerRow == 0) {
            x = 0;
            if (i > 0)
                y += i == kMonoInputs ? kStereoRowStep : kRowStep;
        } else {
            x += i % kPerGroup == 0 ? kGroupStep : kStep;
        }
        auto* cell = new StateDisplayWidget_qarn3(map);
        cell->setObjectName(QStringLiteral("link_btn_%1").arg(i + 1));
        cell->setGeometry(QRect(kCellOrigin + QPoint(x, y), kCellSize));
        cell->setProperty("nSubImages", kCellImages);
        cell->setCombinedImage(cellImage);
        m_linkCells << cell;

        auto* popup = new CPopup_qarn3(map);
        popup->setObjectName(QStringLiteral("popup_menu_%1").arg(i + 1));
        // The popup is a one-pixel anchor at the lower left corner of its cell. The cell is what
        // the user clicks, and its signal opens the list there.
        popup->setGeometry(QRect(kCellOrigin + QPoint(x, y + kCellSize.height()), QSize(1, 1)));
        QPalette pp = popup->palette();
        pp.setColor(QPalette::Window, kFrameColour);
        pp.setColor(QPalette::Button, kFrameColour);
        popup->setPalette(pp);
        popup->setButtonTextColor(kFrameColour);
        popup->setText(QString());
        popup->setLabels(QLatin1String(wide ? kWideLabels : kNarrowLabels));
        popup->setColumnsCount(kPopupColumns);
        popup->setLabelSize(kLabelSize);
        popup->setGroupOverride(QLatin1String(kPopupGroups));
        popup->setFont(font);
        m_linkPopups << popup;

        connect(cell, &StateDisplayWidget_qarn3::clicked, popup, &CPopup_qarn3::dynamicPopup);
        connect(popup, qOverload<int, CPopup_qarn3*>(&CPopup_qarn3::selectionChanged), this,
                &ChannelLinkIEditorExtensions::clickLinkMap);
        // Added in the same pass as the cell and the popup, so all three share index i.
        // updateLinkMap() depends on this to find the input from its notifier.
        m_linkNotifiers << CSimpleNotifier_qarn3::Create(model, this,
                                                         namedAddress(instanceOf(i), QLatin1String(kGroupAddress)), -1,
                                                         SLOT(updateLinkMap(int)), nullptr, nullptr);
        // On a narrow console the third row is created but hidden. Leaving it out would shift the
        // indices of the stereo row and break the match between lists and inputs.
        const bool shown = wide || i < kNarrowFirst || i > kNarrowLast;
        cell->setVisible(shown);
        popup->setVisible(shown);
    }
}

// Finds the input from the notifier that sent the signal, so it works only as a slot called by one
// of them. Values outside 0 to kLastValue are ignored. A value above kLastGroup is shown as "NONE"
// in the list, while the cell receives the value itself.
void ChannelLinkIEditorExtensions::updateLinkMap(int value)
{
    const int i = m_linkNotifiers.indexOf(qobject_cast<CSimpleNotifier_qarn3*>(sender()));
    if (i < 0 || value < 0 || value > kLastValue)
        return;
    m_linkPopups[i]->setSelectText(value <= kLastGroup ? value : kNoGroup, false);
    m_linkCells[i]->setValue(value);
}

// Stores a choice from the list. For a mono input the selection is the value. A stereo input
// without a group has a value of its own, counted from kStereoNone: the second stereo entry writes
// kStereoNone + 1. The cell is set at once, without waiting for the model.
void ChannelLinkIEditorExtensions::clickLinkMap(int selection, CPopup_qarn3* popup)
{
    const int i = m_linkPopups.indexOf(popup);
    if (i < 0 || !m_linkNotifiers[i])
        return;
    const int value = (i >= kMonoInputs && selection == kNoGroup) ? kStereoNone + (i - kMonoInputs) : selection;
    m_linkCells[i]->setValue(value);
    m_linkNotifiers[i]->setValue(value);
}

void ChannelLinkIEditorExtensions::click_clear_all()
{
    // Only the lists not already on "NONE" report a change, and write.
    for (CPopup_qarn3* popup : std::as_const(m_linkPopups))
        popup->setSelection(kNoGroup);
}

// Reads the mask from the lowest bit up, one bit per button: a value of 5 turns on buttons 0 and 2
// and turns off the rest.
void ChannelLinkIEditorExtensions::showMask(const QList<COnOffButton_qarn3*>& buttons, int value)
{
    for (COnOffButton_qarn3* button : buttons) {
        button->setOn(value & 1);
        value >>= 1;
    }
}

// Changes one bit and keeps the others by starting from the notifier's current value. With a mask
// of 5, switching button 1 on writes 7 and switching button 0 off writes 4. Nothing is written
// before a model is attached, as there is no notifier yet.
void ChannelLinkIEditorExtensions::writeMaskBit(const QList<COnOffButton_qarn3*>& buttons, CSimpleNotifier_qarn3* mask,
                                                int bit)
{
    if (!mask || bit < 0 || bit >= buttons.size())
        return;
    const int m = mask->getValue();
    const int b = 1 << bit;
    mask->setValue(buttons[bit]->isOn() ? (m | b) : (m & ~b));
}

// The two mask slots differ only in their button list; attached() connects them by name, so their
// signatures must stay as they are.
void ChannelLinkIEditorExtensions::updateLinkParam1(int value) { showMask(m_param1Buttons, value); }
void ChannelLinkIEditorExtensions::updateLinkParam2(int value) { showMask(m_param2Buttons, value); }
// Called through the signal mapper with the button's index, after the button has toggled, so
// isOn() already gives the new state.
void ChannelLinkIEditorExtensions::clickLinkParam1Btn(int bit)
{
    writeMaskBit(m_param1Buttons, m_selectorMaskNotifier, bit);
}
void ChannelLinkIEditorExtensions::clickLinkParam2Btn(int bit)
{
    writeMaskBit(m_param2Buttons, m_mixMatrixMaskNotifier, bit);
}
