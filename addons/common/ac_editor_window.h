#pragma once
// CEditorWindow_qarn3: the base of every add-on window.
//
// It joins the window's widget tree to the host's editor interfaces: Attach
// binds every bound control below the window to the model (at the channel
// index attachChannel() gives, 0 by default), calls attached(), and stacks
// the window's last widget after the objects attaching made (see
// stackContentAfterObjects); the same model given again does nothing. The
// private data is empty unless a window overrides it. The window knows the
// add-on that made it.

#include "platform/memapi/imemapi.h"
#include "platform/sdk/addon_interface.h"

#include <QWidget>

class CEditorWindow_qarn3 : public QWidget, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    explicit CEditorWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);
    ~CEditorWindow_qarn3() override;

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

    IMemAPI* attachedModel() const { return m_model; }
    IGenericEditorPluginInterface_qarn3* addOn() const { return m_addOn; }

protected:
    virtual int attachChannel() const { return 0; }
    // Binds the window's controls to the new model; by default the whole
    // widget tree at attachChannel().
    virtual void bindWidgets(IMemAPI* model) { model->MAPI_connectWidgetTree(this, attachChannel()); }
    // After the widget tree was bound to the new model.
    virtual void attached(IMemAPI* model) { }

private:
    void stackContentAfterObjects();

    IGenericEditorPluginInterface_qarn3* m_addOn;
    IMemAPI* m_model = nullptr;
};
