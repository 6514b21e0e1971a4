#pragma once
// TPageServices: the host's client services as a tab dialog uses them. It
// opens an editor (a plain widget, or one the test's maker builds) of kind 1
// for every class id it publishes, records each opening, and reparents editors into
// their pages; an unpublished class id fails as the host's does.

#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>

#include "platform/sdk/client_services.h"
#include "platform/sdk/result_codes.h"

class TPageServices : public IClientServices {
public:
    QList<QUuid> published;
    QList<QUuid> opened;
    QList<int> openedKinds; // the editor kind of each opening
    std::function<QWidget*(const QUuid&)> maker;
    bool anyKind = false; // every editor kind opens, not only kind 1
    int failures = 0; // the next openings that fail as the host's would

    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        opened.append(classId);
        openedKinds.append(number);
        if (!published.contains(classId) || (number != 1 && !anyKind))
            return E_FAIL;
        if (failures > 0)
            return --failures, E_FAIL;
        QWidget* editor = maker ? maker(classId) : new QWidget;
        editor->setObjectName(classId.toString());
        if (out)
            *out = editor;
        return S_OK;
    }
    HRESULT ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& pos, bool show) override
    {
        editor->setParent(parent);
        editor->move(pos);
        if (show)
            editor->show();
        return S_OK;
    }
    HRESULT GetMainWindow(QWidget**) override { return E_FAIL; }
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3*, QString*) override { return E_FAIL; }
    HRESULT FindAddOn(const W_GUID_qarn3*, IGenericEditorPluginInterface_qarn3**) override { return E_FAIL; }
    HRESULT FindEditor(const QUuid&, int, QWidget**) override { return E_FAIL; }
    HRESULT CloseEditor(QWidget*) override { return E_FAIL; }
    HRESULT ReopenSavedEditors(bool) override { return E_FAIL; }
    HRESULT GetMenu(const QString&, QMenu**) override { return E_FAIL; }
    HRESULT GetMenuById(int, QMenu**) override { return E_FAIL; }
    HRESULT GetActiveEditor(QWidget**) override { return E_FAIL; }
    HRESULT UpdatePortInformation() override { return E_FAIL; }
    HRESULT CloseMainWindow() override { return E_FAIL; }
    HRESULT ShowHelp(const QString&) override { return E_FAIL; }
    HRESULT SaveEditorWindows(QDataStream&) override { return E_FAIL; }
    HRESULT LoadEditorWindows(QDataStream&) override { return E_FAIL; }
    IUnknown* GetFrameworkObject() override { return nullptr; }
    IUnknown* QueryAddOns(const CFUUIDBytes*) override { return nullptr; }
};
