#pragma once
// MixerChannelStrip: one MIX bus of the MIX overview: output port, EQ,
// dynamics, insert, the eight matrix sends, pan (or the pair's balance) and
// the stereo, mono and LCR assignment, the bus type label, and the fader
// section. The bus is the strip's channel ("FE"); the editor numbers the
// MIX buses 56-71.

#include <QHash>

#include "addons/shared/sh_layer_window.h"

class CSearchablePopup;
class CFader_qarn3;

class MixerChannelStrip : public CStripBase_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {54, 488};
    static constexpr int kFirstMixChannel = 56;

    explicit MixerChannelStrip(QWidget* parent = nullptr);

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    CSearchablePopup* portSearchPopup() const { return m_portSearch; }
    int stripNumber() const { return m_number; }
    void setLayerNumber(int number) override;
    // The address of the pan knob: the pair's balance or the bus's own pan.
    static QString panAddress(bool paired, int channel);

public slots:
    void postInitialize() override;
    void setVariText(const QString& text, const QColor& colour);
    void setupNameEdit();
    void handle_LCRmode(int mode);
    void handle_selChLinkChanged();
    void change_Pair(bool paired, int channel, IMemAPI* model);
    void updateFaderThumb(int on);

private:
    CFader_qarn3* fader() const;

    QHash<QString, QWidget*> m_controls;
    CSearchablePopup* m_portSearch = nullptr;
    int m_number = 0;
};
