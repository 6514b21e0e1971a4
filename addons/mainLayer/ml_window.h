#pragma once
// The input channel overview: 16 input channel strips (channels 1-16, 17-32
// or 33-48). Its caption names the sends-on-fader target while the console
// is in that mode; a click on any strip's send display switches all strips
// between mix and matrix sends; the sends of fixed-type mixes are marked.

#include "addons/mainLayer/ml_strip.h"

class LayerIEditorExtensions : public TCachedStripWindow<CLayerChannel> {
    Q_OBJECT
public:
    static constexpr int kStrips = 16;
    static const char* const kKindTitles[3];

    LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, int kind);
    int sendState() const { return m_sendState; }
    // The caption for the console's sends-on-fader state.
    QString caption() const;

public slots:
    void handle_sendStateDispClicked();
    void handle_busTypeChanged(int);
    void updateCaption();

protected:
    void attached(IMemAPI* model) override;

private:
    int m_kind;
    int m_sendState = 0;
};
