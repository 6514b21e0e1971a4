// Channel pairing: two adjacent channels of one kind become a stereo pair.
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"
#include "platform/sdk/console_facts.h"

using namespace ElemIdx;

namespace {

// One row per pair kind, holding the class and rule numbers that select parameters while a pair is
// made or broken. In the four rows breakClass equals flagClass - 1, so the two classes that copy
// mode sets to 1 (5 and 6 for inputs) are the two that breaking sets back to 0.
struct PairKind {
    uint32_t pairElement;
    uint32_t linkClass; // h
    uint32_t flagClass; // g (copy mode)
    // Anchor of a band of six pair rules, r - 2 to r + 3. The bands do not overlap: inputs use 1
    // to 6, mixes 7 to 12, matrices 13 to 18, stereo 19 to 24.
    uint32_t ruleBase; // r
    uint32_t breakClass; // e
};
const PairKind kKinds[4] = {
    {kInputPair, 1, 6, 3, 5}, {kMixPair, 2, 8, 9, 7}, {kMatrixPair, 3, 10, 15, 9}, {kStereoPair, 4, 12, 21, 11}};

const PairKind* KindOf(uint32_t element)
{
    for (const PairKind& k : kKinds)
        if (k.pairElement == element)
            return &k;
    return nullptr;
}

// The pair element P when (a, b) are two neighbouring instances of it and P is
// a pair kind; null otherwise.
CElement* PairElement(CMixerMemory* model, const PairKind* kind, uint32_t P, uint32_t a, uint32_t b)
{
    CElement* pair = kind != nullptr ? model->Element(P) : nullptr;
    if (pair == nullptr)
        return nullptr;
    // The difference is taken larger minus smaller because the numbers are unsigned; (4, 5) and
    // (5, 4) both pass. Both channels must also exist in the pair element.
    if ((a > b ? a - b : b - a) != 1 || a >= pair->Instances() || b >= pair->Instances())
        return nullptr;
    return pair;
}

inline int32_t Raw(CMixerMemory* m, uint32_t e, uint32_t c, uint32_t p)
{
    CElement* x = m->Element(e);
    return x ? x->GetRawValue(c, p) : 0;
}

// These four elements get their copied values and type defaults through SetValueByIndex instead of
// SetValueGuarded.
bool IsTracking(uint32_t e) { return e >= 272 && e <= 275; }

} // namespace

// Sends of the inputs to a mix pair.
static void AlignInputPairSends(CMixerMemory* m, uint32_t a, uint32_t b, int mode, uint32_t mask)
{
    CElement* send = m->Element(kInputToMix);
    CElement* pan = m->Element(kInputToMixPan);
    if (send == nullptr)
        return;
    // Here i is an input, while a and b are mixes. Mode 1 puts the sends to both mixes back to the
    // default, otherwise b takes over a's sends.
    for (uint32_t i = 0; i < send->Instances(); ++i) {
        for (int k = 0; k < ConsoleFacts::kSendParams; ++k) {
            const uint32_t ofA = ConsoleFacts::sendParam(int(a), k), ofB = ConsoleFacts::sendParam(int(b), k);
            if (mode == 1) {
                // The default is read once from mix 0's parameter and used for both mixes, so they
                // start out equal.
                const int32_t initial = send->GetIndParamTypeDefault(ConsoleFacts::sendParam(0, k));
                send->SetValueGuarded(i, ofA, initial, mask, kOriginUser);
                send->SetValueGuarded(i, ofB, initial, mask, kOriginUser);
            } else {
                send->SetValueGuarded(i, ofB, send->GetRawValue(i, ofA), mask, kOriginUser);
            }
        }
        if (pan == nullptr)
            continue;
        // Number of the mix pair, in which the order of a and b does not matter: mixes 4 and 5
        // give 9 / 4 = 2.
        uint32_t p = (a + b) / 4;
        int32_t follow = send->GetRawValue(i, 2);
        int32_t panMode = Raw(m, kInputPan, i, 0);
        int32_t v;
        // The pan takes the input's own pan value when send parameter 2 of the input is 1, or, in
        // pan mode 3, when it is 1 for the neighbour (i ^ 1 turns 6 into 7 and 7 into 6).
        // Otherwise mode 3 and unpaired inputs get 0, and paired inputs go to the ends, even ones
        // to the minimum and odd ones to the maximum.
        if (follow == 1 || (panMode == 3 && send->GetRawValue(i ^ 1u, 2) == 1))
            v = Raw(m, kInputPan, i, 1);
        else if (panMode == 3 || Raw(m, kInputPair, i, 0) == 0)
            v = 0;
        else
            v = (i & 1) ? pan->GetIndParamMax(p, i) : pan->GetIndParamMin(p, i);
        pan->SetValueByIndex(kInputToMixPan, i, p, v, mask);
    }
}

static void AlignPairMatrixSends(CMixerMemory* m, uint32_t a, uint32_t b, int mode, uint32_t mask)
{
    const uint32_t rows[2][3] = {{kMixToMatrix, kMixToMatrixPan, kMixPair},
                                 {kStereoToMatrix, kStereoToMatrixPan, kStereoPair}};
    // The first pass handles sends from the mixes, the second those from the stereo channels; the
    // third column is the pair element of the senders.
    for (const auto& row : rows) {
        CElement* send = m->Element(row[0]);
        CElement* pan = m->Element(row[1]);
        if (send == nullptr)
            continue;
        // Level parameters start at 5 and lie three apart: matrices 2 and 3 use 11 and 14.
        uint32_t la = 5 + 3 * a, lb = 5 + 3 * b;
        for (uint32_t i = 0; i < send->Instances(); ++i) {
            if (mode == 1) {
                send->SetValueGuarded(i, la, send->GetIndParamTypeDefault(la), mask, kOriginUser);
                send->SetValueGuarded(i, lb, send->GetIndParamTypeDefault(lb), mask, kOriginUser);
                if (pan)
                    pan->SetValueGuarded(i, b / 2, pan->GetIndParamTypeDefault(b / 2), mask, kOriginUser);
            } else {
                send->SetValueGuarded(i, lb, send->GetRawValue(i, la), mask, kOriginUser);
                if (pan)
                    pan->SetValueGuarded(i, b / 2, 0, mask, kOriginUser);
            }
        }
        // Runs after the loop above so that it compares the new levels. Paired senders end up with
        // equal levels because the lower side is raised: 300 and 500 both become 500.
        for (uint32_t i = 0; i + 1 < send->Instances(); i += 2) {
            if (Raw(m, row[2], i, 0) == 0)
                continue;
            for (uint32_t level : {la, lb}) {
                int32_t x = send->GetRawValue(i, level), y = send->GetRawValue(i + 1, level);
                if (x < y)
                    send->SetValueGuarded(i, level, y, mask, kOriginUser);
                else if (y < x)
                    send->SetValueGuarded(i + 1, level, x, mask, kOriginUser);
            }
        }
    }
}

// Makes a and b a pair of kind P. Mode 0 copies a to b, mode 1 resets both. Sends are aligned
// first, then the channel parameters, and the pair flag and notification come last. The results of
// single writes are not checked, so 0 means that the arguments were accepted.
int CElement::MakeChannelPair(uint32_t P, uint32_t a, uint32_t b, int mode, uint32_t mask)
{
    if (a == b)
        return 0;
    const PairKind* kind = KindOf(P);
    CElement* pair = PairElement(m_model, kind, P, a, b);
    if (pair == nullptr)
        return kMemOutOfRange;
    CMixerMemory* m = m_model;
    // An existing pair is opened first, with mask 0, so that the writes below start with a's pair
    // flag cleared.
    if (pair->GetRawValue(a, 0) != 0)
        SetValueByIndex(P, a, 0, 0, 0);
    if (P == kMixPair) {
        AlignInputPairSends(m, a, b, mode, mask);
        // In copy mode b also takes over a's sends to matrices that are paired already. For matrix
        // pair 2/3 the parameters are 5 + 6 = 11 and 8 + 6 = 14.
        if (mode == 0)
            for (uint32_t i = 0; i <= 6; i += 2)
                if (Raw(m, kMatrixPair, i, 0) != 0)
                    if (CElement* s = m->Element(kMixToMatrix))
                        for (uint32_t p : {5 + 3 * i, 8 + 3 * i})
                            s->SetValueGuarded(b, p, s->GetRawValue(a, p), mask, kOriginUser);
    } else if (P == kMatrixPair) {
        AlignPairMatrixSends(m, a, b, mode, mask);
        if (CElement* sel = m->Element(kSetupGlobalPasteChSelOut)) {
            if (mode == 1) {
                sel->SetValueGuarded(a + 24, 0, 0, mask, kOriginUser);
                sel->SetValueGuarded(b + 24, 0, 0, mask, kOriginUser);
            } else {
                sel->SetValueGuarded(b + 24, 0, sel->GetRawValue(a + 24, 0), mask, kOriginUser);
            }
        }
    }
    if (mode == 0) {
        // Copy mode over the elements of the kind's link class.
        LinkClassRange range = LinkRange(kind->linkClass);
        auto forLinked = [&](auto&& fn) {
            for (uint32_t ei = range.lowest; ei <= range.highest && ei < m->ElementCount(); ++ei) {
                CElement* e = m->Element(ei);
                if (e == nullptr || !e->HasLinkedParams())
                    continue;
                fn(e);
            }
        };
        // The flag-class parameters go to 0 on both channels, with mask 0, before the values are
        // copied; the last pass sets them to 1 with the caller's mask.
        forLinked([&](CElement* e) {
            for (uint32_t p = 0; p < e->ParamCount(); ++p)
                if (e->GetIndParamLinkClass(p) == kind->flagClass) {
                    e->SetValueGuarded(a, p, 0, 0, kOriginUser);
                    e->SetValueGuarded(b, p, 0, 0, kOriginUser);
                }
        });
        forLinked([&](CElement* e) {
            for (uint32_t p = 0; p < e->ParamCount(); ++p) {
                uint8_t lc = e->GetIndParamLinkClass(p);
                if (lc == kind->flagClass - 1) {
                    e->SetValueGuarded(a, p, 1, mask, kOriginUser);
                    e->SetValueGuarded(b, p, 1, mask, kOriginUser);
                    continue;
                }
                if (lc != kind->linkClass)
                    continue;
                int32_t v = e->GetRawValue(a, p);
                uint32_t ei = e->Index();
                // With parameter 2 of kSetupCue at 1, elements 218 to 221 are not copied as they
                // are: a 1 goes through SetValueByIndex, and other values become 0 on b.
                if (ei >= 218 && ei <= 221 && Raw(m, kSetupCue, 0, 2) == 1) {
                    if (v != 1)
                        e->SetValueGuarded(b, p, 0, mask, kOriginUser);
                    else
                        SetValueByIndex(ei, b, p, 1, mask);
                } else if (IsTracking(ei)) {
                    SetValueByIndex(ei, b, p, v, mask);
                } else {
                    e->SetValueGuarded(b, p, v, mask, kOriginUser);
                }
            }
        });
        forLinked([&](CElement* e) {
            for (uint32_t p = 0; p < e->ParamCount(); ++p)
                if (e->GetIndParamLinkClass(p) == kind->flagClass) {
                    e->SetValueGuarded(a, p, 1, mask, kOriginUser);
                    e->SetValueGuarded(b, p, 1, mask, kOriginUser);
                }
        });
    } else {
        // Reset mode over all elements.
        const uint32_t r = kind->ruleBase, f = r + 3;
        for (uint32_t ei = 0; ei < m->ElementCount(); ++ei) {
            CElement* e = m->Element(ei);
            for (uint32_t p = 0; p < e->ParamCount(); ++p)
                if (e->GetIndParamPairRule(p) == f) {
                    e->SetValueGuarded(a, p, 0, 0, kOriginUser);
                    e->SetValueGuarded(b, p, 0, 0, kOriginUser);
                }
        }
        for (uint32_t ei = 0; ei < m->ElementCount(); ++ei) {
            CElement* e = m->Element(ei);
            if (!e->HasStorage() || a >= e->Instances() || b >= e->Instances())
                continue;
            for (uint32_t p = 0; p < e->ParamCount(); ++p) {
                uint32_t rule = e->GetIndParamPairRule(p);
                if (rule == 0 || rule + 2 < r || rule > r + 2)
                    continue;
                // The split rule r + 1 goes by position, not argument order: for channels 6 and 7
                // the lower gets its minimum and the upper its maximum, whichever of them is a.
                uint32_t even = a < b ? a : b, odd = a < b ? b : a;
                auto put = [&](uint32_t c, int32_t v) {
                    if (IsTracking(ei) && rule == r)
                        SetValueByIndex(ei, c, p, v, mask);
                    else
                        e->SetValueGuarded(c, p, v, mask, kOriginUser);
                };
                if (rule == r - 2) {
                    put(a, e->GetIndParamMin(p, 0));
                    put(b, e->GetIndParamMin(p, 0));
                } else if (rule == r - 1) {
                    put(a, e->GetIndParamMax(p, 0));
                    put(b, e->GetIndParamMax(p, 0));
                } else if (rule == r) {
                    put(a, e->GetIndParamTypeDefault(p));
                    put(b, e->GetIndParamTypeDefault(p));
                } else if (rule == r + 1) {
                    put(even, e->GetIndParamMin(p, even));
                    put(odd, e->GetIndParamMax(p, odd));
                } else if (rule == r + 2) {
                    put(a, 1);
                    put(b, 1);
                }
            }
        }
        for (uint32_t ei = 0; ei < m->ElementCount(); ++ei) {
            CElement* e = m->Element(ei);
            for (uint32_t p = 0; p < e->ParamCount(); ++p)
                if (e->GetIndParamPairRule(p) == f) {
                    e->SetValueGuarded(a, p, 1, mask, kOriginUser);
                    e->SetValueGuarded(b, p, 1, mask, kOriginUser);
                }
        }
        // Has to follow the rule pass, which could otherwise write over these zeros. Sends to
        // fixed buses are set to 0; for a mix pair the bus type of a decides for both mixes.
        CElement* send = m->Element(kInputToMix);
        if (P == kInputPair && send != nullptr) {
            for (uint32_t mix = 0; mix < ConsoleFacts::kMixes; ++mix)
                if (Raw(m, kMixBusType, mix, 0) == ConsoleFacts::kBusFixed) {
                    send->SetValueGuarded(a, ConsoleFacts::sendParam(int(mix)), 0, mask, kOriginUser);
                    send->SetValueGuarded(b, ConsoleFacts::sendParam(int(mix)), 0, mask, kOriginUser);
                }
        } else if (P == kMixPair && send != nullptr && Raw(m, kMixBusType, a, 0) == ConsoleFacts::kBusFixed) {
            for (uint32_t i = 0; i < send->Instances(); ++i) {
                send->SetValueGuarded(i, ConsoleFacts::sendParam(int(a)), 0, mask, kOriginUser);
                send->SetValueGuarded(i, ConsoleFacts::sendParam(int(b)), 0, mask, kOriginUser);
            }
        }
    }
    pair->SetValueGuarded(a, 0, 1, mask, kOriginUser);
    if (m->NotificationsEnabled() && !IsNotifyMuted()) {
        MemAPINotifyRec rec {kEventPairMade, m, P, a, b, uint32_t(mode), 0, 0, 0};
        NotifyCallbackList(m->CallbackList(kEventPairMade), mask, &rec);
    }
    return 0;
}

int CElement::BreakChannelPair(uint32_t P, uint32_t a, uint32_t b, uint32_t mask)
{
    if (a == b)
        return 0;
    const PairKind* kind = KindOf(P);
    CElement* pair = PairElement(m_model, kind, P, a, b);
    if (pair == nullptr)
        return kMemOutOfRange;
    CMixerMemory* m = m_model;
    SetValueByIndex(P, a, 0, 0, mask);
    SetValueByIndex(P, b, 0, 0, mask);
    LinkClassRange range = LinkRange(kind->linkClass);
    // Parameters of the two break classes go to 0 on both channels. This loop does not touch the
    // link class itself, so b keeps the values it was given when the pair was made.
    for (uint32_t ei = range.lowest; ei <= range.highest && ei < m->ElementCount(); ++ei) {
        CElement* e = m->Element(ei);
        if (e == nullptr || !e->HasLinkedParams())
            continue;
        for (uint32_t p = 0; p < e->ParamCount(); ++p) {
            uint8_t lc = e->GetIndParamLinkClass(p);
            if (lc == kind->breakClass || lc == kind->breakClass + 1) {
                e->SetValueGuarded(a, p, 0, mask, kOriginUser);
                e->SetValueGuarded(b, p, 0, mask, kOriginUser);
            }
        }
    }
    if (m->NotificationsEnabled() && !IsNotifyMuted()) {
        MemAPINotifyRec rec {kEventPairBroken, m, P, a, b, 0, 0, 0, 0};
        NotifyCallbackList(m->CallbackList(kEventPairBroken), mask, &rec);
    }
    return 0;
}
