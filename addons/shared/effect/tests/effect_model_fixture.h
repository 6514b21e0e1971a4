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
#include "widgets/displays/meters/wdg_meter_reading.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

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
    // The effect type code of an effect by its name (the object name of its
    // windows); by default the add-on's first effect.
    int ownType(QString name = QString())
    {
        if (name.isEmpty()) {
            QWidget* w = addOn->CreateEditor(1, nullptr);
            name = w ? w->objectName() : QString();
            delete w;
        }
        return model->MAPI_xtnd(nullptr)->MAPI_lookupEffectType(name.toLatin1().constData(), nullptr, nullptr);
    }
    // Opens the editor of a kind (by default unit + 1) for the unit as the
    // effect editor window does, the unit holding the kind's effect (with a
    // utility).
    template <class W> W* open(int unit, bool show = true, unsigned kind = 0)
    {
        if (kind == 0)
            kind = unsigned(unit + 1);
        QWidget* w = addOn->CreateEditor(kind, nullptr);
        window = w;
        if (!w)
            return nullptr;
        set(kEffect, kEffectType, short(unit), ownType(w->objectName()));
        set(kEffect, kEffectUtility, short(unit), 1);
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        addOn->SelectEditorInstance(w, kind);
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
    // The frame a pixmap meter shows for a reading (0 .. 8191) handed over as
    // the model's meter service does; the gain-reduction meters' reading at
    // rest, the model's and the console's when nothing is reduced, is kRestingReduction.
    static constexpr int kRestingReduction = (63 << 7) | 127;
    static int frameFor(CPixmapMeter_qarn3* meter, int reading)
    {
        const quint8 bytes[4] = {quint8(reading >> 7), quint8(reading & 0x7F), 0, 0};
        meter->process(bytes, kMeterReadingBytes, 0);
        return meter->shownIndex();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QPointer<QWidget> window;
};
