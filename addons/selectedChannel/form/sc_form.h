#pragma once
// selectedChannel: the form of the Selected Channel window.
//
// The window shows every parameter of one console channel index (0-47 input
// channels, 48-55 stereo inputs in left/right pairs, 56-71 mixes, 72-79
// matrices, 80-81 stereo left/right, 82 mono). Its controls come from the
// form file (sc_form.tsv, built by NS_Form); each carries one family address that names
// its parameter for every kind of channel, so showing another channel is one
// new connection of the whole widget tree, plus the few controls whose
// address or visibility depends on the kind.
//
// The channel selector (a value-range notifier on the console's selected
// channel) drives the window: every change is counted under the model lock
// and the first one posts one marshalled rebinding pass to the GUI thread,
// which shows the value current when it runs.

#include "addons/common/ac_editor_window.h"
#include "addons/shared/form/sh_form_builder.h"

#include <QHash>
#include <QPointer>

class CDialListGuard;
class CPopup_qarn3;
class CSearchablePopup;
class CValueRangeProxy_qarn3;
class TMemProxy_qarn3;

class selectedChannel : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    // Kind bits of a channel index.
    enum ChannelKind {
        kKindNone = 0,
        kKindInput = 0x01,
        kKindStereoInput = 0x02,
        kKindInputKinds = 0x07,
        kKindMix = 0x08,
        kKindMatrix = 0x10,
        kKindStereo = 0x20,
        kKindMono = 0x40,
    };

    explicit selectedChannel(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr,
                             const char* name = nullptr);
    ~selectedChannel() override;
    using QWidget::show; // beside the form's show(name, shown)

    virtual int channelKind(int index) const;
    int kindIndex() const;
    virtual IMemAPI* memAPI() const { return nullptr; }
    virtual bool isLocked() const { return false; }
    bool isModel48orES() const;
    // 0 or 1: the EQ bank of a mix or stereo output (bands 5-8 on bank 1).
    virtual int eqBankOffset() const;
    virtual void rebindProxy(TMemProxy_qarn3& proxy, const QString& address);
    virtual void cancelOpenPopups();
    virtual QString secondOfPairHex(int index) const;
    void pairChannelsHex(int index, QString& first, QString& second) const;
    int pairValue() const;
    bool isSingleChannel() const;
    void updateChannelSelectorGroups();
    // The key-in sources of a dynamics section for the channel.
    virtual void setKeyInSourceLabels(CPopup_qarn3* popup, unsigned channel, bool paired);

    // The control of that object name (null when the form has none).
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    const QHash<QString, QWidget*>& controls() const { return m_controls; }
    CValueRangeProxy_qarn3* channelSelector() const { return m_selector; }
    int rebindingPasses() const { return m_passes; }
    // How often the send pairs of mixes and of matrices were rebound.
    int pairSyncs() const { return m_pairSyncs; }
    int pendingChannelChanges() const { return m_pending; }

    static void channelChangeCallback(QObject* receiver);

public slots:
    virtual void postInitialize(int);
    virtual void handle_channelChanged(int);
    virtual void perform_channelChange();
    virtual void handle_selChLinkChange();
    virtual void lowerEQTypeChanged(int type);
    virtual void upperEQTypeChanged(int type);
    virtual void StMonoLCRChange(int value);
    virtual void handle_chOnOffChange(int on);
    virtual void handle_patchInInsertChange(int value);
    virtual void haGainEnabledChange(bool enabled);
    virtual void updateIcon(int);
    virtual void setNameEditLabel(int channel);
    virtual void outputBalance(int channel);
    virtual void setBalance(bool shown);
    virtual void nextChannel();
    virtual void prevChannel();
    virtual void languageChange();
    virtual bool pairModeUpdate();
    virtual void changeDynamics1Popuplabel(int index);
    virtual void filterModeChanged(int type);
    virtual void handle_popupListsCreated(CPopup_qarn3* popup);
    virtual void handle_pair_mode_change(int value);
    virtual void popupDynamics1TypeChange(int type);
    virtual void popupDynamics2TypeChange(int type);
    virtual void recallDynamicsLibrary(int type, int which);
    virtual void dynamics1TypeChange(int type);
    virtual void dynamics2TypeChange(int type);
    virtual void syncMixPairs();
    virtual void syncMatrixPairs();
    // A pair of mixes or matrices changed: the pairs are rebound once per delivery.
    void mixPairChanged();
    void matrixPairChanged();
    virtual void busModeChanged(int);
    virtual void handle_pairModeChange(int paired);
    virtual void handleGateMeterOnOff(int on);
    virtual void handleCompMeterOnOff(int on);
    virtual void dyanmicsGRMeterState(int channel);
    virtual void changeMeterKind(int type, int);
    virtual void change_InputOutputMeter(QList<QWidget*>& widgetList, QString& leftAdress, QString& rightAdress);
    virtual void inputMeterModeChange(int point);
    virtual void outputMeterModeChange(int point);
    void OnWidgetCreated(QWidget* cell);
    void OnPairCreated(QWidget* sign);
    void OnMatrixCreated(QWidget* cell);
    void OnMatrixPairCreated(QWidget* sign);
    void OnMatrixStMonoCreated(QWidget* cell);

protected:
    // The pairs laid out once after a delivery that changed bus types.
    static void relayMixSendPairs(QObject* window);
    static void resyncMixPairs(QObject* window);
    static void resyncMatrixPairs(QObject* window);
    bool pairsWaitForPass() const;
    void attached(IMemAPI* model) override;
    void init();
    void show(const char* name, bool shown);
    template <class T> T* as(const char* name) const { return qobject_cast<T*>(control(QLatin1String(name))); }
    void updatePanBalanceLook();
    void updateStMonoLCR(int index);
    void setFaderThumb(bool on);
    void updateHeadAmpGroup(int index);
    // The patch popups that search the port tables for the channel.
    void createPatchPopups();
    void attachPatchPopups(IMemAPI* model);
    void selectPatches(int channel);
    void createSendCells();
    void syncMixMatrixPairs(const QList<QWidget*>& cells, const QList<QWidget*>& signs, bool mix);
    virtual void showPairWidgets(const QList<QWidget*>& cells, unsigned char firstIndex, bool shown);
    virtual void updateMixSendPairs(int kind);
    void syncDynamicsTypes(int channel);
    // The kind of the selector's channel (none before the selector exists).
    int currentKind() const;
    // kDynaOn of the channel's dynamics 1.
    int dynamics1On() const;
    // Rebinds the fader meter and its lamp to a meter point (0-2).
    void setFaderMeterPoint(int point);
    // The point of the console's meter set-up that fits the channel's kind.
    void updateMeterPoint();
    void updateGateLevelMeters();
    void updateCompLevelMeters();
    // A type change of either dynamics section: the type shown on the
    // section's popup without recalling a preset, then the section's knobs,
    // tables, labels and groups for the type on the selected channel; the
    // knobs given other tables show their texts when it is left.
    enum DynamicsSection { kDynamics1, kDynamics2 };
    void dynamicsTypeChange(DynamicsSection section, int type);
    void showDynamics1Type(int kind, int type, CDialListGuard& tabled);
    void showDynamics2Type(int kind, int type, CDialListGuard& tabled);
    void showState(const char* name, int value);

public:
    enum PatchPopup { kDirectOut, kInsertOutIn, kInsertOutOut, kInsertIn, kOutPatch, kPatchPopupCount };
    CSearchablePopup* patchPopup(PatchPopup which) const { return m_patchPopups[which]; }

protected:
    QHash<QString, QWidget*> m_controls;
    NS_Form::TFormResult m_form; // the form as built, its binding rows for attach
    CValueRangeProxy_qarn3* m_selector = nullptr;
    int m_pending = 0;
    int m_passes = 0;
    int m_pairSyncs = 0;
    int m_shown = -1; // the channel the last pass showed
    bool m_inChannelPass = false;
    bool m_initialised = false; // postInitialize ran for the attached model
    CSearchablePopup* m_patchPopups[kPatchPopupCount] = {};
    QWidget* m_mixSendsFrame = nullptr;
    QWidget* m_matrixSendsFrame = nullptr;
    QWidget* m_stMonoSendsFrame = nullptr;
    QList<QWidget*> m_mixSendCells, m_mixPairSigns, m_matrixSendCells, m_matrixPairSigns, m_stMonoSendCells;

public:
    const QList<QWidget*>& mixSendCells() const { return m_mixSendCells; }
    const QList<QWidget*>& mixPairSigns() const { return m_mixPairSigns; }
    QWidget* sendsFrame(int which) const
    {
        return which == 0 ? m_mixSendsFrame : which == 1 ? m_matrixSendsFrame : m_stMonoSendsFrame;
    }
};
