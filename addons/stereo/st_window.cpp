/*
 * Connects the stereo strips to the console model and keeps the window title and the send marks in
 * step with it. attached() prepares each strip and then registers notifiers, whose slots fetch the
 * other values they need from the model or from the second surround notifier. Marks come from two
 * sources, the surround settings and the mix bus types, and both end in setFixed() on the strips'
 * sends. The mix or matrix view is one state of the window, handed to all strips at once.
 */
#include "addons/stereo/st_window.h"

#include "addons/common/ac_patch_confirm.h"
#include "addons/shared/sh_sends_on_fader.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "platform/sdk/console_facts.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

using namespace ConsoleFacts;

namespace {
// First surround send when the bus group is not 0; group 0 starts at send 0.
constexpr int kSurroundGroupStart = 8;

// The position of send s among the composite's children.
int sendPosition(CCompositeAux_qarn3* aux, int s)
{
    // Other children may precede the sends, so they are counted first: with two in front, send 5
    // is at position 7. This relies on the sends lying together and in order.
    int p = 0;
    for (QObject* child : aux->children()) {
        if (qobject_cast<CAuxChild_qarn3*>(child))
            break;
        ++p;
    }
    return p + s;
}
} // namespace

StereoIEditorExtensions::StereoIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TLayerWindow<CStin1_4>(addOn, "CStin1_4", nullptr, kStrips, QStringLiteral("ST IN"), 1, 0, 2)
{
}

void StereoIEditorExtensions::attached(IMemAPI* model)
{
    // Without the extension interface the model counts as not having 48 inputs, and the patch
    // menus are shortened.
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    const bool has48 = xtnd && xtnd->MAPI_isModel48orES(nullptr);
    for (CStin1_4* strip : channelStrips()) {
        for (const char* name : {"popSourceL", "popSourceR"})
            if (auto* patch = qobject_cast<CPopup_qarn3*>(strip->control(QLatin1String(name)))) {
                patch->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(model, this, patch));
                if (!has48)
                    patch->removeMenuRange(kMonoInputsOf32 + 1, kMonoInputs);
            }
        connect(strip, &CStin1_4::sendStateDispClicked, this, &StereoIEditorExtensions::handle_sendStateDispClicked);
        // The strip's constructor leaves this call to the window; it sets the first head-amp
        // visibility and background.
        strip->postInitialize();
    }
    // The two pointers are set one after the other. A surround slot that runs in between finds the
    // other one null and does nothing; the markSurround() call at the end covers that case.
    surroundModeNotifier =
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                                      SLOT(handle_surrModeChange(int)), nullptr, nullptr);
    surroundBusNotifier =
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), 0,
                                      SLOT(handle_surrBusAllocChange(int)), nullptr, nullptr);
    // Unlike the surround notifiers, these are not kept, as no code here asks them for a value
    // later. The slot text is matched at run time, so a renamed slot still compiles.
    auto watch = [&](const QString& address, const char* slot) {
        CSimpleNotifier_qarn3::Create(*model, this, address, 0, slot, nullptr, nullptr);
    };
    for (int n = 0; n < kMixes; ++n)
        watch(namedAddress(n, QStringLiteral("kMixBusType/kBusType")), SLOT(handle_busTypeChanged(int)));
    for (const char* key : {"00kBackupKeySelect/kKeySelectFaderFlip", "00kBackupKeySelect/kKeySelectFaderFlipSel",
                            "00kBackupKeySelect/kKeySelectEncMix", "00kBackupKeySelect/kKeySelectEncMatrix"})
        watch(QLatin1String(key), SLOT(updateCaption()));
    // Pairing matters to the title because it names both partners, as in "MIX11/MIX12".
    for (int n = 0; n < kMixes; ++n)
        watch(namedAddress(n, QStringLiteral("kMixPair/kPair")), SLOT(updateCaption()));
    for (int n = 0; n < kMatrices; ++n)
        watch(namedAddress(n, QStringLiteral("kMatrixPair/kPair")), SLOT(updateCaption()));
    // Both surround values are known now.
    markSurround(surroundModeNotifier->getValue(), surroundBusNotifier->getValue());
}

void StereoIEditorExtensions::updateCaption()
{
    if (attachedModel())
        setWindowTitle(NS_SendsOnFader::caption(attachedModel(), QStringLiteral("ST IN")));
}

void StereoIEditorExtensions::handle_surrModeChange(int mode)
{
    if (surroundBusNotifier)
        markSurround(mode, surroundBusNotifier->getValue());
}

void StereoIEditorExtensions::handle_surrBusAllocChange(int group)
{
    if (surroundModeNotifier)
        markSurround(surroundModeNotifier->getValue(), group);
}

void StereoIEditorExtensions::markSurround(int mode, int group)
{
    static constexpr int kBuses[] = {0, 4, 6, 7};
    // The number of surround sends by mode; the range check keeps the index inside kBuses. Mode 2
    // with group 1 gives 6 sends from 8, so sends 8 to 13 are marked.
    const int s = mode >= 1 && mode <= 3 ? kBuses[mode] : 0;
    const int a = mode == 0 ? kMixes : group ? kSurroundGroupStart : 0;
    // Every send is set to true or false, so marks of an earlier mode or group are cleared too.
    for (CStin1_4* strip : channelStrips())
        if (CCompositeAux_qarn3* aux = strip->sends())
            for (int send = 0; send < kMixes; ++send)
                aux->setFixed(send >= a && send < a + s, sendPosition(aux, send), 1);
}

void StereoIEditorExtensions::handle_busTypeChanged(int)
{
    if (!attachedModel())
        return;
    // The slot's argument is not used: all types are read again. Only the even mix of a pair is
    // asked and its answer goes to both sends, so a fixed type at mix 2 marks sends 2 and 3.
    for (CStin1_4* strip : channelStrips())
        if (CCompositeAux_qarn3* aux = strip->sends())
            for (int k = 0; k < kMixes; k += 2)
                aux->setFixed(readValue("kMixBusType/kBusType", k) == kBusFixed, sendPosition(aux, k), 2);
}

void StereoIEditorExtensions::handle_sendStateDispClicked()
{
    m_sendState = (m_sendState + 1) % 2;
    for (CStin1_4* strip : channelStrips())
        strip->setSendState(m_sendState);
    // State 0 is the mix view, the one to which the bus types apply. The 0 passed here is only a
    // filler.
    if (m_sendState == 0)
        handle_busTypeChanged(0);
}
