#pragma once
// The fixture of an overview add-on's tests: the add-on the test links, one
// window of it open over the real model, and writes by key name.
// AddOnServicesFixture starts the add-on over the test's client services.

#include "addons/common/tests/addon_fixture.h"
#include "platform/memapi/memapi_types.h"
#include "platform/sdk/addon_interface.h"
#include "platform/sdk/result_codes.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

template <class Window> class AddOnWindowFixture : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::processEvents();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    // Creates the window of `kind`; attached, it has the values it asked for.
    Window* openWindow(unsigned kind, bool attach = true)
    {
        int hr = -1;
        window = static_cast<Window*>(addOn->CreateEditor(kind, &hr));
        EXPECT_EQ(hr, S_OK);
        EXPECT_NE(window, nullptr);
        if (window && attach) {
            addOn->GetEditorExtensions(window, nullptr)->Attach(model.get());
            deliver();
        }
        return window;
    }
    // The element and parameter of a key ("kElement/kParameter"), -1 where it
    // does not resolve.
    TMemNameTableRec_qarn3 resolve(const char* key) const
    {
        TMemNameTableRec_qarn3 names[2] = {{key, -1, -1}, {}};
        model->MAPI_resolveNameTable(names);
        return names[0];
    }
    // Sets a key at a channel as the console would, unrecorded and undelivered.
    void write(const char* key, int channel, int value)
    {
        const TMemNameTableRec_qarn3 name = resolve(key);
        set(name.element, name.parameter, short(channel), value);
    }
    void writeDelivered(const char* key, int channel, int value)
    {
        write(key, channel, value);
        deliver();
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    Window* window = nullptr;
};

// The add-on started over the real model and the test's client services,
// which prepareServices() fills in first.
template <class Window, class Services> class AddOnServicesFixture : public AddOnWindowFixture<Window> {
protected:
    virtual void prepareServices() { }

    void SetUp() override
    {
        AddOnWindowFixture<Window>::SetUp();
        prepareServices();
        this->addOn->Initialise(this->model.get(), &services);
    }

    Services services;
};
