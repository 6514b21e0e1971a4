#pragma once
// The fixture of a tab add-on's tests: the add-on the test links, started
// over page services that publish the class ids a test names, one tab window
// of it, and the checks of the menu records every tab add-on gives.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QStringList>
#include <QUuid>

#include <initializer_list>
#include <optional>

#include "addons/shared/window/sh_tab_dialog.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/sdk/addon_interface.h"
#include "platform/sdk/result_codes.h"
#include "tests/support/qarn_test_app.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

class TabAddOnFixture : public ::testing::Test {
protected:
    // Fills `services` (published class ids, a maker) before the add-on starts.
    virtual void publish() { }

    void SetUp() override
    {
        qarnTestApp();
        publish();
        addOn = qarn3_factory();
        addOn->Initialise(nullptr, &services);
    }
    void TearDown() override
    {
        delete window;
        QCoreApplication::processEvents();
        addOn->Release();
    }
    NSTabCommon::CTabDialog* create(unsigned kind)
    {
        int hr = -1;
        window = dynamic_cast<NSTabCommon::CTabDialog*>(addOn->CreateEditor(kind, &hr));
        EXPECT_EQ(hr, S_OK);
        return window;
    }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    TPageServices services;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    NSTabCommon::CTabDialog* window = nullptr;
};

// What the menu records of a tab add-on hold: kind n carries names[n - 1]
// after the title and menu prefixes, the menu order `menuOrder + n`, the
// window tag, control number and parameter n - 1, and a shortcut on kind 1
// only.
struct TTabMenuRecords {
    QUuid classId;
    QStringList names;
    QString titlePrefix;
    QString menuPrefix;
    int menuOrder = 0;
    const char* windowTag = "";
    const char* firstShortcut = nullptr;
    std::optional<int> flags; // with the instance 0, checked where given
};

inline void expectTabMenuRecords(IGenericEditorPluginInterface_qarn3* addOn, const TTabMenuRecords& expected)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), unsigned(expected.names.size()));
    unsigned kind = 1;
    for (const QString& name : expected.names) {
        SCOPED_TRACE(kind);
        EditorInfo* info = addOn->GetEditorInfo(kind, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), expected.classId);
        EXPECT_EQ(*info->title, expected.titlePrefix + name);
        EXPECT_EQ(*info->menuPath, expected.menuPrefix + name);
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, expected.menuOrder + int(kind));
        EXPECT_STREQ(info->windowTag, expected.windowTag);
        EXPECT_EQ(info->windowControlNumber, kind - 1);
        EXPECT_EQ(info->windowControlParam, int(kind - 1));
        EXPECT_EQ(info->editorKind, 1);
        if (expected.flags) {
            EXPECT_EQ(info->flags, *expected.flags);
            EXPECT_EQ(info->instance, 0u);
        }
        if (kind == 1)
            EXPECT_EQ(*info->shortcut, QKeySequence(QLatin1String(expected.firstShortcut)));
        else
            EXPECT_EQ(info->shortcut, nullptr);
        addOn->FreeEditorInfo(info);
        ++kind;
    }
}

// Kinds that are not pages give no record and no window.
inline void expectKindsRefused(IGenericEditorPluginInterface_qarn3* addOn, std::initializer_list<unsigned> kinds)
{
    for (unsigned kind : kinds) {
        SCOPED_TRACE(kind);
        int hr = S_OK;
        EXPECT_EQ(addOn->GetEditorInfo(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        hr = S_OK;
        EXPECT_EQ(addOn->CreateEditor(kind, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
}
