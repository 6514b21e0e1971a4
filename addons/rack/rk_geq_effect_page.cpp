#include "addons/rack/rk_geq_effect_page.h"

#include "addons/common/ac_editor_guids.h"
#include "addons/rack/rk_rack_slot.h"
#include "platform/sdk/client_services.h"

namespace {
const QColor kBackground {51, 51, 51};
constexpr int kPlaceholderX = 10;
// Racks 1-4 from y 32, racks 5-8 from y 332: a pitch of 71 pixels.
constexpr int kFirstY[2] = {32, 332};
constexpr int kPitch = 71;
} // namespace

GEQEffect::GEQEffect(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CRackWindow(addOn, parent)
{
    setObjectName(QStringLiteral("GEQEffect"));
    setWindowTitle(QStringLiteral("GEQ/EFFECT"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);
    for (int i = 0; i < kRacks; ++i) {
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("rack%1MounterPlaceHolder").arg(i + 1));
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
    resize(sizeHint().expandedTo(kSize));
}

void GEQEffect::mountRacks()
{
    IClientServices* services = clientServices();
    if (!services)
        return;
    for (int i = 0; i < kRacks; ++i) {
        QWidget* w = nullptr;
        if (services->OpenEditor(RackEditorGuid.toQUuid(), RackAddOn::kRackSlot, &w, nullptr, 0) < 0 || !w)
            return;
        auto* slot = qobject_cast<GEQEffectRack*>(w);
        if (!slot)
            return;
        slot->setRackIndex(i);
        services->ReparentEditor(slot, m_placeholders[i], QPoint(0, 0), true);
    }
}
