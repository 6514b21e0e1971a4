// The meters of the Selected Channel window: the point the fader meter shows,
// the gain-reduction meters of both dynamics sections (their lit image by
// dynamics type, their channels by pair) and the level meters around each
// dynamics section, one or two of each side by the channel's pairing.

#include "addons/selectedChannel/form/sc_form.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/meters/wdg_meter.h"

#include <iterator>

namespace {

// The fader meter and its overload lamp by meter point (0 pre HPF or pre
// attenuator, 1 pre fader, 2 post on).
const char* const kFaderMeterPoints[3] = {
    "FEkMeterInput/kMeterInPreHpf;10FEkMeterMix/kMeterOutPreAtt;08FEkMeterMatrix/kMeterOutPreAtt;"
    "03FEkMeterStereo/kMeterOutPreAtt;",
    "FEkMeterInput/kMeterInPreFader;10FEkMeterMix/kMeterOutPreFader;08FEkMeterMatrix/kMeterOutPreFader;"
    "03FEkMeterStereo/kMeterOutPreFader;",
    "FEkMeterInput/kMeterInPostOn;10FEkMeterMix/kMeterOutPostOn;08FEkMeterMatrix/kMeterOutPostOn;"
    "03FEkMeterStereo/kMeterOutPostOn;",
};
// Rows stand in the same point order as kFaderMeterPoints, because setFaderMeterPoint indexes both
// tables with one number; a row moved in one must move in the other.
const char* const kFaderSigmaPoints[3] = {
    "FEkMeterInputSigma/kMeterInPreHpf;10FEkMeterMixSigma/kMeterOutPreAtt;08FEkMeterMatrixSigma/kMeterOutPreAtt;"
    "03FEkMeterStereoSigma/kMeterOutPreAtt;",
    "FEkMeterInputSigma/kMeterInPreFader;10FEkMeterMixSigma/kMeterOutPreFader;"
    "08FEkMeterMatrixSigma/kMeterOutPreFader;03FEkMeterStereoSigma/kMeterOutPreFader;",
    "FEkMeterInputSigma/kMeterInPostOn;10FEkMeterMixSigma/kMeterOutPostOn;08FEkMeterMatrixSigma/kMeterOutPostOn;"
    "03FEkMeterStereoSigma/kMeterOutPostOn;",
};

// Dynamics 1 gain reduction: by family (input kinds, mix, matrix, stereo and
// mono), and as one family list for a single channel.
const char* const kGateGainReductionKeys[4] = {"kMeterInput/kMeterInDYN1GR", "kMeterMix/kMeterOutDYNGR",
                                               "kMeterMatrix/kMeterOutDYNGR", "kMeterStereo/kMeterOutDYNGR"};
// A family list is bound as it stands, while the keys above are bare and need the channel prefix
// from pairChannelsHex in front of them.
const char* const kGateGainReductionFamily = "FEkMeterInput/kMeterInDYN1GR;10FEkMeterMix/kMeterOutDYNGR;"
                                             "08FEkMeterMatrix/kMeterOutDYNGR;03FEkMeterStereo/kMeterOutDYNGR";
const char* const kCompGainReductionKey = "kMeterInput/kMeterInDYN2GR";
const char* const kCompGainReductionFamily = "FEkMeterInput/kMeterInDYN2GR";

const char* const kGateImage = "qarn_slch_lmt_dyna_gr_on_gate.png";
const char* const kCompImage = "qarn_slch_lmt_dyna_gr_on_comp.png";

// The first four names follow the numbers familyOf returns, because dynamics1On adds the family to
// kInputDyn1On: matrix is family 2, so 0 + 2 gives kMatrixDynOn. The order must also match the
// rows of s_meterNames.
enum MeterName {
    kInputDyn1On,
    kMixDynOn,
    kMatrixDynOn,
    kStereoDynOn,
    kInputDyn2On,
    kInputDyn1Type,
    kInputMeterPoint,
    kOutputMeterPoint,
    kMeterNameCount
};
// A negative element marks a row as not yet resolved. The table is shared by all windows of the
// process and is filled in place, so it cannot be const.
TMemNameTableRec_qarn3 s_meterNames[] = {
    {"kInputDynamics1/kDynaOn", -1, -1},
    {"kMixDynamics/kDynaOn", -1, -1},
    {"kMatrixDynamics/kDynaOn", -1, -1},
    {"kStereoDynamics/kDynaOn", -1, -1},
    {"kInputDynamics2/kDynaOn", -1, -1},
    {"kInputDynamics1/kDynaType", -1, -1},
    {"kSetupMeterSetup/kMeterSetupInpPoint", -1, -1},
    {"kSetupMeterSetup/kMeterSetupOutPoint", -1, -1},
    {nullptr, -1, -1},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(std::size(s_meterNames) == kMeterNameCount + 1, "a row per name and the end");

// Gives 0 whenever nothing can be read, which callers take as dynamics off, type 0 or meter point
// 0.
int readMeterName(IMemAPI* m, MeterName n, int channel)
{
    if (!m)
        return 0;
    // One call resolves the whole table, so later reads skip it; a name still negative afterwards
    // is tried again at the next read.
    if (s_meterNames[n].element < 0)
        m->MAPI_resolveNameTable(s_meterNames);
    if (s_meterNames[n].element <= 0 || channel < 0)
        return 0;
    return m->MAPI_getValue(s_meterNames[n].element, s_meterNames[n].parameter, short(channel), 0, nullptr);
}

// 0 input kinds, 1 mix, 2 matrix, 3 stereo and mono, -1 no kind.
int familyOf(int kind)
{
    // Input kinds are tested as a mask because several of them share family 0; the output kinds
    // are compared one by one.
    if (kind & selectedChannel::kKindInputKinds)
        return 0;
    if (kind == selectedChannel::kKindMix)
        return 1;
    if (kind == selectedChannel::kKindMatrix)
        return 2;
    if (kind == selectedChannel::kKindStereo || kind == selectedChannel::kKindMono)
        return 3;
    return -1;
}

} // namespace

int selectedChannel::currentKind() const { return m_selector ? channelKind(m_selector->value()) : kKindNone; }

int selectedChannel::dynamics1On() const
{
    // The family test comes first because -1 added to kInputDyn1On would index before the table.
    const int f = familyOf(currentKind());
    return f < 0 ? 0 : readMeterName(memAPI(), MeterName(kInputDyn1On + f), kindIndex());
}

void selectedChannel::inputMeterModeChange(int point)
{
    // A change of the input point is ignored while an output channel is selected; updateMeterPoint
    // reads the setting afresh when it is called.
    if (currentKind() & kKindInputKinds)
        setFaderMeterPoint(point);
}

void selectedChannel::outputMeterModeChange(int point)
{
    if (m_selector && !(currentKind() & kKindInputKinds))
        setFaderMeterPoint(point);
}

void selectedChannel::setFaderMeterPoint(int point)
{
    // The cast covers both ends in one test: -1 turns into a huge number and is refused like 3. A
    // refused point leaves both meters on their former addresses.
    if (unsigned(point) > 2)
        return;
    if (auto* meter = as<CMeter_qarn3>("faderMeter"))
        rebindProxy(*meter, QLatin1String(kFaderMeterPoints[point]));
    if (auto* sigma = as<CMeter_qarn3>("faderMeterSigma"))
        rebindProxy(*sigma, QLatin1String(kFaderSigmaPoints[point]));
}

void selectedChannel::updateMeterPoint()
{
    // The points are read at index 0, not at the selected channel's index. Without a memory API
    // the read gives 0, so the meter falls back to the first point.
    IMemAPI* m = memAPI();
    if (currentKind() & kKindInputKinds)
        inputMeterModeChange(readMeterName(m, kInputMeterPoint, 0));
    else
        outputMeterModeChange(readMeterName(m, kOutputMeterPoint, 0));
}

void selectedChannel::changeMeterKind(int type, int)
{
    // Output kinds take the compressor image whatever the type. For input kinds type 0 takes the
    // gate image and 1 to 3 the compressor image; any other type keeps the image already set.
    const int k = currentKind();
    const char* image = nullptr;
    if (!(k & kKindInputKinds))
        image = kCompImage;
    else if (type == 0)
        image = kGateImage;
    else if (type >= 1 && type <= 3)
        image = kCompImage;
    for (const char* name : {"gateCompGRMeterL", "gateCompGRMeterR"}) {
        auto* meter = as<CMeter_qarn3>(name);
        if (!meter)
            continue;
        if (image)
            meter->setChangeMeterImage(NS_Utilities::loadPixmap(QLatin1String(image)));
        meter->updateErasePixmap(nullptr);
        meter->update();
    }
}

void selectedChannel::handleGateMeterOnOff(int on)
{
    IMemAPI* m = memAPI();
    auto* left = as<CMeter_qarn3>("gateCompGRMeterL");
    auto* right = as<CMeter_qarn3>("gateCompGRMeterR");
    if (!left || !right || !m_selector)
        return;
    // For an output kind the type read here belongs to the input with the same index, which does
    // no harm since changeMeterKind looks at the type for input kinds alone.
    if (m)
        changeMeterKind(readMeterName(m, kInputDyn1Type, kindIndex()), on);
    // Must leave before the family is used as an index into kGateGainReductionKeys.
    const int f = familyOf(currentKind());
    if (f < 0) {
        left->hide();
        right->hide();
        return;
    }
    // A single channel uses the right meter alone. A pair puts its even channel left and its odd
    // one right; for a mix pair, both prefixes go before kMeterMix/kMeterOutDYNGR. Addresses are
    // bound even when the meters stay hidden, and before they are shown, so that they do not
    // appear with the former channel's reduction.
    const bool single = isSingleChannel();
    if (single) {
        rebindProxy(*right, QLatin1String(kGateGainReductionFamily));
        left->hide();
    } else {
        QString even, odd;
        pairChannelsHex(kindIndex(), even, odd);
        const QString key = QLatin1String(kGateGainReductionKeys[f]);
        rebindProxy(*left, even + key);
        rebindProxy(*right, odd + key);
        left->setVisible(on != 0);
    }
    right->setVisible(on != 0);
}

void selectedChannel::handleCompMeterOnOff(int on)
{
    auto* left = as<CMeter_qarn3>("compGRMeterL");
    auto* right = as<CMeter_qarn3>("compGRMeterR");
    if (!left || !right)
        return;
    // The kind alone chooses the layout here, without isSingleChannel: a stereo input shows two
    // meters, an input the right one. For other kinds both are hidden and the on state is ignored.
    const int k = currentKind();
    if (k == kKindStereoInput) {
        QString even, odd;
        pairChannelsHex(kindIndex(), even, odd);
        rebindProxy(*left, even + QLatin1String(kCompGainReductionKey));
        rebindProxy(*right, odd + QLatin1String(kCompGainReductionKey));
        left->setVisible(on != 0);
        right->setVisible(on != 0);
    } else if (k == kKindInput) {
        rebindProxy(*right, QLatin1String(kCompGainReductionFamily));
        right->setVisible(on != 0);
        left->hide();
    } else {
        left->hide();
        right->hide();
    }
}

void selectedChannel::dyanmicsGRMeterState(int channel)
{
    // The channel passed in decides whether anything is refreshed and whether the compressor
    // meters are included. The states themselves are read for the selector's channel, so the
    // selector must already hold this channel.
    const int k = channelKind(channel);
    if (k == kKindNone)
        return;
    handleGateMeterOnOff(dynamics1On());
    if (k & kKindInputKinds)
        handleCompMeterOnOff(readMeterName(memAPI(), kInputDyn2On, kindIndex()));
}

void selectedChannel::handle_pairModeChange(int paired)
{
    const int k = currentKind();
    // Stereo has a balance regardless of the pair state, mix and matrix only while paired: a mix
    // with paired 1 gives true, a matrix with paired 0 gives false, and an input gives false
    // either way.
    if (memAPI())
        setBalance(k == kKindStereo || ((k == kKindMix || k == kKindMatrix) && paired != 0));
    if (k != kKindNone)
        handleGateMeterOnOff(dynamics1On());
    updateGateLevelMeters();
}

void selectedChannel::updateGateLevelMeters()
{
    if (!m_selector)
        return;
    const int k = currentKind();
    const bool single = isSingleChannel();
    QString in, out;
    // The form of the address must suit change_InputOutputMeter, which binds it unchanged for a
    // single channel and puts the even and odd prefixes before it otherwise. Hence family lists
    // here and bare keys in the branches below.
    if (single) {
        in = QStringLiteral("FEkMeterInput/kMeterInPostEQ;10FEkMeterMix/kMeterOutPostEQ;08FEkMeterMatrix/"
                            "kMeterOutPostEQ;03FEkMeterStereo/kMeterOutPostEQ");
        out = QStringLiteral("FEkMeterInput/kMeterInPostDYN1;10FEkMeterMix/kMeterOutPostDYN;08FEkMeterMatrix/"
                             "kMeterOutPostDYN;03FEkMeterStereo/kMeterOutPostDYN");
    } else if (k == kKindStereoInput) {
        in = QStringLiteral("kMeterInput/kMeterInPostEQ");
        out = QStringLiteral("kMeterInput/kMeterInPostDYN1");
    } else if (k == kKindStereo) {
        in = QStringLiteral("kMeterStereo/kMeterOutPostEQ");
        out = QStringLiteral("kMeterStereo/kMeterOutPostDYN");
    } else if (k == kKindMix) {
        in = QStringLiteral("kMeterMix/kMeterOutPostEQ");
        out = QStringLiteral("kMeterMix/kMeterOutPostDYN");
    } else if (k == kKindMatrix) {
        in = QStringLiteral("kMeterMatrix/kMeterOutPostEQ");
        out = QStringLiteral("kMeterMatrix/kMeterOutPostDYN");
    } else {
        // Leaves the meters with the addresses and visibility they had.
        return;
    }
    // The positions carry meaning for change_InputOutputMeter: in left, in right, out left, out
    // right, then the label.
    QList<QWidget*> list {control(QStringLiteral("gateLevelInMeterL")), control(QStringLiteral("gateLevelInMeterR")),
                          control(QStringLiteral("gateLevelOutMeterL")), control(QStringLiteral("gateLevelOutMeterR")),
                          control(QStringLiteral("gateLRLabel"))};
    change_InputOutputMeter(list, in, out);
}

void selectedChannel::updateCompLevelMeters()
{
    if (!m_selector)
        return;
    QString in, out;
    const int k = currentKind();
    // The input side taps the point after dynamics 1, the same one the gate's output meters show.
    // The strings are chosen by kind, but change_InputOutputMeter asks isSingleChannel, so the two
    // must agree: an input single, a stereo input not.
    if (k == kKindStereoInput) {
        in = QStringLiteral("kMeterInput/kMeterInPostDYN1");
        out = QStringLiteral("kMeterInput/kMeterInPostDYN2");
    } else if (k == kKindInput) {
        in = QStringLiteral("FEkMeterInput/kMeterInPostDYN1");
        out = QStringLiteral("FEkMeterInput/kMeterInPostDYN2");
    } else {
        return;
    }
    QList<QWidget*> list {control(QStringLiteral("compLevelInMeterL")), control(QStringLiteral("compLevelInMeterR")),
                          control(QStringLiteral("compLevelOutMeterL")), control(QStringLiteral("compLevelOutMeterR")),
                          control(QStringLiteral("compLRLabel"))};
    change_InputOutputMeter(list, in, out);
}

// Despite their names, leftAdress is the address of the input side and rightAdress that of the
// output side; left and right within each side come from the even and odd channel.
void selectedChannel::change_InputOutputMeter(QList<QWidget*>& widgetList, QString& leftAdress, QString& rightAdress)
{
    if (widgetList.size() < 5 || !m_selector)
        return;
    const bool single = isSingleChannel();
    QString addresses[4];
    // A single channel uses the two inner slots, 1 for the input and 2 for the output. Slots 0 and
    // 3 stay empty.
    if (single) {
        addresses[1] = leftAdress;
        addresses[2] = rightAdress;
    } else {
        QString even, odd;
        pairChannelsHex(kindIndex(), even, odd);
        addresses[0] = even + leftAdress;
        addresses[1] = odd + leftAdress;
        addresses[2] = even + rightAdress;
        addresses[3] = odd + rightAdress;
    }
    // A null entry in the list is harmless, as qobject_cast returns null for it and the widget is
    // skipped.
    if (auto* label = qobject_cast<StateDisplayWidget_qarn3*>(widgetList[4]))
        label->setValue(single ? 0 : 1);
    for (int i = 0; i < 4; ++i) {
        auto* meter = qobject_cast<CMeter_qarn3*>(widgetList[i]);
        if (!meter)
            continue;
        // The outer meters appear for pairs alone; the visibility of the inner two is not touched
        // here.
        if (i == 0 || i == 3)
            meter->setVisible(!single);
        // Skipping the empty slots leaves the hidden outer meters on their last address instead of
        // binding them to nothing.
        if (!addresses[i].isEmpty())
            rebindProxy(*meter, addresses[i]);
    }
}
