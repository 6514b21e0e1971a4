#pragma once
// EFFECT: the effect editor of one of the console's four effect units
// (rack slots 5-8), 835 x 467.
//
// Left: the rack's input sources and output destinations with the names of
// their channels and the rack meters, the effect type popup, the title,
// bypass, cue, mix balance, tempo with tap and MIDI clock, the library
// button. Right: a generic page of 32 dials whose names and addresses come
// from the effect's parameter information, with the freeze, solo, branded
// equalizer and gain-reduction groups, or the editor of a modelled effect
// (another add-on's, registered for the type) on a page of its own.
//
// Kind 9 follows the console's effect key selection; kinds 1-8 are locked
// to the unit their host gives them (property "channel") or that their
// private data restores. Every change of unit, type, utility or page asks
// for a refresh; a burst of requests within 100 ms gives one.
//
// A modelled effect's editor closes itself when its unit no longer holds
// its effect or the effect stops working there (utility 0); the window then
// shows the generic page, and the editor comes back once the unit works
// with that effect again.

#include <QHash>
#include <QMap>
#include <QPair>
#include <QPointer>

#include <memory>
#include <vector>

#include "addons/common/ac_editor_window.h"
#include "addons/effect/fx_tap_tempo.h"
#include "addons/shared/window/sh_deferred_refresh.h"

class CDial_qarn3;
class IClientServices;
class COnOffButton_qarn3;
class CPopup_qarn3;
class CSearchablePopup;
class CValueRangeProxy_qarn3;
class CSimpleNotifier_qarn3;
class QLabel;
class QStackedWidget;
class TNameObserver_qarn3;
namespace NSPatchCommon {
class CPatchConfirmBase;
}

class EFFECT : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {835, 467};
    static constexpr int kGenericDials = 32;
    static constexpr int kDisplayParameters = 92;
    static constexpr int kFreeKind = 9;
    static constexpr int kBrandedEqualizerCode = 56;

    EFFECT(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);
    ~EFFECT() override;

    virtual bool isLocked() const { return false; }
    IMemAPI* memAPI() const { return attachedModel(); }

    int instance() const { return m_instance; }
    void setInstance(int kind) { m_instance = qint16(kind); }
    // The unit, 0-3 (0 while there is no unit proxy).
    int unit() const;
    CValueRangeProxy_qarn3* unitProxy() const { return m_unitProxy; }
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    CDial_qarn3* genericDial(int n) const { return n >= 1 && n <= kGenericDials ? m_dials[n - 1] : nullptr; }
    CSearchablePopup* destinationSearcher(int side) const { return m_searchers[side]; }
    QWidget* embeddedEditor() const { return m_embedded; }
    int pendingRefreshes() const { return m_refresh.pending(); }
    TTapTempo& tapTempo() { return m_tap; }

    // The model editor page shown for {unit, type code}; shared by every
    // effect window of the process.
    static QMap<QPair<int, int>, bool>& effectPageMemory();
    // The display parameter names: group, name label and display label of index i.
    struct TParameterWidgets {
        QString group, name, display;
    };
    static TParameterWidgets parameterWidgetNames(int i);
    // The freeze trigger: nothing without a model or unit, or for a command
    // that is not 8 characters.
    bool sendFreezeCommand(const QByteArray& command, int flag);

    virtual void addTapInterval(float ms) { m_tap.addTapInterval(ms); }
    virtual void clearTapIntervals() { m_tap.clearTapIntervals(); }
    virtual int averageBPM() const { return m_tap.averageBPM(); }

public slots:
    void connectSelectionProxy() { }
    void postInitialize(int);
    void setupNameEdit();
    void handle_in1Change(int);
    void handle_in2Change(int);
    void handle_in3Change(int);
    void handle_in4Change(int);
    void performUnitChange();
    void handle_popupTypeChange(int k);
    void handle_typeChange(int) { updateUnitChange(-1); }
    void handle_selEffChange(int v);
    void updateUnitChange(int);
    void tapTime();
    void handle_FrzPrgBarChanged(int v);
    void FreezeRecEvent();
    void FreezePlayPressEvent();
    void FreezePlayReleaseEvent();
    void setInLabelColor(int, CPopup_qarn3* popup);
    void setOutLabelColor(int, CPopup_qarn3* popup);
    void handle_KESEQdoFlat();
    void handle_pageChange(bool on);
    void handle_SpireRoomSizeChanged(int);
    void handle_selChLinkChange();

signals:
    void elapsedBPM(int);
    void closePatchConfirmDialog();

protected:
    void attached(IMemAPI* model) override;

private:
    void buildGenericDials();
    void showName(int which, int channel);
    void embedModelEditor(int u, int code, int pos);
    void closeEmbeddedEditor();
    // The embedded editor went without this window closing it.
    void embeddedEditorGone(int code);
    void showPage(bool modelPage);
    int value(short element, short parameter, short channel) const;
    // The host's services: the add-on's, else the model's.
    IClientServices* clientServices() const;

    QHash<QString, QWidget*> m_controls;
    CValueRangeProxy_qarn3* m_unitProxy = nullptr;
    TDeferredRefresh m_refresh;
    qint16 m_instance = kFreeKind;
    TTapTempo m_tap;
    TNameObserver_qarn3* m_nameObservers[4] = {};
    CDial_qarn3* m_dials[kGenericDials] = {};
    CSearchablePopup* m_searchers[2] = {};
    std::vector<std::unique_ptr<NSPatchCommon::CPatchConfirmBase>> m_confirms;
    QPointer<QWidget> m_embedded;
    int m_embeddedCode = -1;
    // {unit, type code} whose editor closed itself while the effect did not work.
    QPair<int, int> m_idleEditor {-1, -1};
    bool m_modelPage = false;
};

// The window as the host sees it: the model, the lock, the unit as private
// data and the "channel" property that a hosting window writes.
class EFFECTIEditorExtensions : public EFFECT {
    Q_OBJECT
    // The channels a host may give: the effect units.
    Q_CLASSINFO("channelCount", "4")
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    EFFECTIEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    bool isLocked() const override { return m_locked; }
    int channel() const { return unit(); }

    HRESULT SavePrivateData(QVariant& out) override;
    HRESULT LoadPrivateData(const QVariant& in) override;

public slots:
    void setChannel(int u);

private:
    bool m_locked;
    QPointer<CSimpleNotifier_qarn3> m_mountNotifier;
};
