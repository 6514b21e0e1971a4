#pragma once
// CInputOverviewWindow_qarn3: the base of the input channel and stereo-input
// overviews. What the two share when attached: every input patch popup of a
// strip gets the input patch confirmation and, on a 32-channel console, loses
// channels 33-48; a click on any strip's send display switches all strips
// between mix and matrix sends; the sends of fixed-type mixes are marked
// (again at every bus-type change); the caption names the sends-on-fader
// target while the console is in that mode and follows every value the
// caption is made of.
//
// A window derives through TLayerWindow<Strip, CInputOverviewWindow_qarn3>
// (or the cached form) and names its strips' patch popups.

#include <span>

#include "addons/shared/overview/sh_layer_window.h"

class CCompositeAux_qarn3;
class CInputStrip_qarn3;

class CInputOverviewWindow_qarn3 : public CLayerWindow_qarn3 {
    Q_OBJECT
public:
    // 0 while the strips show their mix sends, 1 their matrix sends.
    int sendState() const { return m_sendState; }
    // The caption for the console's sends-on-fader state.
    QString caption() const;
    // How often the sends of fixed-type mixes were marked, for tests.
    int fixedSendMarkings() const { return m_fixedMarkings; }

public slots:
    void handle_sendStateDispClicked();
    void handle_busTypeChanged(int);
    void updateCaption();

protected:
    CInputOverviewWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TStripWindowConfig& config);

    // The object names of a strip's input patch popups.
    virtual std::span<const char* const> patchPopups() const = 0;
    // The position of send s (from 0) among the composite's children: the
    // sends come after its other children (the send display).
    static int sendPosition(CCompositeAux_qarn3* aux, int send);
    // The strips as input strips.
    QList<CInputStrip_qarn3*> inputStrips() const;
    // The patch popups and send displays of every strip, postInitialize of
    // each, then the values the marks and the caption follow.
    void attached(IMemAPI* model) override;

private:
    // A recall changes every bus type and pair in one delivery: the marks
    // and the caption, which read only the last values, follow once after it.
    static void markFixedSendsOf(QObject* window);
    static void updateCaptionOf(QObject* window);
    void markFixedSends();

    QString m_title;
    int m_sendState = 0;
    int m_fixedMarkings = 0;
};
