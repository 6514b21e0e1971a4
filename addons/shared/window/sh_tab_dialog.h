#pragma once
// addons/shared/window/: what editor windows of any kind use (tab and command dialogs, deferred refresh, button undo).
//
// NSTabCommon::CTabDialog: an editor window whose tab pages hold the editors
// of other add-ons, named by their class ids. A page's editor is opened
// through the host's client services the first time the page is shown, moved
// into the page and kept there for the life of the dialog; a page whose
// editor could not be opened stays empty and is tried again at its next show.
//
// A tab window is data: a TTabForm names its pages as (editor, title) rows
// and gives its size and colours. Its private data is the current page; it
// binds no control of its own (the host attaches each hosted editor when it
// opens it). A tab add-on's kinds open the window with createTabWindow<form>
// and its policy brings an open window to a page with selectTabPage:
//     constexpr NSTabCommon::TTabPage kPages[] = {{InputMeterEditorGuid, "INPUT METER"}, ...};
//     constexpr NSTabCommon::TTabForm kForm = {.name = "Meter", .pages = kPages, ...};
//     const TAddOnKind_qarn3 kKinds[] = {NSTabCommon::tabKind<kForm>(0, "Meter - Input Meter", ...), ...};
//     QARN_ADDON_FACTORY("MeterAddOn", MeterTabEditorGuid, kKinds, {.selectInstance = NSTabCommon::selectTabPage})
//
// showPage(n) with n >= 0 only posts the request to the GUI thread (it may be
// called from any thread); showPage(~n) shows page n at once. When requests
// for different pages are pending together, the one asked for last wins: the
// page switches made meanwhile are not turned into requests of their own.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <span>
#include <vector>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/guid.h"

class CVDTabWidget_qarn3;
class QStackedWidget;

namespace NSTabCommon {

class CTabDialog;

// One page of a tab window: the class id of the editor it hosts, its tab
// title, the editor kind asked of that editor's add-on and the page widget's
// object name (null: "page" and its number), by which other windows find the
// page. A page without a class id is the window's own (its owner fills it).
struct TTabPage {
    W_GUID_qarn3 editor;
    const char* title;
    int editorKind = 1;
    const char* name = nullptr;
};

// A tab window: its object name and caption, its pages in tab order, its
// fixed size (empty: resizable, from its minimum size or the dialog's own)
// and its colours (an invalid colour keeps the dialog's).
struct TTabForm {
    const char* name = nullptr;
    const char* caption = nullptr; // null: the name
    std::span<const TTabPage> pages {};
    QSize fixedSize {};
    QSize minimumSize {}; // of a resizable window, its first size too
    QColor disabledFont {}, disabledTab {}, page {}, tab {};
    // A window of its own shape (each left empty keeps the dialog's): the
    // tab widget's object name and tab width, the page stack's place, the
    // number in the first unnamed page's object name ("page0"), the largest size
    // and a first size other than the minimum.
    const char* tabWidgetName = nullptr;
    int tabWidth = 0;
    int anchorMarginBottom = -1;
    QRect pageStack {};
    int firstPageNumber = 0;
    QSize maximumSize {};
    QSize size {};
    // The hosted editors keep their own background colour.
    bool editorColours = false;
    // Asked before the window closes; false keeps it open. Null: it closes.
    bool (*closeCheck)(CTabDialog& dialog) = nullptr;
};

// One page record: the editor's class id, the page widget and whether the editor
// was placed in it.
struct tabDialogInfo {
    W_GUID_qarn3 classId;
    QWidget* page = nullptr;
    bool created = false;
    int editorKind = 1;
};

// Carries a deferred page request to the GUI thread.
class ShowPageAction : public QObject {
    Q_OBJECT
public:
    explicit ShowPageAction(CTabDialog* dialog);
    ~ShowPageAction() override;
    CTabDialog* dialog() const { return m_dialog.data(); }

private:
    QPointer<CTabDialog> m_dialog;
};

class CTabDialog : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr QColor kDefaultColour {67, 68, 78};

    // The window of the form, with a record for each of its pages.
    CTabDialog(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* clientServices, const TTabForm& form,
               QWidget* parent = nullptr);
    ~CTabDialog() override;

    // Appends a page (named as the name says, else "page" and its number);
    // true when its record was stored. The form's pages are the capacity: a
    // further page is refused (no tab, no record).
    bool addPage(W_GUID_qarn3 classId, const QString& title, int editorKind = 1, const QString& name = {});

    // The current page.
    HRESULT SavePrivateData(QVariant& out) override { return saveCurrentPage(&out); }
    HRESULT LoadPrivateData(const QVariant& in) override { return restoreCurrentPage(&in); }

    HRESULT saveCurrentPage(QVariant* out) const;
    HRESULT restoreCurrentPage(const QVariant* in);

    virtual void setTabBGColour(const QColor& colour);
    void setPageBGColour(const QColor& colour, bool reshow);
    void setDisablFontColor(const QColor& colour);
    void setDisablTabColor(const QColor& colour);

    int pageCount() const { return int(m_pages.size()); }
    const tabDialogInfo* page(int n) const;
    int currentPage() const;
    CVDTabWidget_qarn3* tabWidget() const { return m_tabWidget; }
    QStackedWidget* pageStack() const { return m_pageStack; }
    IClientServices* clientServices() const { return m_clientServices; }

public slots:
    void showPage(int page);

protected:
    // The hosted editors are attached by the host; the window has no bound
    // control of its own.
    void bindWidgets(IMemAPI*) override { }
    void closeEvent(QCloseEvent* event) override;

private:
    static void pageRequest(QObject* receiver, int page);
    void showNow(int page);

    std::vector<std::unique_ptr<tabDialogInfo>> m_pages;
    std::size_t m_capacity;
    bool (*m_closeCheck)(CTabDialog&) = nullptr;
    QStackedWidget* m_pageStack = nullptr;
    CVDTabWidget_qarn3* m_tabWidget = nullptr;
    IClientServices* m_clientServices;
    QColor m_pageColour = kDefaultColour;
    int m_firstPageNumber = 0;
    bool m_editorColours = false;
    // The page of the latest deferred request and the number still pending.
    int m_requested = -1;
    int m_pending = 0;
};

// The create function of the kinds of a tab add-on: the tab window of the
// form, showing page kind - 1.
template <const TTabForm& form> QWidget* createTabWindow(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto* window = new CTabDialog(&addOn, addOn.clientServices(), form);
    window->showPage(int(kind) - 1);
    return window;
}

// The kind row of page `page` (from 0) of a tab add-on: every kind opens the
// add-on's one window (editor kind 1) at its page; the window control number
// and parameter are the page.
template <const TTabForm& form>
constexpr TAddOnKind_qarn3 tabKind(unsigned page, const char* title, const char* menuPath, const char* shortcut,
                                   const char* windowTag, uint16_t menuGroup, uint16_t menuOrder,
                                   uint16_t flags = kEditorSingleInstance)
{
    return {.title = title,
            .menuPath = menuPath,
            .shortcut = shortcut,
            .windowTag = windowTag,
            .menuGroup = menuGroup,
            .menuOrder = menuOrder,
            .flags = flags,
            .editorKind = 1,
            .windowControlNumber = page,
            .windowControlParam = int32_t(page),
            .create = createTabWindow<form>};
}

// The instance selection of a tab add-on: page instance - 1 of a tab window;
// E_FAIL for any other window or an instance that names no page.
HRESULT selectTabPage(QWidget* window, unsigned instance);

} // namespace NSTabCommon
