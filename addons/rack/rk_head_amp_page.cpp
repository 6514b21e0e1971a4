#include "addons/rack/rk_head_amp_page.h"

#include "addons/common/ac_editor_guids.h"
#include "addons/rack/rk_head_amp_strip.h"
#include "platform/sdk/client_services.h"

namespace {
const QColor kBackground {51, 51, 51};
constexpr QRect kFirstPlaceholder {10, 32, 500, 79};
constexpr int kPitch = 89;
} // namespace

ExternalHA::ExternalHA(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CRackWindow(addOn, parent)
{
    setObjectName(QStringLiteral("ExternalHA"));
    setWindowTitle(QStringLiteral("ExternalHA"));
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    QPalette p = palette();
    p.setColor(QPalette::Window, kBackground);
    setPalette(p);
    setAutoFillBackground(true);
    for (int i = 0; i < kUnits; ++i) {
        auto* l = new QLabel(QStringLiteral("ExternalHA Rack%1 ( This is a place holder )").arg(i + 1), this);
        l->setObjectName(QStringLiteral("externalHARack%1PlaceHolder").arg(i + 1));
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
    IClientServices* services = clientServices();
    if (!services)
        return;
    for (int i = 0; i < kUnits; ++i) {
        QWidget* w = nullptr;
        if (services->OpenEditor(RackEditorGuid.toQUuid(), RackAddOn::kHeadAmpStrip, &w, nullptr, 0) < 0 || !w)
            return;
        auto* strip = qobject_cast<ExternalHARack*>(w);
        if (!strip)
            return;
        strip->setUnit(i);
        services->ReparentEditor(strip, m_placeholders[i], QPoint(0, 0), true);
    }
}
