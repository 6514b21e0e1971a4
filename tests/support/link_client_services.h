// Client services for the console link's tests: records the editors opened
// (the synchronisation window of a selective reception) and answers every
// other service with "not done".
#pragma once

#include <QPointer>
#include <QByteArray>
#include <QList>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "platform/sdk/addon_interface.h"
#include "platform/sdk/client_services.h"

// The synchronisation window as the memory interface sees it.
class TLinkSyncWindow : public QWidget, public IEditorExtensions_qarn3 {
public:
    HRESULT SavePrivateData(QVariant&) override { return E_NOTIMPL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_NOTIMPL; }
    HRESULT Attach(IMemAPI*) override { return 0; }
    HRESULT Execute() override
    {
        executed.append({property("recall_selective").toUInt(), property("recall_upload").toBool()});
        return 0;
    }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3**) override { return E_FAIL; }
    struct Run {
        unsigned selection;
        bool upload;
    };
    QList<Run> executed;
};

class TLinkClientServices : public IClientServices {
public:
    QList<QPair<QUuid, int>> opened;
    std::unique_ptr<TLinkSyncWindow> window; // made on the first OpenEditor
    int closed = 0, reopened = 0;
    QByteArray windows = "window list";

    HRESULT GetMainWindow(QWidget** out) override { return out ? (*out = nullptr, E_FAIL) : E_FAIL; }
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3*, QString*) override { return E_FAIL; }
    HRESULT FindAddOn(const W_GUID_qarn3*, IGenericEditorPluginInterface_qarn3**) override { return E_FAIL; }
    HRESULT FindEditor(const QUuid&, int, QWidget**) override { return E_FAIL; }
    HRESULT ReparentEditor(QWidget*, QWidget*, const QPoint&, bool) override { return E_FAIL; }
    // A window that the editor under test took into its own widgets (a tab
    // page, say) may be deleted with them before the services go.
    ~TLinkClientServices() override
    {
        if (window && m_madeHere && !m_alive)
            (void)window.release();
    }
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        opened.append({classId, number});
        if (window && m_madeHere && !m_alive)
            (void)window.release(); // deleted with the widgets that took it
        if (!window) {
            window = std::make_unique<TLinkSyncWindow>();
            m_alive = window.get();
            m_madeHere = true;
        }
        if (out)
            *out = window.get();
        return 0;
    }
    HRESULT CloseEditor(QWidget*) override { return ++closed, 0; }
    HRESULT ReopenSavedEditors(bool) override { return ++reopened, 0; }
    HRESULT GetMenu(const QString&, QMenu**) override { return E_FAIL; }
    HRESULT GetMenuById(int, QMenu**) override { return E_FAIL; }
    HRESULT GetActiveEditor(QWidget**) override { return E_FAIL; }
    HRESULT UpdatePortInformation() override { return 0; }
    HRESULT CloseMainWindow() override { return 0; }
    HRESULT ShowHelp(const QString&) override { return E_FAIL; }
    HRESULT SaveEditorWindows(QDataStream& s) override { return s << windows, 0; }
    HRESULT LoadEditorWindows(QDataStream& s) override
    {
        QByteArray b;
        s >> b;
        return b == windows ? 0 : E_FAIL;
    }
    IUnknown* GetFrameworkObject() override { return nullptr; }
    IUnknown* QueryAddOns(const CFUUIDBytes*) override { return nullptr; }

private:
    QPointer<TLinkSyncWindow> m_alive;
    bool m_madeHere = false;
};
