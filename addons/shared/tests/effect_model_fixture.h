#pragma once
// The fixture of the effect model add-ons' tests: the add-on of the test
// program (its qarn3_factory) initialised on the real model, and its editor
// opened for an effect unit as the effect editor window opens it (created,
// attached, its instance selected, its widget tree bound to the unit, shown)
// with the unit holding the add-on's effect.

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "addons/common/tests/addon_fixture.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/addon_interface.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

class EffectModelFixture : public AddOnFixture {
protected:
    static constexpr short kEffect = 127, kEffectUtility = 7, kEffectType = 10;

    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        addOn->Initialise(model.get(), nullptr);
    }
    void TearDown() override
    {
        delete window.data();
        QCoreApplication::processEvents();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    // The effect type code of the add-on's effect.
    int ownType()
    {
        EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
        const QByteArray name = info->title->toLatin1();
        addOn->FreeEditorInfo(info);
        return model->MAPI_xtnd(nullptr)->MAPI_lookupEffectType(name.constData(), nullptr, nullptr);
    }
    // Puts the add-on's effect on the unit (with a utility), opens its editor.
    template <class W> W* open(int unit, bool show = true)
    {
        set(kEffect, kEffectType, short(unit), ownType());
        set(kEffect, kEffectUtility, short(unit), 1);
        QWidget* w = addOn->CreateEditor(unsigned(unit + 1), nullptr);
        window = w;
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        addOn->SelectEditorInstance(w, unsigned(unit + 1));
        model->MAPI_connectWidgetTree(w, unit);
        if (show)
            w->show();
        deliver();
        return dynamic_cast<W*>(w);
    }
    // Whether a bound control is bound to that address for the unit (a bound
    // control keeps its resolved address, not its text).
    ::testing::AssertionResult bindsTo(const TMemProxy_qarn3* control, const QString& address, int unit)
    {
        CSimpleNotifier_qarn3 probe;
        probe.setNamedAddress(address);
        model->MAPI_connectWidgetTree(&probe, unit);
        if (!control || !control->memAPIReady())
            return ::testing::AssertionFailure() << "not bound";
        if (control->boundElement() != probe.boundElement() || control->boundParameter() != probe.boundParameter() ||
            control->boundChannel() != probe.boundChannel())
            return ::testing::AssertionFailure()
                   << "bound to " << control->boundElement() << "/" << control->boundParameter() << " channel "
                   << control->boundChannel() << ", " << address.toStdString() << " is " << probe.boundElement() << "/"
                   << probe.boundParameter() << " channel " << probe.boundChannel();
        return ::testing::AssertionSuccess();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QPointer<QWidget> window;
};
