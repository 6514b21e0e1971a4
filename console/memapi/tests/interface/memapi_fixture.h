#pragma once
// Fixtures of the memory-interface tests: a real memory interface over the
// real model, preferences, and a console simulator joined through the
// loopback port.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QMutexLocker>
#include <memory>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/memapi.h"
#include "tests/support/console_simulator.h"
#include "tests/support/loopback_port.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/test_dialogs.h"
#include "tests/support/test_prefs.h"

inline QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

class MemFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp();
        model = RecordingMemAPI::create();
        ASSERT_NE(model->model(), nullptr) << "the console model was not built";
        prefs.SetPref(26, 0); // selected-channel link off
    }
    void TearDown() override
    {
        link.reset();
        model.reset();
        QCoreApplication::processEvents();
    }
    // Joins the simulator through the loopback port (associated: online bit 0).
    void attach() { link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs); }
    // Connected: associated, and the console answered once.
    void connect()
    {
        attach();
        sim.sendAlive();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
        ASSERT_EQ(model->MAPI_online() & 3u, 3u);
    }
    // f under the model's lock, as the memory interface's task takes it for its
    // scan: a test that changes the model directly must hold it too.
    template <class F> auto locked(F f)
    {
        QMutexLocker lock(&model->modelMutex());
        return f();
    }
    // The message as the console sends it, fed to the dispatcher.
    void receive(const QByteArray& message)
    {
        model->MAPI_receiveSysEx(reinterpret_cast<const quint8*>(message.constData()), int(message.size()), false,
                                 false);
    }

    TestDialogs dialogs; // no modal box ever waits for a user
    TestPrefs prefs;
    RecordingMemAPI::Ptr model;
    ConsoleSimulator sim;
    std::unique_ptr<LoopbackLink> link;
};
