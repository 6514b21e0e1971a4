#pragma once
// The binding of the meter windows' meters to the console's meter points.
//
// The console's meter setup selects one of three meter points for the
// inputs and one for the output buses; every change re-binds the meters of a
// window to the addresses of the new point. Each meter is bound by itself,
// not the whole window. A point outside 0..2 binds nothing and leaves every
// meter as it was.
//
// Cell lists are in creation order: the output window's cells 0-15 are the
// mixes, 16-23 the matrices, 24-26 stereo left, right and mono, 27-29 the
// monitor and 30-31 the cue outputs; the input window's cell i is input
// channel i + 1.

#include <QList>
#include <QString>

class IMemAPI;
class QWidget;

namespace NS_Meter {

enum EMeterGroup { eInputMeters = 0, eBusMeters = 1, eMonitorCueMeters = 2 };
inline constexpr int kMeterPoints = 3;

inline constexpr int kMixCells = 16, kMatrixCells = 8, kStereoCells = 3, kMonitorCells = 3, kCueCells = 2;
inline constexpr int kFirstMatrixCell = kMixCells;
inline constexpr int kFirstStereoCell = kFirstMatrixCell + kMatrixCells;
inline constexpr int kFirstMonitorCell = kFirstStereoCell + kStereoCells;
inline constexpr int kFirstCueCell = kFirstMonitorCell + kMonitorCells;
inline constexpr int kOutputCells = kFirstCueCell + kCueCells;

// The level and sigma addresses of a group's point ("level;sigma"), without
// the channel prefix; empty for a point outside 0..2.
QString inputMeterKeys(int point);
QString mixMeterKeys(int point);
QString matrixMeterKeys(int point);
QString stereoMeterKeys(int point);
inline constexpr char kMonitorMeterKey[] = "kMeterMonitor/kMeter";
inline constexpr char kCueMeterKey[] = "kMeterCue/kMeter";

// The two-digit hex prefix of a channel (instancePrefix).
QString channelPrefix(int channel);

void selectMeterPoint(IMemAPI* api, const QList<QWidget*>& cells, int point, int group);
void bindBusMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& mixKeys, const QString& matrixKeys,
                   const QString& stereoKeys);
void bindMonitorCueMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& monitorKey, const QString& cueKey);
void bindInputMeters(IMemAPI* api, const QList<QWidget*>& cells, const QString& inputKeys);

} // namespace NS_Meter
