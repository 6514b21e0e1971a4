/*
 * Stacks six labelled placeholders and, once the page is attached, mounts a head-amp strip in
 * each, telling the strip which unit it shows.
 */
#include "addons/rack/rk_head_amp_page.h"

#include "addons/rack/rk_head_amp_strip.h"

namespace {
constexpr QRect kFirstPlaceholder {10, 32, 500, 79};
constexpr int kPitch = 89;
} // namespace

ExternalHA::ExternalHA(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CRackPage(addOn, parent, QStringLiteral("ExternalHA"), QStringLiteral("ExternalHA"))
{
    for (int i = 0; i < kUnits; ++i) {
        auto* l = new QLabel(QStringLiteral("ExternalHA Rack%1 ( This is a place holder )").arg(i + 1), this);
        l->setObjectName(QStringLiteral("externalHARack%1PlaceHolder").arg(i + 1));
        // Strips are 79 pixels high at a pitch of 89, which leaves 10 between them; the last
        // starts at y 32 + 5 * 89 = 477.
        l->setGeometry(kFirstPlaceholder.translated(0, kPitch * i));
        QPalette lp = l->palette();
        lp.setColor(QPalette::Window, Qt::white);
        l->setPalette(lp);
        l->setAutoFillBackground(true);
        m_placeholders[i] = l;
    }
}

void ExternalHA::openRacks()
{
    // The unit is the zero-based position of the placeholder.
    mountEditors<ExternalHARack>(RackAddOn::kHeadAmpStrip, m_placeholders,
                                 [](ExternalHARack* strip, int unit) { strip->setUnit(unit); });
}
