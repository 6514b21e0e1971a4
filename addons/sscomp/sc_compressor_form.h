#pragma once
// The base of both forms of the first compressor model: the meter selection.
// Each selection group (a channel of the two-channel form, the channel pair
// of the single form) chooses what its meters show: gain reduction, the VU
// meter on its -6 (VU10) or -16 (VU20) address, or the static OFF image.
// The three meters of a place lie on one another and one is shown; the
// selection writes nothing to the model.

#include <QList>
#include <QString>

#include "addons/shared/effect/sh_effect_editor.h"

class CPixmapMeter_qarn3;
class CRadioButton_qarn3;

class CCompressorForm_qarn3 : public CEffectModelForm_qarn3 {
    Q_OBJECT
public:
    static constexpr bool kClosesOnUtility = true;
    static constexpr int kWidth = 530;

    enum class EMeterMode { GR, VU10, VU20, Off };

    // One meter place: its three meters and the VU meter's two addresses.
    struct TMeterPlace {
        CPixmapMeter_qarn3 *vu = nullptr, *gr = nullptr, *off = nullptr;
        QString vu10, vu20;
    };

    CCompressorForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags);

    EMeterMode meterMode(int group) const { return m_groups.value(group).mode; }

protected:
    // A selection group: its buttons (suffix of their names) and meter places.
    void addSelectionGroup(const QString& suffix, const QList<TMeterPlace>& places);
    // The meter place of a suffix ("_1", "_L"): the meters named with it.
    TMeterPlace place(const QString& suffix, int channel) const;
    // The selection slots' work.
    void showMeters(int group, EMeterMode mode);
    // The end of construction: the unit, the fixed size, the meters that
    // stay visible while unbound, every group in GR.
    void initCompressor();

private:
    struct TGroup {
        QList<TMeterPlace> places;
        CRadioButton_qarn3* gr = nullptr;
        EMeterMode mode = EMeterMode::GR;
    };
    QList<TGroup> m_groups;
};
