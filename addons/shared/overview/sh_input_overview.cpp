/*
 * Keeps the input strips of one overview window in step with each other and with the console. On
 * attaching, it prepares the patch popups, lets the base class initialize the strips, and then
 * watches the bus types, pairs and key selections. Bus-type changes lead to markFixedSends, the
 * others to the window caption; both are put off until a delivery is over when that is possible. A
 * click on one strip's send display comes back as a signal and changes the send state of all input
 * strips together.
 */
#include "addons/shared/overview/sh_input_overview.h"

#include "addons/common/ac_patch_confirm.h"
#include "addons/shared/overview/sh_input_strip.h"
#include "addons/shared/overview/sh_sends_on_fader.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/named_address.h"
#include "platform/sdk/console_facts.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace {
using ConsoleFacts::kMatrices;
using ConsoleFacts::kMixes;
// The input channels a 32-channel console does not have (menu entries count from 1).
constexpr int kFirst48Channel = ConsoleFacts::kMonoInputsOf32 + 1, kLast48Channel = ConsoleFacts::kMonoInputs;

// The keys the sends-on-fader caption is made of, besides the pairs.
constexpr const char* kCaptionKeys[] = {
    "00kBackupKeySelect/kKeySelectFaderFlip", "00kBackupKeySelect/kKeySelectFaderFlipSel",
    "00kBackupKeySelect/kKeySelectEncMix", "00kBackupKeySelect/kKeySelectEncMatrix"};
} // namespace

// Counts the children ahead of the first CAuxChild and adds the send's index. With one display in
// front, send 4 is at 1 + 4 = 5. This holds as long as the sends follow one another without other
// children between them.
int CInputOverviewWindow_qarn3::sendPosition(CCompositeAux_qarn3* aux, int send)
{
    int p = 0;
    for (QObject* child : aux->children()) {
        if (qobject_cast<CAuxChild_qarn3*>(child))
            break;
        ++p;
    }
    return p + send;
}

CInputOverviewWindow_qarn3::CInputOverviewWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn,
                                                       const TStripWindowConfig& config)
    : CLayerWindow_qarn3(addOn, config), m_title(config.caption)
{
}

QList<CInputStrip_qarn3*> CInputOverviewWindow_qarn3::inputStrips() const
{
    QList<CInputStrip_qarn3*> out;
    // Before a strip group is installed the list is empty, so loops over it do nothing.
    if (stripGroup())
        for (CStripBase_qarn3* s : stripGroup()->strips())
            if (auto* strip = qobject_cast<CInputStrip_qarn3*>(s))
                out.append(strip);
    return out;
}

void CInputOverviewWindow_qarn3::attached(IMemAPI* model)
{
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    // A model without the extended interface is treated like a 32-channel console, so its popups
    // lose the upper channels too.
    const bool has48 = xtnd && xtnd->MAPI_isModel48orES(nullptr);
    for (CInputStrip_qarn3* strip : inputStrips()) {
        for (const char* name : patchPopups())
            if (auto* patch = qobject_cast<CPopup_qarn3*>(strip->control(QLatin1String(name)))) {
                patch->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(model, this, patch));
                if (!has48)
                    patch->removeMenuRange(kFirst48Channel, kLast48Channel);
            }
        connect(strip, &CInputStrip_qarn3::sendStateDispClicked, this,
                &CInputOverviewWindow_qarn3::handle_sendStateDispClicked);
    }
    // The watches below come after this call because their slots reach into the strips.
    CLayerWindow_qarn3::attached(model); // postInitialize of every strip
    auto watch = [&](const QString& address, const char* slot) {
        CSimpleNotifier_qarn3::Create(*model, this, address, 0, slot, nullptr, nullptr);
    };
    // With 16 mixes and 8 matrices this makes 16 bus-type watches, and 4 + 16 + 8 = 28 more that
    // end in updateCaption.
    for (int n = 0; n < kMixes; ++n)
        watch(namedAddress(n, QStringLiteral("kMixBusType/kBusType")), SLOT(handle_busTypeChanged(int)));
    for (const char* key : kCaptionKeys)
        watch(QLatin1String(key), SLOT(updateCaption()));
    for (int n = 0; n < kMixes; ++n)
        watch(namedAddress(n, QStringLiteral("kMixPair/kPair")), SLOT(updateCaption()));
    for (int n = 0; n < kMatrices; ++n)
        watch(namedAddress(n, QStringLiteral("kMatrixPair/kPair")), SLOT(updateCaption()));
}

QString CInputOverviewWindow_qarn3::caption() const { return NS_SendsOnFader::caption(attachedModel(), m_title); }

void CInputOverviewWindow_qarn3::updateCaption()
{
    // True means the update is queued to follow the delivery; on false it has to be done here at
    // once.
    if (NS_RepaintLimit::onceAfterDelivery(this, &CInputOverviewWindow_qarn3::updateCaptionOf))
        return;
    if (attachedModel())
        setWindowTitle(caption());
}

void CInputOverviewWindow_qarn3::updateCaptionOf(QObject* window)
{
    auto* self = static_cast<CInputOverviewWindow_qarn3*>(window);
    // Checked again because this runs later than the change that asked for it, and the window may
    // have lost its model by then.
    if (self->attachedModel())
        self->setWindowTitle(self->caption());
}

void CInputOverviewWindow_qarn3::handle_sendStateDispClicked()
{
    // Alternates 0, 1, 0, so any strip's click moves the whole window on.
    m_sendState = (m_sendState + 1) % 2;
    for (CInputStrip_qarn3* strip : inputStrips())
        strip->setSendState(m_sendState);
    // The marks belong to mix sends, so they are set anew when the strips return to them. The
    // argument is unused.
    if (m_sendState == 0)
        handle_busTypeChanged(0);
}

void CInputOverviewWindow_qarn3::handle_busTypeChanged(int)
{
    if (!NS_RepaintLimit::onceAfterDelivery(this, &CInputOverviewWindow_qarn3::markFixedSendsOf))
        markFixedSends();
}

void CInputOverviewWindow_qarn3::markFixedSendsOf(QObject* window)
{
    static_cast<CInputOverviewWindow_qarn3*>(window)->markFixedSends();
}

void CInputOverviewWindow_qarn3::markFixedSends()
{
    if (!attachedModel())
        return;
    // Counts only passes made with a model attached.
    ++m_fixedMarkings;
    for (CInputStrip_qarn3* strip : inputStrips())
        if (CCompositeAux_qarn3* aux = strip->sends())
            for (int n = 0; n < kMixes; n += 2)
                aux->setFixed(readValue("kMixBusType/kBusType", n) == ConsoleFacts::kBusFixed, sendPosition(aux, n), 2);
}
