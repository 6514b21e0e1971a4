#pragma once
// Fixture of the control tests: the real memory interface over the real
// model (recording its writes), a window to hold the controls, and the
// console simulator through the loopback port for changes made at the console.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_prefs.h"

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        model = RecordingMemAPI::create();
        ASSERT_NE(model->model(), nullptr);
        prefs.SetPref(26, 0);
        // Alerts reach the controls only when a test asks (servicePendingChanges).
        model->MAPI_task(nullptr)->setPaused(true);
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
    }
    void TearDown() override
    {
        window.reset();
        link.reset();
        model.reset();
        QCoreApplication::processEvents();
    }
    void connectConsole()
    {
        link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
        sim.sendAlive();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
        model->servicePendingChanges();
        QCoreApplication::processEvents();
    }
    // Binds the window's widget tree as an editor window does.
    void bindWindow(int channelIndex)
    {
        model->MAPI_connectWidgetTree(window.get(), channelIndex);
        QCoreApplication::processEvents();
    }
    // A write by the model itself (not recorded), delivered to the observers.
    void modelChange(short element, short parameter, short channel, int value)
    {
        model->setRecording(false);
        model->MAPI_setValue(element, parameter, channel, value, MAPI_ALL_CLIENTS, 0);
        model->setRecording(true);
        model->servicePendingChanges();
        QCoreApplication::processEvents();
    }
    int modelValue(const TMemProxy_qarn3& p) const
    {
        return model->MAPI_getValue(p.boundElement(), p.boundParameter(), p.boundChannel(), 0, nullptr);
    }

    TestDialogs dialogs;
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
    std::unique_ptr<QWidget> window;
};
