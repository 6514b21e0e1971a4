#pragma once
// The fixture of the add-on base's tests: the real memory interface over the
// real model, recording its writes, with the test preferences associated.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_prefs.h"

#include <memory>

class AddOnFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        model = RecordingMemAPI::create();
        ASSERT_NE(model->model(), nullptr);
        model->MAPI_task(nullptr)->setPaused(true);
    }
    void TearDown() override
    {
        link.reset();
        model.reset();
        QCoreApplication::processEvents();
    }
    // The preferences reach the model through the console port.
    void withPreferences() { link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs); }
    // Joined to the simulator, which has said it is alive.
    void goOnline()
    {
        withPreferences();
        sim.sendAlive();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
        deliver();
    }
    void set(short element, short parameter, short channel, int value)
    {
        model->setRecording(false);
        model->MAPI_setValue(element, parameter, channel, value, MAPI_ALL_CLIENTS, 0);
        model->setRecording(true);
    }
    int get(short element, short parameter, short channel)
    {
        return model->MAPI_getValue(element, parameter, channel, 0, nullptr);
    }
    void deliver()
    {
        model->servicePendingChanges();
        QCoreApplication::processEvents();
    }

    TestDialogs dialogs;
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
};
