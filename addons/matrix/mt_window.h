#pragma once
// The MATRIX overview: the 8 matrix outputs side by side. The send source
// chosen in any strip (MIX, CH 1-16, CH17-32, CH33-48 or STIN 1-4) applies to
// all eight strips; a 32-channel console offers no CH33-48.

#include "addons/matrix/mt_strip.h"
#include "platform/sdk/console_facts.h"

class MatrixIEditorExtensions : public TCachedStripWindow<MatrixChannelStrip> {
    Q_OBJECT
public:
    static constexpr int kMatrices = ConsoleFacts::kMatrices;

    explicit MatrixIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);
    int sendState() const { return m_sendState; }

public slots:
    void handle_sendStateChanged(int state);

protected:
    void attached(IMemAPI* model) override;

private:
    int m_sendState = 0;
};
