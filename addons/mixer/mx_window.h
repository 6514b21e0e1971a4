#pragma once
// The MIX overview: the 16 MIX buses side by side. Each strip's type label
// shows "VARI" or "FIXED", or its surround channel while the bus belongs to
// the active surround group (relabelled once per burst of changes, 50 ms
// after the first); each pair of buses turns its pan knobs into the pair's
// balance; each output port popup finds and writes the outputs patched to
// its bus.

#include "addons/mixer/mx_strip.h"
#include "platform/sdk/console_facts.h"

class QTimer;

class MixerIEditorExtensions : public TCachedStripWindow<MixerChannelStrip> {
    Q_OBJECT
public:
    static constexpr int kMixes = ConsoleFacts::kMixes;
    static constexpr int kRelabelDelayMs = 50;
    static constexpr QColor kSurroundColour {255, 128, 0};

    explicit MixerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);

    // The label of surround assignment v in a surround mode 1-3; null for a
    // value that has none (the label stays as it is).
    static const char* surroundLabel(int mode, int v);
    // The bus type (ConsoleFacts::BusType), or kSurroundMember.
    static constexpr int kSurroundMember = 3;
    int busTypeOrSurround(int bus) const;
    int relabelCount() const { return m_relabels; }
    // How often the pan knobs were rebound to the pairs, for tests.
    int pairingCount() const { return m_pairings; }

public slots:
    void surrModeChanged(int);
    void handle_surrModeChanged();
    // A pair changed: the pan knobs follow the pairs once per delivery (a
    // recall changes all of them at once), with their last values.
    void mixPairs();

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    static void rebindPairsOf(QObject* window);
    static void relabelIfStreamEndsOf(QObject* window);
    void rebindPairs();

    int surroundRefreshPending = 0;
    // The relabelling after a burst; a child, so that a pending one goes
    // with the window.
    QTimer* m_relabelTimer = nullptr;
    int m_relabels = 0;
    int m_pairings = 0;
};
