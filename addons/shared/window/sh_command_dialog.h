#pragma once
// CCommandDialog_qarn3: the base of the modal setup dialogs that the host
// runs as menu commands (editor flag 0x08): it creates them, attaches them
// to the model, calls Execute and deletes them afterwards. They keep no
// private data and name no add-on.
//
// hostMainWindow: the top-level window that holds the host's workspace,
// the parent of every setup dialog (null without services or workspace).

#include "platform/sdk/addon_interface.h"
#include "platform/sdk/result_codes.h"

#include <QDialog>
#include <QHash>

class IClientServices;
class IMemAPI;

QWidget* hostMainWindow(IClientServices* services);

class CCommandDialog_qarn3 : public QDialog, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    // A modal dialog with title bar, system menu and close button, without
    // minimise and maximise buttons, built from its form table (a resource).
    CCommandDialog_qarn3(QWidget* parent, const QString& formTable);

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    // Gives a model to attachModel; a null model does nothing.
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override;
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

    // A control of the form by its object name (null when the form has none).
    template <class W = QWidget> W* control(const QString& name) const
    {
        return qobject_cast<W*>(m_controls.value(name));
    }

protected:
    virtual void attachModel(IMemAPI* model) = 0;
    // Runs the dialog's modal loop (Execute).
    virtual void runCommand() = 0;
    // The form's controls, in the order of the names, as the tab order.
    void setTabOrder(const QStringList& names);

private:
    QHash<QString, QWidget*> m_controls;
};
