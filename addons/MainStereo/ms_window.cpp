/*
 * Sets up the overview window as a layer window with a single strip and gives the two channel
 * labels their fixed texts whenever a model is bound. Everything else, from binding to folding, is
 * left to the TLayerWindow base.
 */
#include "addons/MainStereo/ms_window.h"

#include "widgets/controls/wdg_label_display.h"

namespace {
// One strip for the stereo output pair (channels 0 and 1).
constexpr int kStrips = 1, kChannelStep = 2;
} // namespace

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TLayerWindow<CMastStereo>(addOn, {.stripClass = "CMastStereo",
                                        .caption = QStringLiteral("ST/MONO"),
                                        .stripCount = kStrips,
                                        .step = kChannelStep})
{
}

void LayerIEditorExtensions::bindWidgets(IMemAPI* model)
{
    // The static_cast relies on the group holding only CMastStereo strips, the type this window
    // passes to its base template.
    for (CStripBase_qarn3* s : stripGroup()->strips()) {
        auto* strip = static_cast<CMastStereo*>(s);
        if (auto* l = qobject_cast<CLabelDisplay_qarn3*>(strip->control(QStringLiteral("hotChannelLR"))))
            l->setText(QStringLiteral("ST"));
        if (auto* l = qobject_cast<CLabelDisplay_qarn3*>(strip->control(QStringLiteral("hotChannelC"))))
            l->setText(QStringLiteral("M"));
    }
    TLayerWindow<CMastStereo>::bindWidgets(model);
}
