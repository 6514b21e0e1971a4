#include "addons/mixer/mx_window.h"

#include <QTimer>

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace {
constexpr int kSurroundBusesPerGroup = 8;
constexpr int kPatchValueOffset = -55;
const char* const kAssignKeys[] = {"kSetupSurrBusAssign/kSurr31BusAssign", "kSetupSurrBusAssign/kSurr51BusAssign",
                                   "kSetupSurrBusAssign/kSurr61BusAssign"};
} // namespace

MixerIEditorExtensions::MixerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TCachedStripWindow<MixerChannelStrip>(addOn, "MixerChannelStrip", nullptr, kMixes, QStringLiteral("MIX"), 1, 0, 1)
{
}

void MixerIEditorExtensions::bindWidgets(IMemAPI* model)
{
    auto watch = [&](const QString& address, int index, const char* slot) {
        CSimpleNotifier_qarn3::Create(*model, this, address, index, slot, nullptr, nullptr);
    };
    watch(QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0, SLOT(surrModeChanged(int)));
    watch(QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), 0, SLOT(surrModeChanged(int)));
    for (int i = 0; i < kMixes; ++i)
        watch(QStringLiteral("FEkMixPair/kPair"), i, SLOT(mixPairs()));
    for (int i = 0; i < kMixes; ++i)
        watch(QStringLiteral("FEkMixBusType/kBusType"), i, SLOT(surrModeChanged(int)));
    for (const char* key : kAssignKeys)
        for (int k = 0; k < kSurroundBusesPerGroup; ++k)
            watch(namedAddress(k, QLatin1String(key)), 0, SLOT(surrModeChanged(int)));
    TCachedStripWindow<MixerChannelStrip>::bindWidgets(model);
}

void MixerIEditorExtensions::attached(IMemAPI* model)
{
    using namespace NSPatchCommon;
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    const int consoleModel = xtnd ? xtnd->MAPI_consoleModel(nullptr) : 0;
    for (MixerChannelStrip* strip : channelStrips()) {
        CSearchablePopup* search = strip->portSearchPopup();
        search->addSection(kPatchOutOmniOutSrc, 0, 1, ConsoleFacts::omniOutputsOf(consoleModel),
                           QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), kPatchValueOffset, 0, 0);
        search->addSection(kPatchOutSlotOutSrc, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"),
                           kPatchValueOffset, 0, 0);
        search->addSection(kPatchOutRackSrc, 0, 2, 8, QStringLiteral("kPatchOutRackSrc/kRackIn%1"), kPatchValueOffset,
                           0, 0);
        search->addSection(kPatchOutD2trSrc, 0, 1, 2, QStringLiteral("kPatchOutD2trSrc/kD2trOut"), kPatchValueOffset, 0,
                           0);
        if (auto* port = qobject_cast<CPopup_qarn3*>(strip->control(QStringLiteral("port_popup")))) {
            if (consoleModel == ConsoleFacts::kModelES) // 32 omni outputs
                port->setGroupOverride(QStringLiteral("1;24;8;48;16;2"));
            else
                port->removeMenuRange(ConsoleFacts::kOmniOutputs + 1, ConsoleFacts::kOmniOutputsES);
            port->setUserConfirmAction(new OutPatchIConfirmUserAction(model, this, search));
        }
        search->setMemAPI(model);
    }
    TCachedStripWindow<MixerChannelStrip>::attached(model);
}

const char* MixerIEditorExtensions::surroundLabel(int mode, int v)
{
    static const char* const kLabels[3][7] = {{"L", "R", "C", "S", "C", "Bs", "LFE"},
                                              {"L", "R", "Ls", "Rs", "C", "LFE", "LFE"},
                                              {"L", "R", "Ls", "Rs", "C", "Bs", "LFE"}};
    if (mode < 1 || mode > 3 || v < 0 || v > 6)
        return nullptr;
    return kLabels[mode - 1][v];
}

int MixerIEditorExtensions::busTypeOrSurround(int bus) const
{
    const int mode = readValue("kSceneSurroundMode/kSurroundMode", 0);
    const int type = readValue("kMixBusType/kBusType", bus);
    const int base = kSurroundBusesPerGroup * readValue("kSetupSurrBusGroup/kSurrBusGroup", 0);
    static constexpr int kMembers[] = {0, 4, 6, 7};
    if (mode == 0)
        return type;
    if (mode < 1 || mode > 3)
        return 0;
    return bus >= base && bus < base + kMembers[mode] ? kSurroundMember : type;
}

void MixerIEditorExtensions::surrModeChanged(int)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // One relabelling for every burst of changes.
    if (surroundRefreshPending++ == 0)
        QTimer::singleShot(kRelabelDelayMs, this, &MixerIEditorExtensions::handle_surrModeChanged);
}

void MixerIEditorExtensions::handle_surrModeChanged()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    surroundRefreshPending = 0;
    ++m_relabels;
    const int mode = readValue("kSceneSurroundMode/kSurroundMode", 0);
    int i = 0;
    for (MixerChannelStrip* strip : channelStrips()) {
        const int kind = busTypeOrSurround(i);
        if (kind == ConsoleFacts::kBusFixed) {
            strip->setVariText(QStringLiteral("FIXED"), Qt::white);
        } else if (kind == kSurroundMember) {
            const int v = readValue(kAssignKeys[mode - 1], i > 7 ? i - kSurroundBusesPerGroup : i);
            if (const char* label = surroundLabel(mode, v))
                strip->setVariText(QLatin1String(label), kSurroundColour);
        } else {
            strip->setVariText(QStringLiteral("VARI"), Qt::white);
        }
        ++i;
    }
}

void MixerIEditorExtensions::mixPairs()
{
    IMemAPI* model = attachedModel();
    const QList<MixerChannelStrip*> strips = channelStrips();
    if (!model || strips.isEmpty())
        return;
    CSimpleNotifier_qarn3 pair;
    pair.setNamedAddress(QStringLiteral("FEkMixPair/kPair"));
    for (int i = 0; i < strips.size(); ++i) {
        model->MAPI_connectProxy(&pair, i);
        strips[i]->change_Pair(pair.getValue() == 1, i, model);
    }
}
