#pragma once
// addons/shared/geq/: the graphic equalizer editors' base, their fader bank and linking dialog.
//
// CGEQEditorBase: what the two graphic equalizer editors share (the 31-band
// GEQ and the branded 15-band GEQ of a rack unit, 836 x 468).
//
// The window edits one of the eight rack units. Kind 9 follows the
// console's GEQ key selection (two values per unit: v selects (v - 1) / 2);
// kinds 1-8 are locked: their unit comes from the window that hosts them
// (the property "channel") or from their private data, and the key
// selection never moves them. The unit is held by a passive value proxy: it
// never writes the key selection and never takes its value by itself.
// Every change of unit asks for a rebinding; a burst within 100 ms gives
// one (performUnitChange).
//
// A change of unit emits rackNoChanged(), which withdraws the open patch
// question (closePatchConfirmDialog), the flat question and the linking
// dialog. The linking dialog is the editor's own add-on's kind 10, opened
// through the host, told its unit and run.

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QUuid>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/window/sh_deferred_refresh.h"
#include "platform/memapi/mem_notifier.h"

class CPopup_qarn3;
class CSearchablePopup;
class COnOffButton_qarn3;

class CGEQEditorBase : public CEditorWindow_qarn3 {
    Q_OBJECT
    // The channels a host may give: the rack units.
    Q_CLASSINFO("channelCount", "8")
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    static constexpr QSize kSize {836, 468};
    static constexpr int kFreeKind = 9;
    static constexpr int kLinkingKind = 10;

    CGEQEditorBase(bool locked, IGenericEditorPluginInterface_qarn3* addOn, const QString& formTable,
                   const QString& caption);
    ~CGEQEditorBase() override;

    virtual IMemAPI* memAPI() const { return attachedModel(); }
    virtual bool isLocked() const { return m_locked; }

    // The unit 0-7 (0 while there is no unit proxy).
    int unit() const;
    int channel() const { return unit(); }
    CValueRangeProxy_qarn3* unitProxy() const { return m_unitProxy; }
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    int pendingUnitChanges() const { return m_unitRefresh.pending(); }
    CSimpleNotifier_qarn3* linkNotifier() const { return m_linkNotifier; }

    // Locked: the unit; unlocked: nothing. A locked window takes a unit 0 or
    // more back.
    HRESULT SavePrivateData(QVariant& out) override;
    HRESULT LoadPrivateData(const QVariant& in) override;

signals:
    void rackNoChanged();
    void closePatchConfirmDialog();

public slots:
    void connectSelectionProxy() { }
    // 0-7 points the window at that unit; other values are ignored.
    void setChannel(int u);
    void updateUnitChange(int);
    void handle_selGEQChange(int v);
    virtual void performUnitChange() = 0;
    // The link button shows the link value (on while non-zero).
    void handle_linkModeChange(int v);
    // Opens the linking dialog for the unit; the button keeps showing the
    // link as the console has it.
    void invokePairingDialog();

protected:
    void bindWidgets(IMemAPI*) override { }
    void attached(IMemAPI* model) override;
    virtual void postInitialize(int skip) = 0;
    // The link parameter ("FEkGEQ/kGEQLink" or "FEkGEQ/kGEQLRLink").
    virtual QString linkAddress() const = 0;
    // The class id whose kind 10 is the linking dialog, and the units whose
    // mount type withdraws it.
    virtual QUuid linkingClassId() const = 0;
    virtual QList<int> linkingUnits() const = 0;

    // The unit proxy on the key selection, the library button's state and,
    // unlocked, the key-selection follower; false when no proxy was made.
    bool makeUnitProxy(IMemAPI* model);
    // The groups and entries of the rack's patch popups for the console
    // model, as every rebinding sets them.
    void adaptPatchPopups(const QList<CPopup_qarn3*>& inputs, const QList<CPopup_qarn3*>& outputs);
    // Reset GEQ Gains? Yes or No; withdrawn (No) when the unit or its mount
    // type changes. False when the window went meanwhile.
    bool confirmFlat();
    // A fresh name observer for the label (the previous one deleted).
    void renewNameObserver(TNameObserver_qarn3*& observer, const QString& label);
    // The label beside a patch popup names the channel (hidden for none).
    void showPatchName(const QString& label, TNameObserver_qarn3* observer, int channel);
    // A searcher of the rack output's destinations, bound to the popup.
    CSearchablePopup* makeOutputSearcher(const QString& popup);
    // A notifier that emits closePatchConfirmDialog() when the parameter
    // changes (not when it is made).
    void closeQuestionsOn(IMemAPI& model, const QString& address, int index);
    COnOffButton_qarn3* button(const QString& name) const;

    QHash<QString, QWidget*> m_controls;
    TDeferredRefresh m_unitRefresh;

private:
    bool m_locked;
    CValueRangeProxy_qarn3* m_unitProxy = nullptr;
    QPointer<CSimpleNotifier_qarn3> m_linkNotifier;
};
