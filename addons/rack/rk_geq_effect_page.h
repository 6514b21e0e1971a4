#pragma once
// GEQEffect: the "GEQ / EFFECT" page of the rack window (kind 2), 536 x 640.
// Eight placeholders, one per rack; attached, it opens the eight rack slots
// (kind 3) through the host and embeds slot n in placeholder n. A slot that
// fails to open leaves it and the racks after it empty.

#include <QFrame>

#include "addons/rack/rk_rack_page.h"

class GEQEffect : public CRackPage {
    Q_OBJECT
public:
    static constexpr int kRacks = 8;

    explicit GEQEffect(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    QFrame* placeholder(int rack) const { return rack >= 0 && rack < kRacks ? m_placeholders[rack] : nullptr; }

public slots:
    void mountRacks();

protected:
    void attached(IMemAPI*) override { mountRacks(); }

private:
    QFrame* m_placeholders[kRacks] = {};
};
