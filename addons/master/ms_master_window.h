#pragma once
// MasterEditor: the master strip, a narrow tool window. It shows and
// selects the console's selected channel (icon, short name and channel
// name follow it), switches online and offline editing, starts a
// resynchronisation, browses, stores and recalls scene memories, opens the
// channel overview windows and opens the sends-on-fader window when the
// console's fader-flip key is set.
//
// The selected channel may change on any thread; a burst of changes gives
// one refresh on the GUI thread (a counter kept under the model lock).

#include <QPointer>

#include <optional>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/form/sh_form_builder.h"

class CAddOnEntry_qarn3;
class CValueRangeProxy_qarn3;
class QObject;

class MasterEditor : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    explicit MasterEditor(CAddOnEntry_qarn3* addOn, QWidget* parent = nullptr);
    ~MasterEditor() override;

    static constexpr QSize kSize {140, 450};
    static constexpr int kChannels = 84, kLastScene = 301, kUserScenes = 300;

    template <class W = QWidget> W* control(const QString& name) const
    {
        return qobject_cast<W*>(m_form.controls.value(name));
    }
    QStringList formErrors() const { return m_form.errors; }
    // The scene number text: " %03d ", or " Ud " for a special value.
    static QString sceneText(int number, bool special);
    int shownScene() const { return m_shownScene; }
    int refreshCount() const { return m_refreshes; }
    // A channel refresh was asked for and has not run yet.
    bool refreshPending() const;
    static void performChannelChangeOf(QObject* window);
    CValueRangeProxy_qarn3* channelProxy() const { return m_channel; }
    CValueRangeProxy_qarn3* sceneProxy() const { return m_scene; }

public slots:
    void handle_sendsOnFaderChanged(int value);
    void handle_channelChanged(int);
    void perform_channelChange();
    void handle_onlineChanged(bool on);
    void updateIcon(int);
    void doReSync();
    void doOnline();
    void handle_editFlag();
    void handle_sceneChanged(int);
    void handle_sceneSelected(int number);
    void doRecallScene();
    void doStoreScene();
    void openSendsOnFader();
    void openLayerMain1();
    void openLayerMain2();
    void openLayerMain3();
    void openLayerStin();
    void openLayerMix();
    void openLayerMatrix();
    void openLayerStereo();
    void openLayerDca();
    void sceneContents_change();
    void handle_libAttrChanged(int libKind, int libIndex, int ch);

protected:
    void bindWidgets(IMemAPI* model) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void postInitialize(IMemAPI* model);
    void applyModelLayout(IMemAPI* model);
    void open(const QUuid& classId, int instance);
    int readKey(const char* key, int channel = 0) const;
    QObject* sceneEntry(int number) const;
    bool confirm(int preference, const QString& question);
    // The entry of the scene shown once its confirmation (question, with the
    // library name and the scene number) is answered, its library undo step
    // cleared; null without a model, scene or entry, or when refused.
    QObject* confirmedScene(int preference, const QString& question);
    void stopBlinking();
    bool blinking() const;

    CAddOnEntry_qarn3* m_entry;
    NS_Form::TFormResult m_form;
    CValueRangeProxy_qarn3* m_channel = nullptr;
    CValueRangeProxy_qarn3* m_scene = nullptr;
    int m_shownScene = 0;
    int m_anchorScene = 0;
    std::optional<int> m_lastRecalled; // the last recalled scene as last reported
    bool m_edited = false; // the scene edit flags as last reported
    int m_pending = 0; // channel refreshes asked for and not yet run (under the model lock)
    int m_refreshes = 0;
    bool m_initialised = false;
    bool m_rebinding = false;
};

using MasterIEditorExtensions = MasterEditor;
