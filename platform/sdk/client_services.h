#pragma once
// The services that the host bridge offers the add-ons and the model: open,
// find and close editor windows, the workspace and its menus, help, the MIDI
// port refresh and the window list of documents.

#include "platform/sdk/com_base.h"
#include "platform/sdk/guid.h"

#include <QPoint>
#include <QRect>
#include <QUuid>

class IGenericEditorPluginInterface_qarn3;
class QDataStream;
class QMenu;
class QString;
class QWidget;

class IClientServices {
public:
    virtual HRESULT GetMainWindow(QWidget** out) = 0;
    virtual HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3* addOn, QString* out) = 0;
    virtual HRESULT FindAddOn(const W_GUID_qarn3* classId, IGenericEditorPluginInterface_qarn3** out) = 0;
    virtual HRESULT FindEditor(const QUuid& classId, int number, QWidget** out) = 0;
    virtual HRESULT ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& pos, bool show) = 0;
    virtual HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect* rect, int show) = 0;
    virtual HRESULT CloseEditor(QWidget* editor) = 0;
    virtual HRESULT ReopenSavedEditors(bool restore) = 0;
    virtual HRESULT GetMenu(const QString& title, QMenu** out) = 0;
    virtual HRESULT GetMenuById(int id, QMenu** out) = 0;
    virtual HRESULT GetActiveEditor(QWidget** out) = 0;
    virtual HRESULT UpdatePortInformation() = 0;
    virtual HRESULT CloseMainWindow() = 0;
    virtual HRESULT ShowHelp(const QString& topic) = 0;
    virtual HRESULT SaveEditorWindows(QDataStream& stream) = 0;
    virtual HRESULT LoadEditorWindows(QDataStream& stream) = 0;
    // Reads a window list as LoadEditorWindows would and changes nothing.
    virtual HRESULT CheckEditorWindows(QDataStream&) { return 0; }
    // The plug-in object, without a reference.
    virtual IUnknown* GetFrameworkObject() = 0;
    // The first add-on's answer to the service query (one reference for the
    // caller), or null.
    virtual IUnknown* QueryAddOns(const CFUUIDBytes* id) = 0;

protected:
    virtual ~IClientServices() = default;
};
