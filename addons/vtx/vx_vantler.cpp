/*
 * Builds the two compressor editors from their form tables and turns clicks on the knee and link
 * buttons into parameter writes. A click slot reads the value a state display shows, computes the
 * next one and writes it through that same display, so the display is both the source and the way
 * out. Controls are looked up by name and a missing one is skipped, which is why the form must be
 * built before the buttons are connected and initVantler runs.
 */
#include "addons/vtx/vx_vantler.h"

#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"

CVantlerForm_qarn3::CVantlerForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEffectModelForm_qarn3(parent, name, flags)
{
}

void CVantlerForm_qarn3::writeThrough(const char* display, int value)
{
    if (auto* d = control<StateDisplayWidget_qarn3>(display))
        d->setValueFromData(value);
}

void CVantlerForm_qarn3::stepKnee(const char* display)
{
    // The modulo closes the cycle: a shown 2 gives 3 % 3, which is 0.
    if (auto* d = control<StateDisplayWidget_qarn3>(display))
        d->setValueFromData((d->value() + 1) % kKneeValues);
}

void CVantlerForm_qarn3::initVantler(std::initializer_list<const char*> displays)
{
    m_unit = 0;
    // Freezes the size the form was built with, so this must follow buildEditorForm. The displays
    // then get their 0 by setValue, not by the writing setValueFromData.
    setFixedSize(size());
    for (const char* name : displays)
        if (auto* d = control<StateDisplayWidget_qarn3>(name))
            d->setValue(0);
}

VTX::VTX(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CVantlerForm_qarn3(parent, name ? name : "VTX", flags)
{
    buildEditorForm(QStringLiteral(":/qarn/forms/vtx.tsv"), QStringLiteral("Vantler"), {kWidth, 120});
    if (auto* b = control<COnOffButton_qarn3>("vtx_swKneeButton_1"))
        connect(b, &QPushButton::clicked, this, &VTX::kneeButtonPushed);
    if (auto* b = control<COnOffButton_qarn3>("vtx_swKneeButton_2"))
        connect(b, &QPushButton::clicked, this, &VTX::kneeButton2Pushed);
    // The link buttons show the link as their state; their click changes
    // it through the LEDs only, not by writing their own toggled state.
    for (const char* link : {"vtx_swLinkButton_1", "vtx_swLinkButton_2"})
        if (auto* b = control<COnOffButton_qarn3>(link)) {
            b->disconnectAutomaticObserver();
            connect(b, &QPushButton::clicked, this, &VTX::linkButtonPushed);
        }
    initVantler({"stateDisplayWidget1", "stateDisplayWidget2", "linkLED", "linkLED_2"});
}

void VTX::linkButtonPushed()
{
    auto* led = control<StateDisplayWidget_qarn3>("linkLED");
    if (!led)
        return;
    // Computed once, before either write: reading the LED again after the first write would flip
    // the link back.
    const int linked = led->value() == 0 ? 1 : 0;
    // Both LEDs show the one link parameter: the second write finds the
    // value already there.
    writeThrough("linkLED", linked);
    writeThrough("linkLED_2", linked);
}

VTXS::VTXS(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CVantlerForm_qarn3(parent, name ? name : "VTXS", flags)
{
    buildEditorForm(QStringLiteral(":/qarn/forms/vtx_single.tsv"), QStringLiteral("Vantlers"), {kWidth, 60});
    if (auto* b = control<COnOffButton_qarn3>("vtx_swKneeButton"))
        connect(b, &QPushButton::clicked, this, &VTXS::kneeButtonPushed);
    initVantler({"stateDisplayWidget"});
}
