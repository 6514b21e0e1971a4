#pragma once
// The STEREO/MONO overview: one CMastStereo strip bound at channel index 0.

#include "addons/MainStereo/ms_strip.h"

class LayerIEditorExtensions : public TLayerWindow<CMastStereo> {
    Q_OBJECT
public:
    explicit LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);

protected:
    void bindWidgets(IMemAPI* model) override;
};
