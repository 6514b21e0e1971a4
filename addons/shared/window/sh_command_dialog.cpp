/*
 * Provides the common part of modal command dialogs: the constructor builds the controls from a
 * form table, Attach hands the model to the subclass, and Execute runs the subclass's modal loop.
 * Controls are kept by name, which is how the tab order finds them.
 */
#include "addons/shared/window/sh_command_dialog.h"

#include "addons/shared/form/sh_form_builder.h"
#include "platform/sdk/client_services.h"

QWidget* hostMainWindow(IClientServices* services)
{
    if (!services)
        return nullptr;
    QWidget* workspace = nullptr;
    if (services->GetMainWindow(&workspace) != S_OK || !workspace)
        return nullptr;
    return workspace->parentWidget();
}

CCommandDialog_qarn3::CCommandDialog_qarn3(QWidget* parent, const QString& formTable)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setModal(true);
    setSizeGripEnabled(false);
    NS_Form::TFormResult form = NS_Form::buildForm(this, formTable);
    // Form errors are only logged; the dialog is still constructed with the controls the builder
    // returned.
    for (const QString& e : form.errors)
        qWarning("%s: %s", qPrintable(formTable), qPrintable(e));
    m_controls = form.controls;
}

HRESULT CCommandDialog_qarn3::Attach(IMemAPI* model)
{
    if (model)
        attachModel(model);
    return S_OK;
}

HRESULT CCommandDialog_qarn3::Execute()
{
    // Closing the dialog ends its modal loop but does not delete it: what
    // follows the loop still reads it, and the dialog (or the host) deletes
    // it afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The result does not depend on how the user left the dialog: S_OK follows a cancel as well.
    runCommand();
    return S_OK;
}

HRESULT CCommandDialog_qarn3::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (out)
        *out = nullptr;
    return E_FAIL;
}

void CCommandDialog_qarn3::setTabOrder(const QStringList& names)
{
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        QWidget* w = m_controls.value(name);
        // An unknown name is skipped without breaking the chain: with B missing from A, B, C, the
        // order runs from A to C.
        if (!w)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
