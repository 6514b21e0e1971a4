/*
 * Builds one DCA strip on the shared form strip and keeps its recall-safe lamp and fader knob in
 * step with the model. The constructor sets up the form and registers the notifications. Two of
 * them lead to one lamp slot, which ignores its argument and rereads both values. The index which
 * that slot checks comes from setLayerNumber, not from the constructor.
 */
#include "addons/masterDCA/dca_strip.h"

#include "widgets/controls/wdg_state_display.h"

namespace {
constexpr QSize kMinimumSize {120, 205};
const CFormStrip_qarn3::TNames kNames = {"CMasterDCA", ":/qarn/forms/dca_strip.tsv", "frame190", "fadFader", "hotTitle",
                                         "onofCue"};
} // namespace

CMasterDCA::CMasterDCA(QWidget* parent) : CFormStrip_qarn3(parent, kNames, QSize())
{
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    f.setPointSize(8);
    setFont(f);
    resize(minimumSizeHint().expandedTo(kMinimumSize));
    linkFaderLabel("lblFader");
    setupNameEditor("edName", QStringLiteral("FEkDCAName/kNameShort1"));
    // Bound with the strip, so that FE is the strip's own DCA.
    m_safe = notify(QStringLiteral("FEkSetupRecallSafeDCA/kRecallSafeOn"), &CMasterDCA::handle_safeRecallLogic);
    m_safeAll = notify(QStringLiteral("FEkSetupRecallSafeDCAAll/kRecallSafeOn"), &CMasterDCA::handle_safeRecallLogic);
    notify(QStringLiteral("FEkDCAMute/kDCAMuteOn"), &CMasterDCA::updateFaderThumb);
}

void CMasterDCA::setLayerNumber(int number)
{
    // Stored ahead of the base call, so anything that call triggers already sees the new index;
    // strip 8 gives 7.
    m_dca = number - 1;
    CFormStrip_qarn3::setLayerNumber(number);
}

void CMasterDCA::handle_safeRecallLogic(int)
{
    auto* lamp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("RecallSafePixmap")));
    // As unsigned, the initial -1 becomes a huge number, so one comparison rejects an unnumbered
    // strip and an index past 7.
    if (unsigned(m_dca) >= unsigned(kDCAs) || !lamp || !m_safe->memAPIReady() || !m_safeAll->memAPIReady())
        return;
    // The DCA's own recall safe or that of all DCAs.
    lamp->setValue(m_safe->getValue() != 0 || m_safeAll->getValue() != 0 ? 1 : 0);
}

void CMasterDCA::updateFaderThumb(int muted)
{
    setFaderKnob(muted ? QStringLiteral("qarn_sends_fdr_knob_gray.png") : QStringLiteral("qarn_dca_fdr_knob.png"));
}
