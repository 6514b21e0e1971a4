/*
 * Lays out eight white frames in two groups of four and, once the page is attached, mounts one
 * rack slot window in each. The constructor fills the placeholder array that mountRacks later
 * hands over whole.
 */
#include "addons/rack/rk_geq_effect_page.h"

#include "addons/rack/rk_rack_slot.h"

namespace {
constexpr int kPlaceholderX = 10;
// Racks 1-4 from y 32, racks 5-8 from y 332: a pitch of 71 pixels.
constexpr int kFirstY[2] = {32, 332};
constexpr int kPitch = 71;
} // namespace

GEQEffect::GEQEffect(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CRackPage(addOn, parent, QStringLiteral("GEQEffect"), QStringLiteral("GEQ/EFFECT"))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (int i = 0; i < kRacks; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("rack%1MounterPlaceHolder").arg(i + 1));
        // i / 4 picks the group and i % 4 the place in it: index 5 lies at y 332 + 71 = 403.
        f->setGeometry(kPlaceholderX, kFirstY[i / 4] + kPitch * (i % 4), GEQEffectRack::kSize.width(),
                       GEQEffectRack::kSize.height());
        QPalette fp = f->palette();
        fp.setColor(QPalette::Window, Qt::white);
        fp.setColor(QPalette::WindowText, Qt::white);
        f->setPalette(fp);
        f->setAutoFillBackground(true);
        f->setFrameShape(QFrame::NoFrame);
        f->setFrameShadow(QFrame::Plain);
        m_placeholders[i] = f;
    }
    // The page is never smaller than kSize, but a larger size hint wins.
    resize(sizeHint().expandedTo(kSize));
}

void GEQEffect::mountRacks()
{
    // Each slot learns its rack from its zero-based position in the array.
    mountEditors<GEQEffectRack>(RackAddOn::kRackSlot, m_placeholders,
                                [](GEQEffectRack* slot, int rack) { slot->setRackIndex(rack); });
}
