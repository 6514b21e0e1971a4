#pragma once
// ExternalHA: the "EXTERNAL HA" page of the rack window (kind 4), 536 x 640.
// Six placeholders; attached, it opens the six unit strips (kind 5) through
// the host and embeds unit i in placeholder i. A strip that fails to open
// leaves it and the units after it on their placeholder texts.

#include <QLabel>

#include "addons/rack/rk_rack_page.h"

class ExternalHA : public CRackPage {
    Q_OBJECT
public:
    static constexpr int kUnits = 6;

    explicit ExternalHA(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    QLabel* placeholder(int unit) const { return unit >= 0 && unit < kUnits ? m_placeholders[unit] : nullptr; }

public slots:
    void openRacks();

protected:
    void attached(IMemAPI*) override { openRacks(); }

private:
    QLabel* m_placeholders[kUnits] = {};
};
