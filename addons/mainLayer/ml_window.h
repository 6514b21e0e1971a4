#pragma once
// The input channel overview: 16 input channel strips (channels 1-16, 17-32
// or 33-48). Its caption names the sends-on-fader target while the console
// is in that mode; a click on any strip's send display switches all strips
// between mix and matrix sends; the sends of fixed-type mixes are marked.

#include "addons/mainLayer/ml_strip.h"
#include "addons/shared/overview/sh_input_overview.h"

class LayerIEditorExtensions : public TCachedStripWindow<CLayerChannel, CInputOverviewWindow_qarn3> {
    Q_OBJECT
public:
    static constexpr int kStrips = 16;
    static const char* const kKindTitles[3];

    LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, int kind);

protected:
    std::span<const char* const> patchPopups() const override;
    void attached(IMemAPI* model) override;
};
