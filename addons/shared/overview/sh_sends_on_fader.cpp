/*
 * Derives the caption and the redirection of a strip from a few console values read at call time:
 * whether the flip is on, whether it aims at a matrix or a mix, and the target's number from 0.
 * caption() turns them into text; apply() turns them into images, a marked send and two parameter
 * addresses, then connects the button and the fader to the model at the strip's channel. Nothing
 * is kept between calls, so both have to run again when one of these values changes.
 */
#include "addons/shared/overview/sh_sends_on_fader.h"

#include <algorithm>

#include "platform/memapi/imemapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace NS_SendsOnFader {

namespace {
const char* const kColours[] = {"reddish", "blue", "sky", "purple"};
// Targets 0-3 take the first colour, 4-7 the second, and so on. Four names times four targets
// cover exactly the 0-15 that the image functions clamp to, so names, divisor and clamp must
// change together.
constexpr int kTargetsPerColour = 4;

TMemNameTableRec_qarn3 resolve(IMemAPI* model, const char* key)
{
    // The call gets no count; the empty record after the key closes the table.
    TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    return names[0];
}

int read(IMemAPI* model, const char* key, int channel = 0)
{
    const TMemNameTableRec_qarn3 r = resolve(model, key);
    // The element starts at -1, and a negative one reads as 0, so an unresolved key acts like a
    // switch that is off.
    return r.element < 0 ? 0 : model->MAPI_getValue(r.element, r.parameter, short(channel), 0, nullptr);
}
} // namespace

QString buttonImage(int d)
{
    return QStringLiteral("qarn_sends_btn_%1.png")
        .arg(QLatin1String(kColours[std::clamp(d, 0, 15) / kTargetsPerColour]));
}

QString knobImage(int d)
{
    return QStringLiteral("qarn_sends_fdr_knob_%1.png")
        .arg(QLatin1String(kColours[std::clamp(d, 0, 15) / kTargetsPerColour]));
}

QString caption(IMemAPI* model, const QString& base)
{
    if (!model || read(model, "kBackupKeySelect/kKeySelectFaderFlip") == 0)
        return base;
    QString target;
    if (read(model, "kBackupKeySelect/kKeySelectFaderFlipSel") != 0) {
        const int m = read(model, "kBackupKeySelect/kKeySelectEncMatrix");
        target = QStringLiteral("MATRIX%1").arg(m + 1);
        // The lower member comes first whichever one is selected: m = 4 and m = 5 both give
        // MATRIX5/MATRIX6.
        if (read(model, "kMatrixPair/kPair", m))
            target =
                m % 2 ? QStringLiteral("MATRIX%1/").arg(m) + target : target + QStringLiteral("/MATRIX%1").arg(m + 2);
    } else {
        const int m = read(model, "kBackupKeySelect/kKeySelectEncMix");
        // MIX 1 to MIX 10 with a blank, MIX11 to MIX16 without.
        const QString format = m > 9 ? QStringLiteral("MIX%1") : QStringLiteral("MIX %1");
        target = format.arg(m + 1);
        // One format serves both members because the blank ends between two pairs: m = 8 and 9
        // give "MIX 9/MIX 10", m = 10 and 11 give "MIX11/MIX12".
        if (read(model, "kMixPair/kPair", m))
            target =
                m % 2 ? (format + QLatin1Char('/')).arg(m) + target : target + (QLatin1Char('/') + format).arg(m + 2);
    }
    return QStringLiteral("SENDS ON FADER ") + base + QStringLiteral(" to ") + target;
}

void apply(IMemAPI* model, int channel, COnOffButton_qarn3* button, CFader_qarn3* fader, CCompositeAux_qarn3* sends,
           const TOwnImages& own)
{
    if (!model || !button || !fader)
        return;
    const int flip = read(model, "kBackupKeySelect/kKeySelectFaderFlip");
    const bool matrix = read(model, "kBackupKeySelect/kKeySelectFaderFlipSel") != 0;
    const int d = read(model, matrix ? "kBackupKeySelect/kKeySelectEncMatrix" : "kBackupKeySelect/kKeySelectEncMix");
    // This is the channel's own switch even while the flip is on, so the knob turns gray with the
    // channel, not with its send.
    const bool on = read(model, "kInputOn/kChannelOn", channel) != 0;
    QString buttonPicture, knob, buttonAddress, faderAddress;
    int selected = -1;
    if (flip) {
        buttonPicture = buttonImage(d);
        knob = on ? knobImage(d) : QStringLiteral("qarn_sends_fdr_knob_gray.png");
        const QString target =
            matrix ? QStringLiteral("FEkInputToMatrix/kMatrix%1") : QStringLiteral("FEkInputToMix/kMix%1");
        // Parameter names count from 1: d = 4 on the mix side gives FEkInputToMix/kMix5On and
        // FEkInputToMix/kMix5Level.
        buttonAddress = target.arg(d + 1) + QStringLiteral("On");
        faderAddress = target.arg(d + 1) + QStringLiteral("Level");
        // The kind of the sends is told by their bound element; a control that is not ready counts
        // as showing mixes.
        const bool showsMatrix = sends && sends->memAPIReady() &&
                                 sends->boundElement() == resolve(model, "kInputToMatrix/kMatrix1Level").element;
        selected = showsMatrix == matrix ? d : -1;
    } else {
        buttonPicture = QLatin1String(own.button);
        knob = on ? QLatin1String(own.knob) : QStringLiteral("qarn_sends_fdr_knob_gray.png");
        buttonAddress = QStringLiteral("FEkInputOn/kChannelOn");
        faderAddress = QStringLiteral("FEkInputFader/kFader");
    }
    if (sends)
        sends->setSelectedIndex(selected);
    button->setCombinedImage(NS_Utilities::loadPixmap(buttonPicture));
    button->reloadImage(true);
    button->update();
    fader->setThumbImage(NS_Utilities::loadPixmap(knob));
    fader->updateErasePixmap(nullptr);
    fader->update();
    // The address goes in before the connect call, which would otherwise work with the address of
    // the previous mode.
    button->setNamedAddress(buttonAddress);
    model->MAPI_connectWidgetTree(button, channel);
    fader->setNamedAddress(faderAddress);
    model->MAPI_connectWidgetTree(fader, channel);
}

} // namespace NS_SendsOnFader
