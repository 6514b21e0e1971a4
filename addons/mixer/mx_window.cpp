/*
 * Keeps the type labels and pan knobs of the strips in step with the model. A change of bus type
 * or surround setup goes to surrModeChanged, which only schedules work; handle_surrModeChanged
 * later rewrites all labels. Pair changes go through mixPairs to rebindPairs in the same way,
 * after the delivery where possible. Both passes read the current values from the model instead of
 * using those passed in, so one pass can stand for many changes.
 */
#include "addons/mixer/mx_window.h"

#include <QTimer>

#include "addons/shared/form/sh_form_builder.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "utilities/utl_helpers.h"

namespace {
constexpr int kSurroundBusesPerGroup = 8;
const char* const kAssignKeys[] = {"kSetupSurrBusAssign/kSurr31BusAssign", "kSetupSurrBusAssign/kSurr51BusAssign",
                                   "kSetupSurrBusAssign/kSurr61BusAssign"};
} // namespace

MixerIEditorExtensions::MixerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TCachedStripWindow<MixerChannelStrip>(
          addOn, {.stripClass = "MixerChannelStrip", .caption = QStringLiteral("MIX"), .stripCount = kMixes})
{
}

void MixerIEditorExtensions::bindWidgets(IMemAPI* model)
{
    NS_Form::bindNotifiers(NS_Form::readForm(QStringLiteral(":/qarn/forms/mx_window.tsv")), *model, this);
    TCachedStripWindow<MixerChannelStrip>::bindWidgets(model);
}

void MixerIEditorExtensions::attached(IMemAPI* model)
{
    for (MixerChannelStrip* strip : channelStrips())
        strip->attachForm(*model, this);
    TCachedStripWindow<MixerChannelStrip>::attached(model);
}

const char* MixerIEditorExtensions::surroundLabel(int mode, int v)
{
    static const char* const kLabels[3][7] = {{"L", "R", "C", "S", "C", "Bs", "LFE"},
                                              {"L", "R", "Ls", "Rs", "C", "LFE", "LFE"},
                                              {"L", "R", "Ls", "Rs", "C", "Bs", "LFE"}};
    // Both numbers are checked before they index the table. The row is mode - 1, so mode 2 with
    // value 3 gives "Rs".
    if (mode < 1 || mode > 3 || v < 0 || v > 6)
        return nullptr;
    return kLabels[mode - 1][v];
}

// Surround membership overrides the bus's own type. The group gives the first bus and the mode the
// number of buses: group 1 in mode 2 covers 8 up to 8 + 6, so buses 8 to 13, counted from 0,
// return 3 and bus 14 returns its type.
int MixerIEditorExtensions::busTypeOrSurround(int bus) const
{
    const int mode = readValue("kSceneSurroundMode/kSurroundMode", 0);
    const int type = readValue("kMixBusType/kBusType", bus);
    const int base = kSurroundBusesPerGroup * readValue("kSetupSurrBusGroup/kSurrBusGroup", 0);
    static constexpr int kMembers[] = {0, 4, 6, 7};
    if (mode == 0)
        return type;
    // This check must stay ahead of the kMembers lookup, which has entries for modes 0 to 3 only.
    if (mode < 1 || mode > 3)
        return 0;
    return bus >= base && bus < base + kMembers[mode] ? 3 : type;
}

void MixerIEditorExtensions::surrModeChanged(int)
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // One relabelling for every burst of changes.
    if (!m_relabelTimer) {
        m_relabelTimer = new QTimer(this);
        m_relabelTimer->setSingleShot(true);
        m_relabelTimer->setInterval(kRelabelDelayMs);
        connect(m_relabelTimer, &QTimer::timeout, this, &MixerIEditorExtensions::handle_surrModeChanged);
    }
    // Only the first change of a burst starts the timer; later ones just raise the count, so a
    // long burst cannot keep pushing the relabelling back. Changes at 0, 20 and 40 ms are all
    // shown at 50 ms.
    if (surroundRefreshPending++ == 0)
        m_relabelTimer->start();
    // A stream of deliveries (a scene recall) relabels once at its end, with
    // the stream's repaint, instead of a moment after it.
    NS_RepaintLimit::onceAfterDelivery(this, &MixerIEditorExtensions::relabelIfStreamEndsOf);
}

void MixerIEditorExtensions::relabelIfStreamEndsOf(QObject* window)
{
    auto* w = static_cast<MixerIEditorExtensions*>(window);
    // An inactive timer means that no relabelling is waiting. Stopping an active one before the
    // direct call keeps the same burst from relabelling twice.
    if (!NS_RepaintLimit::streamEnding() || !w->m_relabelTimer || !w->m_relabelTimer->isActive())
        return;
    w->m_relabelTimer->stop();
    w->handle_surrModeChanged();
}

void MixerIEditorExtensions::handle_surrModeChanged()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    // With the count back at 0, the next change starts the timer again.
    surroundRefreshPending = 0;
    ++m_relabels;
    const int mode = readValue("kSceneSurroundMode/kSurroundMode", 0);
    int i = 0;
    for (MixerChannelStrip* strip : channelStrips()) {
        const int kind = busTypeOrSurround(i);
        if (kind == 2) {
            strip->setVariText(QStringLiteral("FIXED"), Qt::white);
        } else if (kind == 3) {
            // Assignments are numbered from 0 within a group of eight, so bus 8 reads entry 0 and
            // bus 13 entry 5.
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
    // When onceAfterDelivery returns false, the rebinding is done at once instead.
    if (!NS_RepaintLimit::onceAfterDelivery(this, &MixerIEditorExtensions::rebindPairsOf))
        rebindPairs();
}

void MixerIEditorExtensions::rebindPairsOf(QObject* window)
{
    static_cast<MixerIEditorExtensions*>(window)->rebindPairs();
}

void MixerIEditorExtensions::rebindPairs()
{
    IMemAPI* model = attachedModel();
    const QList<MixerChannelStrip*> strips = channelStrips();
    if (!model || strips.isEmpty())
        return;
    ++m_pairings;
    // One local notifier is moved from bus to bus to read the pair values. Each bus is bound by
    // its own value, so both buses of a pair must hold 1 for both knobs to show the balance.
    CSimpleNotifier_qarn3 pair;
    pair.setNamedAddress(QStringLiteral("FEkMixPair/kPair"));
    for (int i = 0; i < strips.size(); ++i) {
        model->MAPI_connectProxy(&pair, i);
        strips[i]->change_Pair(pair.getValue() == 1, i, model);
    }
}
