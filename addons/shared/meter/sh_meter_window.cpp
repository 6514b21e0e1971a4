/*
 * Builds the common frame of a meter window, a background panel with a popup and a peak hold
 * button, and keeps the list of cells that are added afterwards. The constructor takes names,
 * labels and addresses from the form, so windows differ by data. Cells come in through appendCell
 * and are addressed by their list index from then on, so the fader texts can be set up only after
 * the cells have been appended. watchMeterPoint needs an attached model and therefore has to wait
 * until there is one.
 */
#include "addons/shared/meter/sh_meter_window.h"

#include <QGridLayout>

#include "addons/shared/meter/sh_meter_binding.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_text_slider.h"

namespace {
constexpr QSize kPanelSize {940, 515};
constexpr QSize kWindowSize {942, 517};
constexpr QRect kPopupGeometry {222, 29, 84, 18};
constexpr QRect kPeakHoldGeometry {328, 33, 63, 13};
constexpr int kFaderLevelTable = 103;
constexpr int kPeakHoldFrames = 3;
} // namespace

CMeterWindow_qarn3::CMeterWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const Form& form, QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent), m_privateData(form.privateData)
{
    setObjectName(QLatin1String(form.objectName));
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    setWindowTitle(QStringLiteral("METER"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("%1Layout").arg(QLatin1String(form.objectName)));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    auto* inner = new QWidget(this);
    inner->setMinimumSize(kPanelSize);
    grid->addWidget(inner, 0, 0);

    m_base = new CPanelFrame_qarn3(inner);
    m_base->setGeometry(QRect(QPoint(0, 0), kPanelSize));
    m_base->setBackgroundImage(QLatin1String(form.background));
    // Copies the font the panel inherits from the window and changes only its size, so the family
    // set above carries on to children of the panel that choose no font themselves.
    QFont small = m_base->font();
    small.setPointSize(8);
    m_base->setFont(small);

    m_popup = new CPopup_qarn3(m_base, form.popupName);
    m_popup->setObjectName(QLatin1String(form.popupName));
    m_popup->setGeometry(kPopupGeometry);
    QPalette p = m_popup->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    // A button draws its background in its own role.
    p.setColor(m_popup->backgroundRole(), Qt::black);
    m_popup->setPalette(p);
    m_popup->setColumnsCount(1);
    m_popup->setLabelSize(kPopupGeometry.size());
    m_popup->setTableId(-1);
    m_popup->setButtonTextColor(Qt::white);
    m_popup->setLabels(QLatin1String(form.popupLabels));
    m_popup->setText(QString());
    m_popup->setNamedAddress(QLatin1String(form.popupAddress));

    m_peakHold = new COnOffButton_qarn3(m_base, form.peakHoldName);
    m_peakHold->setObjectName(QLatin1String(form.peakHoldName));
    m_peakHold->setGeometry(kPeakHoldGeometry);
    m_peakHold->setFocusPolicy(Qt::NoFocus);
    m_peakHold->setnSubImages(kPeakHoldFrames);
    m_peakHold->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_metr_btn_peakhold.png")));
    m_peakHold->setText(QString());
    m_peakHold->setNamedAddress(QLatin1String(kPeakHoldAddress));
    // Sized around the panel before the cells are added.
    resize(minimumSizeHint().expandedTo(kWindowSize));
}

CMeterWindow_qarn3::~CMeterWindow_qarn3() = default;

void CMeterWindow_qarn3::appendCell(QWidget* cell)
{
    // A null cell is dropped without leaving a place for it, so the cells after it move down by
    // one index.
    if (cell)
        m_cells.append(cell);
}

void CMeterWindow_qarn3::setFaderText(int cell, const QString& address, const QFont* font)
{
    // An index past the end and a cell without a fader text, such as a monitor or cue cell, both
    // end in null and are passed over.
    CTextSlider_qarn3* text = cell < m_cells.size() ? NS_Meter::cellText(m_cells[cell]) : nullptr;
    if (!text)
        return;
    // Without a font the text keeps the one it already has.
    if (font)
        text->setFont(*font);
    text->setFocusPolicy(Qt::ClickFocus);
    text->setTableId(kFaderLevelTable);
    text->setUseTableId(true);
    text->setEditable(true);
    text->setNamedAddress(address);
    // Although set up as editable, the text ends up disabled and takes no mouse or keyboard input
    // until it is enabled elsewhere.
    text->setEnabled(false);
}

void CMeterWindow_qarn3::setFaderTexts(int first, int count, const char* key, const QFont* font)
{
    // The cell index starts at first but the channel at 0: first = 16 and count = 8 give cells
    // 16-23 the prefixes of channels 0-7.
    for (int i = 0; i < count; ++i)
        setFaderText(first + i, NS_Meter::channelPrefix(i) + QLatin1String(key), font);
}

void CMeterWindow_qarn3::watchMeterPoint(const char* address, const char* slot)
{
    // Without an attached model no notifier is created and nothing is reported back, so a call
    // made too early has to be repeated.
    if (attachedModel())
        CSimpleNotifier_qarn3::Create(*attachedModel(), this, QLatin1String(address), 0, slot, nullptr, nullptr);
}
