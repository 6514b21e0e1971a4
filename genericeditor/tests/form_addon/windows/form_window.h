#pragma once
// The one window of the form add-on: its controls come from form_window.ui,
// its picture from the images the add-on embeds.

#include "platform/sdk/addon_interface.h"

#include <QWidget>

#include <memory>

namespace Ui {
class FormWindow;
}

class FormWindow : public QWidget, public IEditorExtensions_qarn3 {
public:
    explicit FormWindow(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);
    ~FormWindow() override;

    HRESULT SavePrivateData(QVariant&) override { return E_NOTIMPL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_NOTIMPL; }
    HRESULT Attach(IMemAPI*) override { return S_OK; }
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

private:
    std::unique_ptr<Ui::FormWindow> m_form;
    IGenericEditorPluginInterface_qarn3* m_addOn;
};
