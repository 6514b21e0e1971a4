#include "addons/stereo/st_window.h"

#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_composite_aux.h"

namespace {
constexpr int kMixes = 16;
constexpr int kSurroundGroupStart = 8;
constexpr const char* kPatchPopups[] = {"popSourceL", "popSourceR"};
} // namespace

StereoIEditorExtensions::StereoIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TLayerWindow<CStin1_4, CInputOverviewWindow_qarn3>(
          addOn, {.stripClass = "CStin1_4", .caption = QStringLiteral("ST IN"), .stripCount = kStrips, .step = 2})
{
}

std::span<const char* const> StereoIEditorExtensions::patchPopups() const { return kPatchPopups; }

void StereoIEditorExtensions::attached(IMemAPI* model)
{
    CInputOverviewWindow_qarn3::attached(model);
    surroundModeNotifier =
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                                      SLOT(handle_surrModeChange(int)), nullptr, nullptr);
    surroundBusNotifier =
        CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), 0,
                                      SLOT(handle_surrBusAllocChange(int)), nullptr, nullptr);
    // Both surround values are known now.
    markSurround(surroundModeNotifier->getValue(), surroundBusNotifier->getValue());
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
    const int s = mode >= 1 && mode <= 3 ? kBuses[mode] : 0;
    const int a = mode == 0 ? kMixes : group ? kSurroundGroupStart : 0;
    for (CStin1_4* strip : channelStrips())
        if (CCompositeAux_qarn3* aux = strip->sends())
            for (int send = 0; send < kMixes; ++send)
                aux->setFixed(send >= a && send < a + s, sendPosition(aux, send), 1);
}
