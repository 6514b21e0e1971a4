#pragma once
// NSTabCommon::CTabDialog: a window whose tab pages hold the editors of other
// add-ons, named by their class ids. A page's editor is opened through the
// host's client services the first time the page is shown, moved into the
// page and kept there for the life of the dialog; a page whose editor could
// not be opened stays empty and is tried again at its next show.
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
#include <vector>

#include "platform/sdk/client_services.h"
#include "utilities/utl_guid.h"

class CVDTabWidget_qarn3;
class QStackedWidget;

namespace NSTabCommon {

class CTabDialog;

// One page: the editor's class id, the page widget and whether the editor
// was placed in it.
struct tabDialogInfo {
    W_GUID_qarn3 classId;
    QWidget* page = nullptr;
    bool created = false;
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

class CTabDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kDefaultColour {67, 68, 78};

    CTabDialog(unsigned char pageCount, IClientServices* clientServices, QWidget* parent = nullptr,
               const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CTabDialog() override;

    // Appends a page; true when its record was stored (at most the page
    // count given at construction).
    bool addPage(W_GUID_qarn3 classId, const QString& title);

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

private:
    static void pageRequest(QObject* receiver, int page);
    void showNow(int page);

    std::vector<std::unique_ptr<tabDialogInfo>> m_pages;
    std::size_t m_capacity;
    QStackedWidget* m_pageStack = nullptr;
    CVDTabWidget_qarn3* m_tabWidget = nullptr;
    IClientServices* m_clientServices;
    QColor m_pageColour = kDefaultColour;
    // The page of the latest deferred request and the number still pending.
    int m_requested = -1;
    int m_pending = 0;
};

} // namespace NSTabCommon
