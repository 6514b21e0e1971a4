#pragma once
// The meter tab window: two tabs, "INPUT METER" and "OUTPUT METER", whose
// pages hold the input and the output meter windows of their own add-ons.
// A page's meter window is opened the first time the page is shown. The
// current tab is saved with the window.

#include "addons/shared/sh_tab_dialog.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/addon_interface.h"

class MeterIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    static const W_GUID_qarn3 kPageEditors[2];

    MeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                           QWidget* parent = nullptr);

    HRESULT SavePrivateData(QVariant& out) override;
    HRESULT LoadPrivateData(const QVariant& in) override;
    // The hosted meter windows are attached by the host when they are opened.
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;
    IMemAPI* memAPI() const { return m_model; }

private:
    IMemAPI* m_model = nullptr;
    IGenericEditorPluginInterface_qarn3* m_addOn;
};
