#pragma once
// CGEQFaderBank: the 31 band faders of one side of a graphic equalizer and
// their value labels, as both GEQ editors show them.
//
// The faders sit in their scale picture, band n at x = 18 + 19 (n - 1); the
// labels below, alternating between two rows (odd bands above, even bands
// below). A fader's value text shows on its label, and a number typed into
// the label goes to the fader. The bank redraws its faders usable or
// disabled by a rule the window gives, and records all 31 gains as one undo
// step before a flat.

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class CFader_qarn3;
class CLabelDisplay_qarn3;
class CSimpleNotifier_qarn3;
class IMemAPI;
class QWidget;

class CGEQFaderBank {
public:
    static constexpr int kBands = 31;
    static constexpr int kPitch = 19;
    static constexpr int kFaderX = 18, kFaderY = 5, kFaderWidth = 10, kFaderHeight = 77;
    static constexpr int kLabelWidth = 33, kLabelHeight = 11, kLabelRowStep = 16;
    static constexpr int kGainTable = -7;

    // Builds the faders in scale (addressPattern with "%1" = band 1-31, thumb
    // the fader's thumb picture) and their labels in labelParent, band 1's
    // label at labelOrigin.
    void build(QWidget* scale, QWidget* labelParent, QPoint labelOrigin, const QString& addressPattern,
               const QString& thumb);

    const QList<CFader_qarn3*>& faders() const { return m_faders; }
    const QList<CLabelDisplay_qarn3*>& labels() const { return m_labels; }

    // Draws every fader with its disabled picture where disabled(gain) says
    // so, else with its normal one, and repaints it at once.
    void redraw(IMemAPI* model, const std::function<bool(int gain)>& disabled);
    // The 31 gains as they are now, as one undo step (nothing without a
    // model or an undo buffer).
    void recordUndo(IMemAPI* model) const;

private:
    QList<CFader_qarn3*> m_faders;
    QList<CLabelDisplay_qarn3*> m_labels;
};

namespace NSGEQ {
// Issues a flat command through the side's flat notifier. The console keeps
// no state in the flat parameter: a flat that still reads as set (the
// console's own echo, say) is cleared here first, so that every press of
// flat flattens and reaches the console.
void issueFlat(IMemAPI* model, CSimpleNotifier_qarn3* flatNotifier);
} // namespace NSGEQ
