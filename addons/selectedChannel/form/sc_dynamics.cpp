// The two dynamics sections of the Selected Channel window. One set of knobs
// serves several dynamics types: when the type of the channel's dynamics
// changes, the knobs are bound to other parameters, take other value tables
// and labels, and the sub-groups and curves of the type are shown.

#include "addons/selectedChannel/form/sc_dial_list_guard.h"
#include "addons/selectedChannel/form/sc_form.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/console_facts.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"

#include <QLabel>

namespace {

using namespace ConsoleFacts;

// Joined with a parameter key, a prefix gives the address of that parameter in one family of
// channels. The order is input, mix, matrix, stereo, and showDynamics1Type relies on the input
// family being entry 0.
const char* const kFamilyPrefixes[4] = {"FEkInputDynamics1/", "10FEkMixDynamics/", "08FEkMatrixDynamics/",
                                        "03FEkStereoDynamics/"};
// The key tables run parallel to the knob name tables below: entry i of a key table is bound to
// entry i of kGateKnobs or kCompKnobs, so an entry moved in one must move in the others.
const char* const kGateKeys[6] = {"kDynaThreshold", "kDynaRange", "kDynaAttack",
                                  "kDynaDecay",     "kDynaHold",  "kDynaGain"};
const char* const kCompressorKeys[6] = {"kDynaThreshold", "kDynaRatio",   "kDynaAttack",
                                        "kDynaKnee",      "kDynaRelease", "kDynaGain"};
const char* const kDynamics1CompressorKeys[6] = {"kDynaThreshold", "kDynaRatio", "kDynaAttack",
                                                 "kDynaKnee",      "kDynaDecay", "kDynaGain"};
const char* const kGateKnobs[6] = {"gateThresholdDial", "gateRangeDial", "gateAttackDial",
                                   "gateDecayDial",     "gateHoldDial",  "gateGainDial"};
const char* const kCompKnobs[6] = {"compThreshold", "compRatio", "compAttack", "compKnee", "compRelease", "compGain"};
const char* const kKeyInHead = "SELF PRE EQ;SELF POST EQ;MIX OUT 13;MIX OUT 14;MIX OUT 15;MIX OUT 16";

// Rows 0 to 3 hold the first section's type for input, mix, matrix and stereo, in the order of the
// family index in syncDynamicsTypes; row 4 is the second section's. The -1 marks an unresolved
// row, and the null name ends the table.
TMemNameTableRec_qarn3 s_types[] = {
    {"kInputDynamics1/kDynaType", -1, -1}, {"kMixDynamics/kDynaType", -1, -1},    {"kMatrixDynamics/kDynaType", -1, -1},
    {"kStereoDynamics/kDynaType", -1, -1}, {"kInputDynamics2/kDynaType", -1, -1}, {nullptr, -1, -1},
};

QString typeName(int type) { return QString::fromLatin1(kDynamicsTypeLabels).split(QLatin1Char(';')).value(type); }

} // namespace

void selectedChannel::dynamics1TypeChange(int type) { dynamicsTypeChange(kDynamics1, type); }

void selectedChannel::dynamics2TypeChange(int type) { dynamicsTypeChange(kDynamics2, type); }

// Shows a type in the section's popup, then has the section's own method bind the knobs. The popup
// step works before a channel selector exists; the knobs need its channel kind and are left alone
// until then.
void selectedChannel::dynamicsTypeChange(DynamicsSection section, int type)
{
    struct Section {
        const char* popup;
        void (selectedChannel::*recall)(int);
        void (selectedChannel::*showType)(int kind, int type, CDialListGuard& tabled);
    };
    static const Section sections[] = {
        {"gateTypePopup", &selectedChannel::popupDynamics1TypeChange, &selectedChannel::showDynamics1Type},
        {"compTypePopup", &selectedChannel::popupDynamics2TypeChange, &selectedChannel::showDynamics2Type},
    };
    const Section& s = sections[section];
    if (auto* popup = as<CPopup_qarn3>(s.popup)) {
        // Showing the channel's type must not recall the console's preset of it.
        disconnect(popup, &CPopup_qarn3::rawSelectionChanged, this, s.recall);
        popup->setRawSelection(type);
        // UniqueConnection keeps repeated type changes from stacking up connections, where one
        // choice in the popup would recall the preset several times.
        if (memAPI())
            connect(popup, &CPopup_qarn3::rawSelectionChanged, this, s.recall, Qt::UniqueConnection);
    }
    if (!m_selector)
        return;
    // The knobs given other value tables show their texts with them when
    // the section is done, also when it is left by an exception.
    CDialListGuard tabled;
    (this->*s.showType)(channelKind(m_selector->value()), type, tabled);
}

void selectedChannel::showState(const char* name, int value)
{
    if (auto* s = as<StateDisplayWidget_qarn3>(name))
        s->setValue(value);
}

// Input channels and outputs differ in more than addresses: an input's first section can be a gate
// or ducker with its own curve, filter and cue, while an output's is treated as a compressor,
// expander or compander with its gain knob shown. With kKindNone nothing changes.
void selectedChannel::showDynamics1Type(int k, int type, CDialListGuard& tabled)
{
    auto table = [&](const char* knob, int id) { tabled.setTableIdAndAppend(as<CDial_qarn3>(knob), id); };
    if (k & kKindInputKinds) {
        // A type that neither branch knows leaves keys null: the loop at the end is skipped and
        // the knobs keep their former bindings, while the groups and labels below are still set.
        const char* const* keys = nullptr;
        int knobs = 0;
        bool filter = false;
        int labels = 0;
        if (type == kDynaGate || type == kDynaDucking) {
            show("gateCurve", true);
            show("gateCompCurve", false);
            table("gateRangeDial", type == kDynaGate ? -9 : -1);
            table("gateDecayDial", 5);
            table("gateHoldDial", 4);
            keys = kGateKeys;
            // Five, because the gain knob's group is hidden below for gate and ducking, so its
            // binding can stay as it was.
            knobs = 5;
            filter = true;
        } else if (type == kDynaCompressor || type == kDynaExpander) {
            show("gateCompCurve", true);
            show("gateCurve", false);
            table("gateRangeDial", 6);
            table("gateDecayDial", 8);
            table("gateHoldDial", 5);
            table("gateGainDial", 1000);
            keys = kDynamics1CompressorKeys;
            knobs = 6;
            labels = 1;
        }
        show("gateGainGroup", type == kDynaCompressor || type == kDynaExpander);
        showState("gateRangeRatioLabel", labels);
        showState("gateDecayKneeWidthLabel", labels);
        showState("gateHoldReleaseLabel", labels);
        show("gateFilterGroup", filter);
        IMemAPI* m = memAPI();
        if (m)
            changeMeterKind(type, dynamics1On());
        IMemAPIxtnd* x = m ? m->MAPI_xtnd(nullptr) : nullptr;
        show("gateCue", filter && !isLocked() && (!m || !x || x->MAPI_selChLink(nullptr)));
        // For a compressor i = 1 binds gateRangeDial to FEkInputDynamics1/kDynaRatio; for a gate
        // the same dial gets FEkInputDynamics1/kDynaRange.
        for (int i = 0; keys && i < knobs; ++i)
            if (auto* d = as<CDial_qarn3>(kGateKnobs[i]))
                rebindProxy(*d, QLatin1String(kFamilyPrefixes[0]) + QLatin1String(keys[i]));
    } else if (k != kKindNone) {
        if (type == kDynaCompressor || type == kDynaExpander) {
            table("gateDecayDial", 8);
            table("gateGainDial", 1000);
        } else if (type == kDynaCompanderHard || type == kDynaCompanderSoft) {
            table("gateDecayDial", 1001);
            table("gateGainDial", 7);
        }
        table("gateRangeDial", 6);
        table("gateHoldDial", 5);
        show("gateGainGroup", true);
        showState("gateDecayKneeWidthLabel", type == kDynaCompanderHard || type == kDynaCompanderSoft ? 2 : 1);
        showState("gateHoldReleaseLabel", 1);
        show("gateCue", false);
        showState("gateRangeRatioLabel", 1);
        // Each dial gets one address with a part for all four families, separated by semicolons,
        // and rebindProxy connects it by console channel number. For i = 1 the text starts
        // FEkInputDynamics1/kDynaRatio;10FEkMixDynamics/kDynaRatio; and goes on with the matrix
        // and stereo parts. Only the input part of entry 4 departs from kCompressorKeys.
        for (int i = 0; i < 6; ++i) {
            QString address;
            for (int f = 0; f < 4; ++f)
                address += (f == 0 && i == 4) ? QStringLiteral("FEkInputDynamics1/kDynaHold;")
                                              : QLatin1String(kFamilyPrefixes[f]) + QLatin1String(kCompressorKeys[i]) +
                                                    QLatin1Char(';');
            if (auto* d = as<CDial_qarn3>(kGateKnobs[i]))
                rebindProxy(*d, address);
        }
    }
}

void selectedChannel::showDynamics2Type(int k, int type, CDialListGuard& tabled)
{
    auto table = [&](const char* knob, int id) { tabled.setTableIdAndAppend(as<CDial_qarn3>(knob), id); };
    if (k & kKindInputKinds) {
        if (type == kDynaCompressor) {
            table("compKnee", 8);
            table("compGain", 1000);
            table("compRatio", 6);
        } else if (type == kDynaCompanderHard || type == kDynaCompanderSoft) {
            table("compKnee", 1001);
            table("compGain", 7);
            table("compRatio", 6);
        } else if (type == kDynaDeEsser) {
            table("compRatio", 10);
        }
        // With the de-esser the ratio knob is put to another use: it has value table 10 and label
        // state 1, and below it is bound to kDynaRelease instead of kDynaRatio. The threshold is
        // the other knob that stays in view.
        showState("compRatioFreqLabel", type == kDynaDeEsser ? 1 : 0);
        showState("compKneeWidthLabel", type == kDynaCompanderHard || type == kDynaCompanderSoft ? 1 : 0);
        for (const char* group : {"compAttackGroup", "compReleaseGroup", "compGainGroup", "compKneeGroup"})
            show(group, type != kDynaDeEsser);
        if (QWidget* keyIn = control(QStringLiteral("compKeyInPopup")))
            keyIn->setEnabled(type != kDynaDeEsser);
        show("compKeyInPopup", type != kDynaDeEsser);
        show("compKeyInDeEsser", type == kDynaDeEsser);
    }
    const QString prefix = QStringLiteral("FEkInputDynamics2/");
    if (type >= kDynaCompressor && type <= kDynaCompanderSoft) {
        for (int i = 0; i < 6; ++i)
            if (auto* d = as<CDial_qarn3>(kCompKnobs[i]))
                rebindProxy(*d, prefix + QLatin1String(kCompressorKeys[i]));
    } else if (type == kDynaDeEsser) {
        if (auto* d = as<CDial_qarn3>("compThreshold"))
            rebindProxy(*d, prefix + QStringLiteral("kDynaThreshold"));
        if (auto* d = as<CDial_qarn3>("compRatio"))
            rebindProxy(*d, prefix + QStringLiteral("kDynaRelease"));
    }
}

// Reads the channel's dynamics types from the console and applies them as if they had just been
// reported. A channel pass calls it after changeDynamics1Popuplabel has rebuilt the menus, so that
// the text set here goes onto the new ones.
void selectedChannel::syncDynamicsTypes(int channel)
{
    IMemAPI* m = memAPI();
    if (!m)
        return;
    m->MAPI_resolveNameTable(s_types);
    const int k = channelKind(channel);
    // Stereo and mono share row 3; kindIndex tells them apart, giving 0 and 1 for the stereo
    // channels 80 and 81 and 2 for mono channel 82.
    const int f = (k & kKindInputKinds) ? 0 : k == kKindMix ? 1 : k == kKindMatrix ? 2 : 3;
    auto read = [m, this](const TMemNameTableRec_qarn3& r) {
        return r.element > 0 ? m->MAPI_getValue(r.element, r.parameter, short(kindIndex()), 0, nullptr) : -1;
    };
    const int t = read(s_types[f]);
    if (t >= 0 && t < kDynamicsTypes) {
        // The text is set just for types the popup's menu offers: gate to expander for inputs,
        // compressor to soft compander for outputs. The knobs follow any type in range.
        if (auto* popup = as<CPopup_qarn3>("gateTypePopup"))
            if ((f == 0 && t <= kDynaExpander) || (f > 0 && t >= kDynaCompressor && t <= kDynaCompanderSoft))
                popup->setText(typeName(t));
        dynamics1TypeChange(t);
    }
    if (k & kKindInputKinds) {
        const int t2 = read(s_types[4]);
        if (t2 >= 0 && t2 < kDynamicsTypes) {
            if (auto* popup = as<CPopup_qarn3>("compTypePopup"))
                popup->setText(typeName(t2));
            dynamics2TypeChange(t2);
        }
    }
}

// Every list starts with the same six sources, followed by post-EQ sources chosen by the channel's
// range. The channel is unsigned, so a negative number becomes a huge one, matches no range and
// gets the six alone.
void selectedChannel::setKeyInSourceLabels(CPopup_qarn3* popup, unsigned channel, bool paired)
{
    if (!popup)
        return;
    if (popup == control(QStringLiteral("gateSourcePopup")))
        popup->setGroupOverride(channel >= 82 ? QStringLiteral("2;4;3") : QStringLiteral("2;4;4;4"));
    QString labels = QLatin1String(kKeyInHead);
    const QString postEq = QStringLiteral(" POST EQ");
    if (channel <= 47) {
        if (paired) {
            const int g = int(channel) / 8;
            for (int i = 4 * g + 25; i <= 4 * g + 28; ++i)
                labels += QStringLiteral(";CH%1").arg(i - 24) + postEq + QStringLiteral(";CH%1").arg(i) + postEq;
        } else {
            // Integer division finds the block of eight: channel 10 gives 10 / 8 * 8 = 8, so the
            // labels run from CH9 to CH16.
            for (int j = 1; j <= 8; ++j)
                labels += QStringLiteral(";CH%1").arg(int(channel / 8 * 8) + j) + postEq;
        }
    } else if (channel <= 55) {
        for (int i = 1; i <= 4; ++i)
            labels += QStringLiteral(";STIN%1L").arg(i) + postEq + QStringLiteral(";STIN%1R").arg(i) + postEq;
    } else if (channel <= 71) {
        // Mixes start at channel 56: channel 66 gives 64 - 56 = 8 and so MIX9 to MIX16.
        for (int j = 1; j <= 8; ++j)
            labels += QStringLiteral(";MIX%1").arg(int(channel / 8 * 8) - 56 + j) + postEq;
    } else if (channel <= 79) {
        for (int j = 1; j <= 8; ++j)
            labels += QStringLiteral(";MTRX%1").arg(j) + postEq;
    } else if (channel <= 82) {
        labels += QStringLiteral(";STEREO L POST EQ;STEREO R POST EQ;MONO(C) POST EQ");
    }
    popup->setLabels(labels);
}
