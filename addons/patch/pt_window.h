#pragma once
// The patch tab window: six tabs whose pages hold the input, output, input
// insert, output insert and direct-out patch windows and the patch list of
// their own add-ons. A page's editor is opened the first time the page is
// shown. The current tab is saved with the window.

#include "addons/shared/sh_tab_dialog.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/addon_interface.h"

class PatchIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    PatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                           QWidget* parent = nullptr);

    HRESULT SavePrivateData(QVariant& out) override { return saveCurrentPage(&out); }
    HRESULT LoadPrivateData(const QVariant& in) override { return restoreCurrentPage(&in); }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;
    IMemAPI* memAPI() const { return m_model; }

private:
    IMemAPI* m_model = nullptr;
    IGenericEditorPluginInterface_qarn3* m_addOn;
};
