// The library tab window: seven records of one window, each page's library
// list editor opened when the page is first shown, the page of a library
// button, and the close check naming the unsaved libraries.

#include <QCloseEvent>
#include <QKeySequence>

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/sh_tab_dialog.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/imemapi_xtnd.h"

// Runs the library tab window against page services that publish the library list editor, and
// checks its records, pages and close question. A test calls open first, which creates the window
// from record 1 and attaches the model, and then moves between pages with show. Both end in
// settle, so pending events have run before a check reads the window. The page services record
// each kind they open, in order, and the dialogs record each question asked.
class LibraryWindowTest : public AddOnServicesFixture<NSTabCommon::CTabDialog, TPageServices> {
protected:
    void prepareServices() override
    {
        services.published = {LibraryTemplateEditorGuid.toQUuid()};
        services.anyKind = true;
    }
    // Several passes are made because handling one event can post others.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }
    void show(unsigned record)
    {
        EXPECT_EQ(addOn->SelectEditorInstance(window, record), S_OK);
        settle();
    }
    NSTabCommon::CTabDialog* open()
    {
        // Starts at -1, so the S_OK check holds only if CreateEditor wrote the result.
        int hr = -1;
        window = dynamic_cast<NSTabCommon::CTabDialog*>(addOn->CreateEditor(1, &hr));
        EXPECT_EQ(hr, S_OK);
        if (window)
            window->Attach(model.get());
        settle();
        return window;
    }
};

TEST_F(LibraryWindowTest, SevenRecordsOfOneWindow)
{
    ASSERT_EQ(addOn->GetEditorCount(nullptr), 7u);
    const char* names[] = {"Dynamics", "Input EQ", "Output EQ", "Effect", "GEQ", "Input CH", "Output CH"};
    for (unsigned n = 1; n <= 7; ++n) {
        EditorInfo* info = addOn->GetEditorInfo(n, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{2180E9EA-0D61-4604-BE33-6FCC71E6F521}")));
        EXPECT_EQ(*info->title, QStringLiteral("Library"));
        EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Library[/]%1 Library").arg(QLatin1String(names[n - 1])));
        EXPECT_EQ(info->menuOrder, 500 + n);
        // Record 1 alone carries the extra bit 0x2, and it is also the one whose shortcut is
        // checked.
        EXPECT_EQ(info->flags, n == 1 ? 0x3 : 0x1);
        EXPECT_STREQ(info->windowTag, "LIBRARY_");
        EXPECT_EQ(info->windowControlNumber, n - 1);
        if (n == 1)
            EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+4")));
        // The record goes back to the add-on that supplied it, once per round of the loop.
        addOn->FreeEditorInfo(info);
    }
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(8, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->CreateEditor(8, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

// A library button of kind 5 opens the GEQ page (after DYNAMICS, the page of
// editor kind 1); kind 2 then brings INPUT EQ; a page shown again keeps its editor.
TEST_F(LibraryWindowTest, PagesOpenTheirLibraryListOnce)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("Library Window"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Library"));
    const char* pages[] = {"page_Dynamics", "page_InputEq",   "page_OutputEq",  "page_Effect",
                           "page_Geq",      "page_InputChan", "page_OutputChan"};
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(window->page(n)->page->objectName(), QLatin1String(pages[n]));
    show(5);
    // Page indexes run one behind the records: record 5 is page 4.
    EXPECT_EQ(window->currentPage(), 4);
    // Opening the window already shows page 0, which asks for kind 8. Record 5 then adds kind 9.
    EXPECT_EQ(services.openedKinds, QList<int>({8, 9}));
    show(2);
    show(5);
    show(1);
    EXPECT_EQ(window->currentPage(), 0);
    // Of the three calls only record 2 shows a new page, so 6 is the single addition. Records 5
    // and 1 return to pages that have their editor.
    EXPECT_EQ(services.openedKinds, QList<int>({8, 9, 6}));
    show(7);
    show(6);
    show(4);
    // Pages 7, 6 and 4 add kinds 5, 4 and 10 in the order they were shown. Record 3 is not
    // selected here, so its page adds nothing.
    EXPECT_EQ(services.openedKinds, QList<int>({8, 9, 6, 5, 4, 10}));
}

TEST_F(LibraryWindowTest, CloseCheckNamesTheUnsavedLibraries)
{
    ASSERT_NE(open(), nullptr);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    x->MAPI_setIntSetting(8, 1);
    x->MAPI_setIntSetting(7, 1);
    QCloseEvent byHand;
    QCoreApplication::sendEvent(window, &byHand);
    EXPECT_TRUE(byHand.isAccepted());
    // While intermediate changes are not being ignored, the close passes without a question even
    // though both settings are 1.
    EXPECT_TRUE(dialogs.asked.isEmpty());
    model->MAPI_setIgnoreIntermediateChanges(true);
    dialogs.buttonAnswer = 1; // Don't Save
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_EQ(dialogs.asked, QStringList({QStringLiteral("Library is not saved yet !\n\n(Dynamics/GEQ)")}));
    // Declining to save still lets the window close, and it resets both settings to 0.
    EXPECT_EQ(x->MAPI_intSetting(8, nullptr), 0);
    EXPECT_EQ(x->MAPI_intSetting(7, nullptr), 0);
    model->MAPI_setIgnoreIntermediateChanges(false);
}
