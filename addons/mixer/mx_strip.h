#pragma once
// MixerChannelStrip: one MIX bus of the MIX overview: output port, EQ,
// dynamics, insert, the eight matrix sends, pan (or the pair's balance) and
// the stereo, mono and LCR assignment, the bus type label, and the fader
// section. The bus is the strip's channel ("FE"); the editor numbers the
// MIX buses 56-71.

#include "addons/shared/overview/sh_form_strip.h"
#include "platform/sdk/console_facts.h"

class MixerChannelStrip : public CFormStrip_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {54, 488};
    static constexpr int kFirstMixChannel = ConsoleFacts::kFirstMixChannel;

    explicit MixerChannelStrip(QWidget* parent = nullptr);

    // The output port popup's search for the ports patched to the bus.
    CSearchablePopup* portSearchPopup() const { return searchablePopup(QStringLiteral("port_popup")); }
    // The address of the pan knob: the pair's balance or the bus's own pan.
    static QString panAddress(bool paired, int channel);

public slots:
    void postInitialize() override;
    void setVariText(const QString& text, const QColor& colour);
    void change_Pair(bool paired, int channel, IMemAPI* model);
    void updateFaderThumb(int on);
};
