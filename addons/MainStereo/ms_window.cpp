#include "addons/MainStereo/ms_window.h"

#include "widgets/controls/wdg_label_display.h"

namespace {
constexpr int kStrips = 1, kFirstStrip = 1, kFirstChannel = 0, kChannelStep = 2;
}

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TLayerWindow<CMastStereo>(addOn, "CMastStereo", nullptr, kStrips, QStringLiteral("ST/MONO"), kFirstStrip,
                                kFirstChannel, kChannelStep)
{
}

void LayerIEditorExtensions::bindWidgets(IMemAPI* model)
{
    for (CStripBase_qarn3* s : stripGroup()->strips()) {
        auto* strip = static_cast<CMastStereo*>(s);
        if (auto* l = qobject_cast<CLabelDisplay_qarn3*>(strip->control(QStringLiteral("hotChannelLR"))))
            l->setText(QStringLiteral("ST"));
        if (auto* l = qobject_cast<CLabelDisplay_qarn3*>(strip->control(QStringLiteral("hotChannelC"))))
            l->setText(QStringLiteral("M"));
    }
    TLayerWindow<CMastStereo>::bindWidgets(model);
}
