#pragma once
// ExternalHARack: one unit strip of the external head-amp page (kind 5),
// 500 x 79: eight channels of a remote head-amp unit (phantom, gain, HPF),
// the unit's device type, its phantom master lamp and the console port it
// is connected to, or, on the ES-network console, the unit's channel range
// and the console's own head amps of those channels.
//
// The addresses are chosen once, in setUnit, by the console model of that
// moment; what is shown (device present, port or ES frame) is re-read on
// every refresh. The channel controls sit on one transparent panel, which
// hides them all while the unit has no device (a bound control shows
// itself whenever its value comes in).

#include <QHash>
#include <QList>

#include "addons/rack/rk_addon.h"

class CDial_qarn3;
class CLabelDisplay_qarn3;
class COnOffButton_qarn3;

class ExternalHARack : public CRackWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize {500, 79};
    static constexpr int kChannels = 8;
    static constexpr int kUnits = 6;
    static constexpr int kESModel = 2;

    struct TChannelRow {
        CDial_qarn3* gain = nullptr;
        CLabelDisplay_qarn3* gainValue = nullptr;
        COnOffButton_qarn3* phantom = nullptr;
        COnOffButton_qarn3* hpf = nullptr;
    };

    explicit ExternalHARack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    int unit() const { return m_unit; }
    const TChannelRow& channelRow(int k) const { return m_rows[k]; }
    QWidget* control(const QString& name) const { return m_controls.value(name); }

public slots:
    void setUnit(int unit);
    void updateWidgets();

private:
    QHash<QString, QWidget*> m_controls;
    TChannelRow m_rows[kChannels];
    QList<QObject*> m_notifiers; // of the current unit
    int m_unit = 0;
    bool m_es = false;
};
