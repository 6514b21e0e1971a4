/*
 * Sets up a window of 16 channel strips once the model is attached, then keeps its caption and the
 * marks of fixed mixes current. attached() prepares each strip and registers the watches; after
 * that control comes in through slots, from the model or from a click on a send display. m_kind
 * picks the title, and m_sendState is shared by all the strips, so they switch together.
 */
#include "addons/mainLayer/ml_window.h"

#include "addons/common/ac_patch_confirm.h"
#include "addons/shared/sh_sends_on_fader.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "platform/sdk/console_facts.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace ConsoleFacts;

namespace {
constexpr int kSmallTextPoints = 8;
} // namespace

const char* const LayerIEditorExtensions::kKindTitles[3] = {"CH 1-16", "CH17-32", "CH33-48"};

// The kind counts from 1. Kind 2 takes title 1 and passes 2 * 16 - 15 = 17 as its first channel
// number and 2 * 16 - 16 = 16 as its zero-based index.
LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, int kind)
    : TCachedStripWindow<CLayerChannel>(addOn, "CLayerChannel", nullptr, kStrips, QLatin1String(kKindTitles[kind - 1]),
                                        kind * kStrips - 15, kind * kStrips - kStrips, 1),
      m_kind(kind)
{
}

void LayerIEditorExtensions::attached(IMemAPI* model)
{
    QFont small = font();
    small.setFamily(QStringLiteral("Vandral Dot Font 1"));
    small.setPointSize(NS_Utilities::adjustFontSizeForMac(kSmallTextPoints));
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    // Without the extended interface has48 is false, and the popups are cut as on a 32-channel
    // console.
    const bool has48 = xtnd && xtnd->MAPI_isModel48orES(nullptr);
    for (CLayerChannel* strip : channelStrips()) {
        if (auto* patch = qobject_cast<CPopup_qarn3*>(strip->control(QStringLiteral("patchinput_popup")))) {
            patch->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(model, this, patch));
            if (!has48)
                patch->removeMenuRange(kMonoInputsOf32 + 1, kMonoInputs);
        }
        if (QWidget* hot = strip->control(QStringLiteral("hotChannel")))
            hot->setFont(small);
        connect(strip, &CLayerChannel::sendStateDispClicked, this,
                &LayerIEditorExtensions::handle_sendStateDispClicked);
        // Comes after the popup and font are set, and each strip gets it once.
        strip->postInitialize();
    }
    auto watch = [&](const QString& address, const char* slot) {
        CSimpleNotifier_qarn3::Create(*model, this, address, 0, slot, nullptr, nullptr);
    };
    for (int i = 0; i < kMixes; ++i)
        watch(namedAddress(i, QStringLiteral("kMixBusType/kBusType")), SLOT(handle_busTypeChanged(int)));
    for (const char* key : {"00kBackupKeySelect/kKeySelectFaderFlip", "00kBackupKeySelect/kKeySelectFaderFlipSel",
                            "00kBackupKeySelect/kKeySelectEncMix", "00kBackupKeySelect/kKeySelectEncMatrix"})
        watch(QLatin1String(key), SLOT(updateCaption()));
    for (int i = 0; i < kMixes; ++i)
        watch(namedAddress(i, QStringLiteral("kMixPair/kPair")), SLOT(updateCaption()));
    for (int i = 0; i < kMatrices; ++i)
        watch(namedAddress(i, QStringLiteral("kMatrixPair/kPair")), SLOT(updateCaption()));
}

QString LayerIEditorExtensions::caption() const
{
    return NS_SendsOnFader::caption(attachedModel(), QLatin1String(kKindTitles[m_kind - 1]));
}

void LayerIEditorExtensions::updateCaption()
{
    // The watches can call this slot at a time when no model is attached; the title then stays as
    // it is.
    if (attachedModel())
        setWindowTitle(caption());
}

void LayerIEditorExtensions::handle_sendStateDispClicked()
{
    m_sendState = (m_sendState + 1) % 2;
    for (CLayerChannel* strip : channelStrips())
        strip->setSendState(m_sendState);
    // Back on the mix sends (state 0) the fixed marks are set again. The argument is ignored, as
    // every pair is read anew.
    if (m_sendState == 0)
        handle_busTypeChanged(0);
}

void LayerIEditorExtensions::handle_busTypeChanged(int)
{
    if (!attachedModel())
        return;
    for (CLayerChannel* strip : channelStrips()) {
        auto* aux = qobject_cast<CCompositeAux_qarn3*>(strip->control(QStringLiteral("CompositeAux")));
        if (!aux)
            continue;
        // The sends come after the composite's other children (the send display).
        int p = 0;
        for (QObject* child : aux->children()) {
            // p ends as the index of the first send among the children. The bound on p stops the
            // count if no send turns up.
            if (qobject_cast<CAuxChild_qarn3*>(child) || p > kMixes)
                break;
            ++p;
        }
        // Mixes are taken in pairs, and the type of the first decides for both. With p = 1 and n =
        // 4, mix index 4 is read and the two sends from child 5 on are marked.
        for (int n = 0; n < kMixes; n += 2)
            aux->setFixed(readValue("kMixBusType/kBusType", n) == kBusFixed, p + n, 2);
    }
}
