/*
 * Switches the meters of a compressor window between gain reduction, two VU bindings and off, by
 * groups of radio buttons. Meters and buttons are found by object name plus a suffix; place()
 * collects the meters of one channel and addSelectionGroup() ties such places to one set of
 * buttons. A button change leads to showMeters(), which finds its group by index in m_groups.
 * initCompressor() walks the groups already added, so it has to come after them.
 */
#include "addons/sscomp/sc_compressor_form.h"

#include <QButtonGroup>

#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

CCompressorForm_qarn3::CCompressorForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEffectModelForm_qarn3(parent, name, flags)
{
}

// A control of another type leaves a null pointer, which later steps skip. The second VU binding
// lies two channels on: channel 1 gives kMeterVU1 and kMeterVU3.
CCompressorForm_qarn3::TMeterPlace CCompressorForm_qarn3::place(const QString& suffix, int channel) const
{
    TMeterPlace p;
    p.vu = qobject_cast<CPixmapMeter_qarn3*>(control(QStringLiteral("sscmp_VUMeter") + suffix));
    p.gr = qobject_cast<CPixmapMeter_qarn3*>(control(QStringLiteral("sscmp_GRMeter") + suffix));
    p.off = qobject_cast<CPixmapMeter_qarn3*>(control(QStringLiteral("sscmp_OffMeter") + suffix));
    p.vu10 = QStringLiteral("FEkMeterEffect/kMeterVU%1").arg(channel);
    p.vu20 = QStringLiteral("FEkMeterEffect/kMeterVU%1").arg(channel + 2);
    return p;
}

void CCompressorForm_qarn3::addSelectionGroup(const QString& suffix, const QList<TMeterPlace>& places)
{
    TGroup g;
    g.places = places;
    // The index the group will have once appended at the end; the slots capture it instead of a
    // reference, which growth of the list could invalidate.
    const int index = int(m_groups.size());
    auto* buttons = new QButtonGroup(this);
    buttons->setExclusive(true);
    struct TChoice {
        const char* name;
        EMeterMode mode;
    };
    for (const TChoice& c :
         {TChoice {"sscmp_GRRadio", EMeterMode::GR}, TChoice {"sscmp_Push_10Radio", EMeterMode::VU10},
          TChoice {"sscmp_Push_20Radio", EMeterMode::VU20}, TChoice {"sscmp_OffRadio", EMeterMode::Off}}) {
        auto* b = qobject_cast<CRadioButton_qarn3*>(control(QLatin1String(c.name) + suffix));
        if (!b)
            continue;
        b->setCheckable(true);
        buttons->addButton(b);
        if (c.mode == EMeterMode::GR)
            g.gr = b;
        // Every change of a button's state, on or off, runs its slot: the
        // button switched off is reported first, the one chosen last.
        const EMeterMode mode = c.mode;
        connect(b, &CRadioButton_qarn3::stateChanged, this, [this, index, mode](int) { showMeters(index, mode); });
    }
    m_groups << g;
}

void CCompressorForm_qarn3::showMeters(int group, EMeterMode mode)
{
    if (group < 0 || group >= m_groups.size())
        return;
    TGroup& g = m_groups[group];
    g.mode = mode;
    for (const TMeterPlace& p : std::as_const(g.places)) {
        if (p.off)
            p.off->setVisible(mode == EMeterMode::Off);
        if (p.gr)
            p.gr->setVisible(mode == EMeterMode::GR);
        if (p.vu) {
            const bool vu = mode == EMeterMode::VU10 || mode == EMeterMode::VU20;
            p.vu->setVisible(vu);
            // Both VU modes share one meter widget, so going from one to the other changes only
            // its binding. A hidden meter is not rebound.
            if (vu)
                rebindEffectMeter(p.vu, mode == EMeterMode::VU10 ? p.vu10 : p.vu20, memAPI());
        }
    }
}

void CCompressorForm_qarn3::initCompressor()
{
    m_unit = 0;
    // Freezes the window at the size it has now, so any resizing must come earlier.
    setFixedSize(size());
    for (const TGroup& g : std::as_const(m_groups))
        for (const TMeterPlace& p : g.places)
            for (CPixmapMeter_qarn3* m : {p.vu, p.gr})
                if (m)
                    m->setDisableAutoHide(true);
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i].gr)
            m_groups[i].gr->setChecked(true);
        // Called directly as well, because a button that is already checked reports no change and
        // a group may have no GR button.
        showMeters(i, EMeterMode::GR);
    }
}
