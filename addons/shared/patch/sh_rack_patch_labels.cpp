/*
 * Maps the raw numbers of rack patch popups to one channel numbering, and from there to short name
 * addresses. A source value or destination entry first becomes a channel; the channel then selects
 * the name module and instance that a label's observer is bound to. Popups are coloured straight
 * from their raw number, without going through the channel. The functions keep no state of their
 * own.
 */
#include "addons/shared/patch/sh_rack_patch_labels.h"

#include <QPalette>
#include <QWidget>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace NSRackPatch {

namespace {

// Source values: the buses, the input channels' insert outputs, the buses'
// insert outputs; everything above is no channel (and drawn white).
constexpr int kFirstBusSource = 1, kLastBusSource = 27;
constexpr int kFirstInsertOutSource = 79, kLastInsertOutSource = 126;
constexpr int kFirstBusInsertOutSource = 127, kLastBusInsertOutSource = 153;

// Destination entries: the inputs, the input channels' insert inputs, the
// buses' insert inputs.
constexpr int kFirstInputEntry = 1, kLastInputEntry = 56;
constexpr int kFirstInsertInEntry = 57, kLastInsertInEntry = 104;
constexpr int kFirstBusInsertInEntry = 105, kLastBusInsertInEntry = 131;

void colour(CPopup_qarn3* popup, const QColor& c)
{
    QPalette p = popup->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    popup->setPalette(p);
    popup->setButtonTextColor(c);
}

} // namespace

QString instanceAddress(int instance, const char* key)
{
    // Only the digits are put in upper case, since the key is appended afterwards: instance 31
    // gives "1F" and the key unchanged.
    return QStringLiteral("%1").arg(instance, 2, 16, QLatin1Char('0')).toUpper() + QLatin1String(key);
}

// Instances start again at 0 in each module, so channel 75 becomes matrix instance 75 - 72 = 3,
// address "03kNameMatrixModule/kNameShort1". The tests must stay in ascending order, as each
// checks only its upper limit.
QString shortNameAddress(int channel)
{
    if (channel < 0 || channel > kLastChannel)
        return QString();
    if (channel < kFirstMixChannel)
        return instanceAddress(channel, "kNameInputChannel/kNameShort1");
    if (channel < kFirstMatrixChannel)
        return instanceAddress(channel - kFirstMixChannel, "kNameMixModule/kNameShort1");
    if (channel < kFirstStereoChannel)
        return instanceAddress(channel - kFirstMatrixChannel, "kNameMatrixModule/kNameShort1");
    return instanceAddress(channel - kFirstStereoChannel, "kNameStereoOutModule/kNameShort1");
}

// Both bus ranges hold 27 values and land on channels 56-82: source 4 and source 130 both give 59.
int sourceChannel(int v)
{
    if (v >= kFirstBusSource && v <= kLastBusSource)
        return v - kFirstBusSource + kFirstMixChannel;
    if (v >= kFirstInsertOutSource && v <= kLastInsertOutSource)
        return v - kFirstInsertOutSource;
    if (v >= kFirstBusInsertOutSource && v <= kLastBusInsertOutSource)
        return v - kFirstBusInsertOutSource + kFirstMixChannel;
    return kNoChannel;
}

int destinationChannel(int e)
{
    if (e >= kFirstInputEntry && e <= kLastInputEntry)
        return e - kFirstInputEntry;
    if (e >= kFirstInsertInEntry && e <= kLastInsertInEntry)
        return e - kFirstInsertInEntry;
    if (e >= kFirstBusInsertInEntry && e <= kLastBusInsertInEntry)
        return e - kFirstBusInsertInEntry + kFirstMixChannel;
    return kNoChannel;
}

// Values that select no channel but lie below 154, such as 0 or 28-78, are pale as well.
QColor sourceColour(int v)
{
    if ((v >= kFirstBusSource && v <= kLastBusSource) ||
        (v >= kFirstBusInsertOutSource && v <= kLastBusInsertOutSource))
        return kOrange;
    return v > kLastBusInsertOutSource ? kWhite : kPale;
}

QColor destinationColour(int e) { return e < kFirstBusInsertInEntry ? kPale : kOrange; }

void bindNameLabel(IMemAPI* model, TNameObserver_qarn3* observer, int channel)
{
    const QString address = shortNameAddress(channel);
    if (!model || !observer || address.isEmpty())
        return;
    observer->setNamedAddress(address);
    // The first two characters are the hexadecimal instance, read back here for the connection:
    // "0F" gives 15.
    model->MAPI_connectProxy(observer, address.left(2).toInt(nullptr, 16));
}

void showChannelName(IMemAPI* model, QWidget* label, TNameObserver_qarn3* observer, int channel)
{
    if (!model || !label)
        return;
    // Hiding leaves the observer on its former channel; the next real channel points it elsewhere.
    if (channel == kNoChannel) {
        label->hide();
        return;
    }
    bindNameLabel(model, observer, channel);
    label->show();
}

void colourSourcePopup(CPopup_qarn3* popup)
{
    if (popup)
        colour(popup, sourceColour(popup->currentRawSelection()));
}

void colourDestinationPopup(CPopup_qarn3* popup)
{
    if (popup)
        colour(popup, destinationColour(popup->currentRawSelection()));
}

} // namespace NSRackPatch
