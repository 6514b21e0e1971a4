/*
 * Points the meters in a list of cells at the addresses they display. selectMeterPoint turns a
 * point number into "level;sigma" key strings and hands them to the bind function of the group,
 * which splits them and puts the channel prefix in front; bindMeter then does the work for one
 * meter. A cell's position in the list decides its keys, its channel and the index given to the
 * connect call, so a list with a cell left out would shift all the cells behind it. No state is
 * kept between calls.
 */
#include "addons/shared/meter/sh_meter_binding.h"

#include <QStringList>

#include "addons/shared/meter/sh_meter_cells.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/named_address.h"
#include "widgets/displays/meters/wdg_meter.h"

namespace NS_Meter {

namespace {

// The meter points' keys of one group, point 0..2.
QString keysOf(const char* const (&table)[kMeterPoints], int point)
{
    // An out-of-range point gives an empty string. Splitting that yields a list with one empty
    // entry, which the size checks in bindBusMeters and bindInputMeters reject before a meter is
    // touched.
    return point >= 0 && point < kMeterPoints ? QLatin1String(table[point]) : QString();
}

void bindMeter(IMemAPI* api, QWidget* cell, int which, const QString& address, int index)
{
    // cellMeter returns null for a cell that is no frame or has too few meters, and the call then
    // does nothing. The address is set first, so the meter already carries the new one when it is
    // connected.
    if (CMeter_qarn3* meter = cellMeter(cell, which)) {
        meter->setNamedAddress(address);
        api->MAPI_connectWidgetTree(meter, index);
    }
}

} // namespace

QString inputMeterKeys(int point)
{
    static const char* const kKeys[kMeterPoints] = {"kMeterInput/kMeterInPreHpf;kMeterInputSigma/kMeterInPreHpf",
                                                    "kMeterInput/kMeterInPreFader;kMeterInputSigma/kMeterInPreFader",
                                                    "kMeterInput/kMeterInPostOn;kMeterInputSigma/kMeterInPostOn"};
    return keysOf(kKeys, point);
}

QString mixMeterKeys(int point)
{
    static const char* const kKeys[kMeterPoints] = {"kMeterMix/kMeterOutPreAtt;kMeterMixSigma/kMeterOutPreAtt",
                                                    "kMeterMix/kMeterOutPreFader;kMeterMixSigma/kMeterOutPreFader",
                                                    "kMeterMix/kMeterOutPostOn;kMeterMixSigma/kMeterOutPostOn"};
    return keysOf(kKeys, point);
}

QString matrixMeterKeys(int point)
{
    static const char* const kKeys[kMeterPoints] = {
        "kMeterMatrix/kMeterOutPreAtt;kMeterMatrixSigma/kMeterOutPreAtt",
        "kMeterMatrix/kMeterOutPreFader;kMeterMatrixSigma/kMeterOutPreFader",
        "kMeterMatrix/kMeterOutPostOn;kMeterMatrixSigma/kMeterOutPostOn"};
    return keysOf(kKeys, point);
}

QString stereoMeterKeys(int point)
{
    static const char* const kKeys[kMeterPoints] = {
        "kMeterStereo/kMeterOutPreAtt;kMeterStereoSigma/kMeterOutPreAtt",
        "kMeterStereo/kMeterOutPreFader;kMeterStereoSigma/kMeterOutPreFader",
        "kMeterStereo/kMeterOutPostOn;kMeterStereoSigma/kMeterOutPostOn"};
    return keysOf(kKeys, point);
}

QString channelPrefix(int channel) { return instancePrefix(channel); }

void selectMeterPoint(IMemAPI* api, const QList<QWidget*>& cells, int point, int group)
{
    if (!api)
        return;
    switch (group) {
    case eBusMeters:
        bindBusMeters(api, cells, mixMeterKeys(point), matrixMeterKeys(point), stereoMeterKeys(point));
        break;
    case eMonitorCueMeters:
        // The point plays no part here: this group has one fixed key per kind, so a call with
        // another point binds the same addresses again.
        bindMonitorCueMeters(api, cells, QLatin1String(kMonitorMeterKey), QLatin1String(kCueMeterKey));
        break;
    case eInputMeters:
        bindInputMeters(api, cells, inputMeterKeys(point));
        break;
    default:
        break;
    }
}

void bindBusMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& mixKeys, const QString& matrixKeys,
                   const QString& stereoKeys)
{
    const QStringList mix = mixKeys.split(QLatin1Char(';'));
    const QStringList matrix = matrixKeys.split(QLatin1Char(';'));
    const QStringList stereo = stereoKeys.split(QLatin1Char(';'));
    // All three lists are checked before the loop, so one bad key string leaves the whole group as
    // it was rather than half re-bound.
    if (mix.size() < 2 || matrix.size() < 2 || stereo.size() < 2)
        return;
    // Stops before cell 27, because the monitor and cue cells that follow take other keys. A
    // shorter list binds just the cells it has.
    const int n = std::min<int>(int(cells.size()), kFirstMonitorCell);
    for (int i = 0; i < n; ++i) {
        const QStringList& keys = i < kFirstMatrixCell ? mix : i < kFirstStereoCell ? matrix : stereo;
        // Channels restart at 0 in each block: cell 18 is a matrix, so first is 16 and the prefix
        // is that of channel 2; cell 24 gets channel 0 of the stereo keys.
        const int first = i < kFirstMatrixCell ? 0 : i < kFirstStereoCell ? kFirstMatrixCell : kFirstStereoCell;
        const QString prefix = channelPrefix(i - first);
        bindMeter(api, cells[i], 0, prefix + keys[0], i);
        bindMeter(api, cells[i], 1, prefix + keys[1], i);
    }
}

void bindMonitorCueMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& monitorKey, const QString& cueKey)
{
    const int n = std::min<int>(int(cells.size()), kOutputCells);
    // With 27 cells or fewer the loop does not run. Cell 29 takes channel 2 of the monitor key,
    // cell 30 channel 0 of the cue key.
    for (int i = kFirstMonitorCell; i < n; ++i) {
        const QString address = i < kFirstCueCell ? channelPrefix(i - kFirstMonitorCell) + monitorKey
                                                  : channelPrefix(i - kFirstCueCell) + cueKey;
        bindMeter(api, cells[i], 0, address, i);
    }
}

void bindInputMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& inputKeys)
{
    const QStringList keys = inputKeys.split(QLatin1Char(';'));
    if (keys.size() < 2)
        return;
    // The list position is the channel itself, and there is no upper limit as in the output
    // groups.
    for (int i = 0; i < cells.size(); ++i) {
        const QString prefix = channelPrefix(i);
        bindMeter(api, cells[i], 0, prefix + keys[0], i);
        bindMeter(api, cells[i], 1, prefix + keys[1], i);
    }
}

} // namespace NS_Meter
