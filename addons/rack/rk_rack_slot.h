#pragma once
// GEQEffectRack: one slot of the GEQ/effect rack (kind 3), 513 x 61.
//
// It shows what rack n (0-7) holds: nothing, a 31-band GEQ, a Strata GEQ
// (channels A and B) or, in racks 4-7 only, an effect (effect unit n - 4).
// The mount popup changes the mount type; each module page has its on or
// bypass button, a miniature of the GEQ faders or the effect's icon, type
// and title, meters at the rack's send and return points, and popups for
// the rack's input sources and output destinations with the short names of
// the channels they patch. An output popup is driven by a CSearchablePopup:
// it shows the first destination fed by the rack output (105 + 2n + s) and
// writes the destination chosen. A double click on the module picture opens
// the rack module window of the rack.
//
// The page opens eight slots and gives each its rack (setRackIndex).

#include <QHash>
#include <QList>
#include <QMap>
#include <QPixmap>

#include <memory>
#include <vector>

#include "addons/rack/rk_addon.h"

class CPixmapSwitcher_qarn3;
class CPopup_qarn3;
class CSearchablePopup;
class CSimpleNotifier_qarn3;
class QLabel;
class QStackedWidget;
class TNameObserver_qarn3;
namespace NSPatchCommon {
class CPatchConfirmBase;
}

namespace NSRackSlot {

// Mount types of a rack.
enum MountType { kMountBlank = 0, kMount31BandGEQ = 1, kMountStrataGEQ = 2, kMountEffect = 3 };
inline constexpr int kBands = 31;

// The y of a miniature knob within the module picture: the 31-band GEQ's
// (one row in sub-image 0 when on, else in sub-image 1 of height subHeight),
// and the Strata GEQ's rows A (row 0) and B (row 1) within the sub-image
// that starts at base. Gains run -150..+150.
int knobY31(int gain, bool on, int subHeight);
int knobYStrata(int gain, int row, int base);
// The Strata picture's sub-image: 0 both on, 1 only A, 2 only B, 3 both off.
int strataState(bool onA, bool onB);

// The effect unit that a double click on the effect picture of rack n
// selects while the key selection is on effect unit e: the next unit after
// e (3 looks down to 2, 1, 0) whose rack holds something, by mountType(rack).
int otherEffectUnit(int e, int (*mountType)(void* context, int rack), void* context);

// The channel behind a raw patch value and the name key of that channel
// ("%02x" + key is the short name address); key null for no channel.
struct TPatchChannel {
    int channel = -1;
    const char* key = nullptr;
};
TPatchChannel inputPatchChannel(int raw);
TPatchChannel outputPatchChannel(int raw);

} // namespace NSRackSlot

class GEQEffectRack : public CRackWindow {
    Q_OBJECT
public:
    static constexpr QSize kSize {513, 61};
    // The patch popups, in this order: inputs then outputs of the 31-band GEQ,
    // Strata A, Strata B, effect L, effect R.
    enum PatchIndex { k31GEQ = 0, kStrataA = 1, kStrataB = 2, kEffectL = 3, kEffectR = 4, kPatchIndices = 5 };
    enum Side { kInput = 0, kOutput = 1 };

    explicit GEQEffectRack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);
    ~GEQEffectRack() override;

    int rackIndex() const { return m_rack; }
    CPopup_qarn3* patchPopup(int side, int index) const;
    QLabel* patchLabel(int side, int index) const;
    CSearchablePopup* outputSearcher(int index) const { return m_searchers.value(index); }
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    QStackedWidget* moduleStack() const { return m_stack; }
    bool mountTypePrepared(int type) const { return m_prepared.value(type); }

public slots:
    void setRackIndex(int rack);
    void mountModulePopupSelectionChanged(int);
    void mountTypeChanged(int type);
    void slot31GEQGainChanged(int);
    void slotStrataGEQGainChanged(int);
    // Trims the patch lists to the console model and installs the input
    // confirmations (once per attach).
    void adaptPatchPopups();
    void draw31BandFaders();
    void drawStrataFaders();
    void slotPopupInputPatchSelectionChanged(int, CPopup_qarn3* popup);
    void popupOutputPatchChanged(int, CPopup_qarn3* popup);
    void updateWidgets();
    void slotOnOff31GEQClicked() { updateWidgets(); }
    void slotOnOffEffectStateChanged() { updateWidgets(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void attached(IMemAPI*) override { adaptPatchPopups(); }

private:
    int value(short element, short parameter, short channel) const;
    void showPatchName(CPopup_qarn3* popup, const NSRackSlot::TPatchChannel& c);
    void openRackModule(bool withControl, bool onEffect);
    void gainChanged();
    void drawShownMiniature();
    static void drawShownMiniatureOf(QObject* rack);

    QHash<QString, QWidget*> m_controls;
    QStackedWidget* m_stack = nullptr;
    CPixmapSwitcher_qarn3* m_31GEQ = nullptr;
    CPixmapSwitcher_qarn3* m_strata = nullptr;
    CPopup_qarn3* m_popups[2 * kPatchIndices] = {};
    QLabel* m_labels[2 * kPatchIndices] = {};
    QHash<QObject*, TNameObserver_qarn3*> m_observers; // by popup, and the title label's
    QMap<int, CSearchablePopup*> m_searchers;
    QMap<int, bool> m_prepared;
    QList<CSimpleNotifier_qarn3*> m_notifiers; // of the current rack
    // The effect confirmations, which are no QObjects.
    std::vector<std::unique_ptr<NSPatchCommon::CPatchConfirmBase>> m_effectConfirms;
    int m_rack = -1;
    bool m_binding = false; // setRackIndex makes the notifiers
};
