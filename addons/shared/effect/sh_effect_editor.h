#pragma once
// addons/shared/effect/: the modelled effects' editors, their add-on entry and the rack elements.
//
// The editors of the modelled effects (reverbs, the branded equalizer, the
// compressor models, the tape deck): one form per effect type, published to
// the host through AddOnEffect_IEditorExtensions.
//
// An effect editor is embedded by an effect editor window (the effect add-on)
// for one effect unit: its unit number (0-8) is that window's kind less one,
// and the embedding window binds the editor's controls to the effect unit it
// shows. The editor closes itself as soon as the unit's effect type changes
// to a type it was not built for.
//
// CEffectModelForm_qarn3 is the base of every such form: it holds the unit
// number and turns the type notifier's reports (effectTypeChanged) into the
// type check (effectChanged), which the template supplies. A form adds its
// controls in its constructor (the object name is the console's effect type
// name, as the type list shows it without trailing blanks) and may hide
// postInitialize to finish its set-up once the model is attached.
//
// The template keeps the model, the creating add-on, the effect type the
// window edits and the type notifier; it saves the unit number as the
// window's private data and marks the title with it once. A form whose
// class says kClosesOnUtility (the editors of the modelled effects) is also
// watched on the unit's effect utility, and closes when that drops to 0.

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/addon_interface.h"
#include "platform/sdk/result_codes.h"
#include "utilities/utl_helpers.h"

class CPixmapMeter_qarn3;

class CEffectModelForm_qarn3 : public QWidget {
    Q_OBJECT
public:
    // Whether the window also closes when the unit's effect utility is 0.
    static constexpr bool kClosesOnUtility = false;

    CEffectModelForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    // The unit number, 0-8.
    virtual int unit() const { return m_unit; }
    // The model; a form alone has none.
    virtual IMemAPIxtnd* memAPI() const { return nullptr; }

    // A control of the form file the form was built from, by object name.
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    template <class W> W* control(const char* name) const
    {
        return qobject_cast<W*>(m_controls.value(QLatin1String(name)));
    }

public slots:
    // The last step of the attach; the form's own set-up.
    void postInitialize(IMemAPI*) { }
    // The type check (the template's).
    virtual void effectChanged() { }
    void effectTypeChanged(int) { effectChanged(); }
    void effectUtilityChanged(int) { effectChanged(); }

protected:
    // Builds the form's controls from a form file (a warning for each error).
    void buildFormFile(const QString& resource);
    // The whole build of an editor's form: the windows' font, the controls
    // of the form file, the caption and the designed size (or the minimum
    // size hint where larger).
    void buildEditorForm(const QString& resource, const QString& caption, const QSize& size);

    friend class CEffectModelFormAccess;
    int m_unit = 0;

private:
    QHash<QString, QWidget*> m_controls;
};

// The fields of a form that the template writes.
class CEffectModelFormAccess {
public:
    static void setUnit(CEffectModelForm_qarn3& form, int unit) { form.m_unit = unit; }
};

// The address table of the effect editors, one per add-on library: the
// effect type, the effect utility and the VU type of an effect unit,
// resolved once.
TMemNameTableRec_qarn3* effectEditorAddresses();
void resolveEffectEditorAddresses(IMemAPI* model);
// Points a meter of an effect editor at another address: its old binding
// ends (no more meter data for it) and, with a model, it is bound again for
// the index it was bound with (none when it never was).
void rebindEffectMeter(CPixmapMeter_qarn3* meter, const QString& address, IMemAPI* model);
// The title of a window marked with its unit number 1-9 (9 shows as 1).
QString lockedEffectCaption(const QString& title, int unitNumber);

template <class T> class AddOnEffect_IEditorExtensions : public T, public IEditorExtensions_qarn3 {
public:
    AddOnEffect_IEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent, const char* name,
                                  Qt::WindowFlags flags = {})
        : T(parent, name, flags), m_addOn(addOn)
    {
        this->setAttribute(Qt::WA_DeleteOnClose);
    }
    ~AddOnEffect_IEditorExtensions() override
    {
        delete m_typeNotifier.data();
        delete m_utilityNotifier.data();
    }

    HRESULT SavePrivateData(QVariant& out) override
    {
        out = QVariant(this->unit());
        return S_OK;
    }
    HRESULT LoadPrivateData(const QVariant& in) override
    {
        CEffectModelFormAccess::setUnit(*this, in.toInt());
        return S_OK;
    }
    HRESULT Attach(IMemAPI* model) override
    {
        IMemAPIxtnd* extended = model ? model->MAPI_xtnd(nullptr) : nullptr;
        if (m_attached == model)
            return S_OK;
        m_attached = model;
        m_model = extended;
        if (!extended)
            return S_OK;
        resolveEffectEditorAddresses(model);
        int err = 0;
        m_effectType = extended->MAPI_lookupEffectType(this->objectName().toLatin1().constData(), nullptr, &err);
        m_typeNotifier = CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectType"), -1,
                                                       SLOT(effectTypeChanged(int)), nullptr, nullptr);
        if constexpr (T::kClosesOnUtility)
            m_utilityNotifier = CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("FEkEffect/kEffectUtility"),
                                                              -1, SLOT(effectUtilityChanged(int)), nullptr, nullptr);
        T::postInitialize(model);
        return S_OK;
    }
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override
    {
        if (!out || !m_addOn)
            return E_FAIL;
        *out = m_addOn;
        return S_OK;
    }

    IMemAPIxtnd* memAPI() const override { return m_model; }
    int effectType() const { return m_effectType; }
    CSimpleNotifier_qarn3* typeNotifier() const { return m_typeNotifier; }
    CSimpleNotifier_qarn3* utilityNotifier() const { return m_utilityNotifier; }

    // Closes the window when the unit's effect type is no longer the one it
    // edits (or, where the form says so, its effect utility is 0). Off the
    // GUI thread the check is posted there (and dropped when the window is
    // gone by then); a hidden window stays.
    void effectChanged() override
    {
        if (!memAPI())
            return;
        if (!NS_Utilities::mainThreadRunning()) {
            QApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(this, &AddOnEffect_IEditorExtensions::recheck));
            return;
        }
        if (this->isHidden() || !m_typeNotifier)
            return;
        bool gone = (m_typeNotifier->value() & 0xFF) != m_effectType;
        if constexpr (T::kClosesOnUtility)
            gone = gone || !m_utilityNotifier || m_utilityNotifier->value() == 0;
        if (gone)
            this->deleteLater();
    }

    // Marks the title with the unit number (1-9) once, on the GUI thread.
    void setLockedCaption(int unitNumber)
    {
        if (!NS_Utilities::mainThreadRunning() || m_captionSet)
            return;
        m_captionSet = true;
        this->setWindowTitle(lockedEffectCaption(this->windowTitle(), unitNumber));
    }
    bool captionSet() const { return m_captionSet; }

    // Resolves the add-on's address table once.
    static void resolveAddresses(IMemAPI* model) { resolveEffectEditorAddresses(model); }

private:
    static void recheck(QObject* receiver)
    {
        if (auto* window = dynamic_cast<AddOnEffect_IEditorExtensions*>(receiver))
            window->effectChanged();
    }

    IMemAPI* m_attached = nullptr;
    IMemAPIxtnd* m_model = nullptr;
    IGenericEditorPluginInterface_qarn3* m_addOn;
    int m_effectType = -1;
    bool m_captionSet = false;
    QPointer<CSimpleNotifier_qarn3> m_typeNotifier;
    QPointer<CSimpleNotifier_qarn3> m_utilityNotifier;
};
