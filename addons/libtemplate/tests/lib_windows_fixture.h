/*
 * Runs each test against an add-on obtained from the exported factory; the second fixture also
 * initialises it with the model, which it needs before it will make windows. Windows made through
 * create() collect in one list, which TearDown empties before it releases the add-on. open()
 * attaches a window and delivers pending changes, so that the selection, focus and store helpers
 * act on settled lists.
 */
#pragma once
// The fixtures of the library-template add-on's tests: the add-on over the
// real memory interface, and its windows opened and attached.

#include "addons/common/tests/addon_fixture.h"

#include <QApplication>

#include "addons/libtemplate/lt_extensions.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

class LibTemplateAddOnTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        ASSERT_NE(addOn, nullptr);
    }
    void TearDown() override
    {
        qDeleteAll(windows);
        windows.clear();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    QWidget* create(unsigned kind, int* hr = nullptr)
    {
        QWidget* w = addOn->CreateEditor(kind, hr);
        if (w)
            windows << w;
        return w;
    }
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QList<QWidget*> windows;
};

class LibWindows : public LibTemplateAddOnTest {
protected:
    void SetUp() override
    {
        LibTemplateAddOnTest::SetUp();
        addOn->Initialise(model.get(), nullptr);
    }
    template <class W> W* open(unsigned kind)
    {
        // A window of another type is already in the windows list, so TearDown deletes it although
        // the caller gets null.
        auto* w = dynamic_cast<W*>(create(kind));
        EXPECT_NE(w, nullptr);
        if (w)
            w->Attach(model.get());
        deliver();
        return w;
    }
    // Kind 1 is the scene window, so library 1 opens as kind 2.
    LibTemplateExtensions* library(int n) { return open<LibTemplateExtensions>(unsigned(n) + 1); }
    void focus(QWidget* window, QWidget* list)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        list->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // A failed ASSERT leaves this helper only; the test body runs on.
        ASSERT_TRUE(list->hasFocus());
    }
    // Selects the list's row of an entry.
    CBaseListItem* select(CListWidge_qarn3* list, int entry)
    {
        list->clearSelection();
        for (int i = 0; i < list->rowCount(); ++i)
            if (auto* r = dynamic_cast<CBaseListItem*>(list->row(i)); r && r->entryNumber() == entry) {
                r->setSelected(true);
                list->slotSelectionChanged();
                return r;
            }
        ADD_FAILURE() << "no row for entry " << entry;
        return nullptr;
    }
    void storeInto(CBaseListItem* row) { row->element()->setProperty("lib_store", -1); }
    void libraryChanged()
    {
        // Called directly by name, so it has run by the time this returns, without an event loop.
        QMetaObject::invokeMethod(model->MAPI_qself(), "libAttrChanged", Qt::DirectConnection, Q_ARG(int, 5),
                                  Q_ARG(int, 3), Q_ARG(int, 0));
    }
};
