#pragma once
// The editor classes of the library-template add-on: each window class with
// the editor-extension interface. Attach binds the window once per memory
// interface (its widget tree at channel 0, then its own model binding), joins
// the model's library-change signal and follows the protect preference. A
// burst of library changes repaints the console list once, 750 ms after the
// first change of the burst.

#include "addons/libtemplate/lt_event_window.h"
#include "addons/libtemplate/lt_lib_window.h"
#include "addons/libtemplate/lt_scene_window.h"
#include "platform/sdk/addon_interface.h"

class IClientServices;
class IMemAPI;

namespace NSLibTemplate {

// How long a burst of library changes is gathered before the repaint.
constexpr int kRefreshDelayMs = 750;

// What the three editor classes keep besides their window.
struct TEditorLink {
    IMemAPI* model = nullptr;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    IClientServices* services = nullptr;
    int pending = 0; // library changes since the last repaint
    int refreshes = 0; // repaints so far
};

HRESULT getAddOn(const TEditorLink& link, IGenericEditorPluginInterface_qarn3** out);

} // namespace NSLibTemplate

class LibTemplateExtensions : public CLibTemplate, public IEditorExtensions_qarn3 {
    Q_OBJECT
    Q_PROPERTY(int dynamicsId READ dynamicsId WRITE setDynamicsId)
public:
    LibTemplateExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, QWidget* parent,
                          const char* name, Qt::WindowFlags flags);

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override
    {
        return NSLibTemplate::getAddOn(m_link, out);
    }
    IMemAPI* memApi() const override { return m_link.model; }
    const NSLibTemplate::TEditorLink& link() const { return m_link; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
    void post_triggerUpdate();
    void handle_updateProtectMark(int val);

private:
    NSLibTemplate::TEditorLink m_link;
};

class LibTemplateExtensions2 : public CLibTemplate2, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    LibTemplateExtensions2(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, QWidget* parent,
                           const char* name, Qt::WindowFlags flags);

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override
    {
        return NSLibTemplate::getAddOn(m_link, out);
    }
    IMemAPI* memApi() const override { return m_link.model; }
    const NSLibTemplate::TEditorLink& link() const { return m_link; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
    void post_triggerUpdate();
    void handle_updateProtectMark(int val);

private:
    NSLibTemplate::TEditorLink m_link;
};

// The time-code event list with the editor interface; no editor kind makes it.
class EventTemplateExtensions : public CEventTemplate, public IEditorExtensions_qarn3 {
    Q_OBJECT
public:
    EventTemplateExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, QWidget* parent,
                            const char* name, Qt::WindowFlags flags);

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override
    {
        return NSLibTemplate::getAddOn(m_link, out);
    }
    const NSLibTemplate::TEditorLink& link() const { return m_link; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);

private:
    NSLibTemplate::TEditorLink m_link;
};
