#pragma once
// RackModule: the window of one rack slot that hosts the editor of what is
// mounted there (836 x 468): the 31-band GEQ editor, the branded GEQ editor
// or, on racks 5-8, the effect editor; a blank rack, or one whose mount has
// no editor, shows the bare frame. Eight buttons choose the rack.
//
// Kinds 1-8 are locked: they start on their own rack, keep the rack the user
// picks (saved as private data) and never touch the key selection. Kind 9
// follows the console's GEQ and effect key selection, and choosing a rack in
// it moves the key selection there. The hosted editor is opened with the
// window's own kind and told its rack (or effect unit) through "channel".
// Every change of rack, key selection or mount type asks for a refresh; a
// burst within 100 ms gives one.

#include <QHash>
#include <QPointer>
#include <QSize>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/window/sh_deferred_refresh.h"
#include "platform/memapi/mem_notifier.h"

class RackModule : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {836, 468};
    static constexpr int kFreeKind = 9;

    RackModule(IGenericEditorPluginInterface_qarn3* addOn);
    ~RackModule() override;

    virtual IMemAPI* memAPI() const { return attachedModel(); }
    virtual bool isLocked() const { return false; }

    int instance() const { return m_instance; }
    void setInstance(int kind);
    int hostedType() const { return m_hostedType; }
    // The hosted editor (null: the bare frame).
    QWidget* hostedEditor() const;
    CValueRangeProxy_qarn3* unitProxy() const { return m_unitProxy; }
    int refreshCount() const { return m_refresh.pending(); }
    QWidget* control(const QString& name) const { return m_controls.value(name); }

public slots:
    void connectSelectionProxy();
    void postInitialize(int);
    void performUnitChange();
    void handle_effChange(int sel);
    void handle_geqChange(int sel);
    void handle_typeChange(int) { updateUnitChange(-1); }
    void updateUnitChange(int sel);

protected:
    void bindWidgets(IMemAPI*) override { }
    void attached(IMemAPI* model) override;
    int value(short element, short parameter, short channel) const;

    CValueRangeProxy_qarn3* m_unitProxy = nullptr;

private:
    QHash<QString, QWidget*> m_controls;
    TDeferredRefresh m_refresh;
    int m_instance = kFreeKind;
    int m_hostedType = 0;
    QPointer<CSimpleNotifier_qarn3> m_typeNotifier;
    QPointer<QWidget> m_hosted;
};

class RackModuleEditorExtensions : public RackModule {
    Q_OBJECT
    Q_CLASSINFO("channelCount", "8")
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    RackModuleEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn);

    bool isLocked() const override { return m_locked; }
    int channel() const { return m_unitProxy ? m_unitProxy->value() : 0; }

    HRESULT SavePrivateData(QVariant& out) override;
    HRESULT LoadPrivateData(const QVariant& in) override;

public slots:
    void setChannel(int r);

private:
    bool m_locked;
};
