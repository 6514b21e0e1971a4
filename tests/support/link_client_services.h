// Client services for the console link's tests: records the editors opened
// (the synchronisation window of a selective reception) and answers every
// other service with "not done".
#pragma once

#include <QByteArray>
#include <QList>
#include <QUuid>
#include <QVariant>
#include <QWidget>

#include <memory>

#include "genericeditor/ge_addon_interface.h"
#include "genericeditor/ge_client_services.h"

// The synchronisation window as the memory interface sees it.
class TLinkSyncWindow : public QWidget, public IEditorExtensions_qarn3 {
public:
    HRESULT SavePrivateData(QVariant&) override { return 0x80000001; }
    HRESULT LoadPrivateData(const QVariant&) override { return 0x80000001; }
    HRESULT Attach(IMemAPI*) override { return 0; }
    HRESULT Execute() override
    {
        executed.append({property("recall_selective").toUInt(), property("recall_upload").toBool()});
        return 0;
    }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3**) override { return HRESULT(0x80000008); }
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

    HRESULT GetMainWindow(QWidget** out) override { return out ? (*out = nullptr, HRESULT(0x80000008)) : HRESULT(0x80000008); }
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3*, QString*) override { return HRESULT(0x80000008); }
    HRESULT FindAddOn(const W_GUID_qarn3*, IGenericEditorPluginInterface_qarn3**) override { return HRESULT(0x80000008); }
    HRESULT FindEditor(const QUuid&, int, QWidget**) override { return HRESULT(0x80000008); }
    HRESULT ReparentEditor(QWidget*, QWidget*, const QPoint&, bool) override { return HRESULT(0x80000008); }
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        opened.append({classId, number});
        if (!window)
            window = std::make_unique<TLinkSyncWindow>();
        if (out)
            *out = window.get();
        return 0;
    }
    HRESULT CloseEditor(QWidget*) override { return ++closed, 0; }
    HRESULT ReopenSavedEditors(bool) override { return ++reopened, 0; }
    HRESULT GetMenu(const QString&, QMenu**) override { return HRESULT(0x80000008); }
    HRESULT GetMenuById(int, QMenu**) override { return HRESULT(0x80000008); }
    HRESULT GetActiveEditor(QWidget**) override { return HRESULT(0x80000008); }
    HRESULT UpdatePortInformation() override { return 0; }
    HRESULT CloseMainWindow() override { return 0; }
    HRESULT ShowHelp(const QString&) override { return HRESULT(0x80000008); }
    HRESULT SaveEditorWindows(QDataStream& s) override { return s << windows, 0; }
    HRESULT LoadEditorWindows(QDataStream& s) override
    {
        QByteArray b;
        s >> b;
        return b == windows ? 0 : HRESULT(0x80000008);
    }
    IUnknown* GetFrameworkObject() override { return nullptr; }
    IUnknown* QueryAddOns(const CFUUIDBytes*) override { return nullptr; }
};
