/*
 * Builds a tabbed window from a form description and fills a page with another add-on's editor
 * when that page is first shown. Tabs, page stack and records grow together in addPage, so one
 * index serves all three. A page change travels from the tab widget's signal to showPage, which
 * posts an action to the dispatcher; pageRequest receives it, drops superseded requests and calls
 * showPage again with the complement, which leads to showNow. The requested page and the pending
 * count, shared by these steps, decide which request takes effect.
 */
#include "addons/shared/window/sh_tab_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QStackedWidget>

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "addons/shared/form/sh_background.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

namespace NSTabCommon {

namespace {
constexpr int kTabWidth = 116;
constexpr QRect kPageStackGeometry {19, 42, 710, 530};
constexpr QSize kMinimumSize {711, 601};
} // namespace

// The action can still be queued when its dialog is gone, which is why pageRequest tests dialog()
// before using it.
ShowPageAction::ShowPageAction(CTabDialog* dialog) : m_dialog(dialog) { }
ShowPageAction::~ShowPageAction() = default;

CTabDialog::CTabDialog(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* clientServices,
                       const TTabForm& form, QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent), m_capacity(form.pages.size()), m_closeCheck(form.closeCheck),
      m_clientServices(clientServices), m_firstPageNumber(form.firstPageNumber), m_editorColours(form.editorColours)
{
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    grid->setObjectName(QStringLiteral("MeterWindowLayout"));
    if (form.name)
        setObjectName(QString::fromUtf8(form.name));
    if (form.caption || form.name)
        setWindowTitle(QString::fromUtf8(form.caption ? form.caption : form.name));
    // The tab widget is created only after this call, so just the window itself is coloured here.
    setTabBGColour(kDefaultColour);

    m_tabWidget = new CVDTabWidget_qarn3(this, form.tabWidgetName ? form.tabWidgetName : "TabWidget");
    setWindowColour(m_tabWidget, kDefaultColour);
    m_tabWidget->setEnblFontColor(Qt::white);
    m_tabWidget->setDisablFontColor(Qt::black);
    m_tabWidget->setTitleString(QString());
    m_tabWidget->setTabWidth(form.tabWidth > 0 ? form.tabWidth : kTabWidth);
    m_tabWidget->setAnchor(true);
    m_tabWidget->setWidgetStackAnchor(true);
    if (form.anchorMarginBottom >= 0)
        m_tabWidget->setAnchorMarginBottom(form.anchorMarginBottom);

    m_pageStack = new QStackedWidget(m_tabWidget);
    m_pageStack->setObjectName(QStringLiteral("pageStack"));
    m_pageStack->setGeometry(form.pageStack.isEmpty() ? kPageStackGeometry : form.pageStack);
    QPalette p = m_pageStack->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, kDefaultColour);
    m_pageStack->setPalette(p);
    m_pageStack->setLineWidth(0);

    grid->addWidget(m_tabWidget, 0, 0);
    // The larger value is taken per side: a hint of 800 x 400 gives 800 x 601.
    resize(minimumSizeHint().expandedTo(kMinimumSize));

    // A tab change raises its page and requests it (the stack itself reports
    // no change for the page that is already on top, such as the first one).
    connect(m_tabWidget, &CVDTabWidget_qarn3::tabChanged, m_pageStack, &QStackedWidget::setCurrentIndex);
    connect(m_tabWidget, &CVDTabWidget_qarn3::tabChanged, this, &CTabDialog::showPage);
    m_pages.reserve(m_capacity);

    // The pages in tab order, then the size and the colours.
    for (const TTabPage& page : form.pages)
        addPage(page.editor, QString::fromUtf8(page.title), page.editorKind,
                page.name ? QString::fromUtf8(page.name) : QString());
    // The limits come before the wanted size because Qt clamps a resize to the limits in force:
    // with a minimum of 700 x 500, a size of 600 x 600 ends as 700 x 600. A fixed size takes
    // precedence over the form's minimum.
    if (!form.fixedSize.isEmpty()) {
        setFixedSize(form.fixedSize);
    } else if (!form.minimumSize.isEmpty()) {
        setMinimumSize(form.minimumSize);
        resize(form.minimumSize);
    }
    if (!form.maximumSize.isEmpty())
        setMaximumSize(form.maximumSize);
    if (!form.size.isEmpty())
        resize(form.size);
    if (form.disabledFont.isValid())
        setDisablFontColor(form.disabledFont);
    if (form.disabledTab.isValid())
        setDisablTabColor(form.disabledTab);
    if (form.page.isValid())
        setPageBGColour(form.page, false);
    if (form.tab.isValid())
        setTabBGColour(form.tab);
}

CTabDialog::~CTabDialog() = default;

bool CTabDialog::addPage(W_GUID_qarn3 classId, const QString& title, int editorKind, const QString& name)
{
    // Beyond the capacity a page would get a tab that no record stands
    // behind: it is refused.
    if (m_pages.size() >= m_capacity)
        return false;
    const int n = m_pageStack->count();
    auto* page = new QWidget(m_pageStack);
    // An unnamed page is numbered from the form's first page number: with 1, the page at index 0
    // becomes page1.
    page->setObjectName(name.isEmpty() ? QStringLiteral("page%1").arg(n + m_firstPageNumber) : name);
    m_pageStack->insertWidget(n, page);
    QString titles = m_tabWidget->titleString();
    if (!titles.isEmpty())
        titles += QLatin1Char(';');
    // The titles form one string with semicolons between them, A and B giving A;B. Appending here
    // and to the records keeps tab, stack page and record at the same index.
    m_tabWidget->setTitleString(titles + title);
    m_pages.push_back(std::make_unique<tabDialogInfo>(tabDialogInfo {classId, page, false, editorKind}));
    return true;
}

const tabDialogInfo* CTabDialog::page(int n) const
{
    return n >= 0 && n < pageCount() ? m_pages[std::size_t(n)].get() : nullptr;
}

int CTabDialog::currentPage() const { return m_tabWidget->tabId(); }

void CTabDialog::showPage(int page)
{
    // The complement lets page 0 be asked for at once, which a minus sign could not: ~0 is -1 and
    // turns back into 0, ~2 is -3 and turns back into 2.
    if (page < 0) {
        showNow(~page);
        return;
    }
    // Deferred, from whichever thread: nothing here touches a widget.
    m_requested = page;
    ++m_pending;
    auto* action = new ShowPageAction(this);
    QApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                            new TMarshallEvent_qarn3(action, &CTabDialog::pageRequest, page));
}

void CTabDialog::pageRequest(QObject* receiver, int page)
{
    auto* action = qobject_cast<ShowPageAction*>(receiver);
    if (page < 0 || !action)
        return;
    if (CTabDialog* dialog = action->dialog()) {
        // Counted off before the page is shown, since showing it can post a new request and raise
        // the count again. After requests for 2 and then 4, the requested page is 4 with two
        // pending: the event for 2 does not match and is dropped, the event for 4 shows its page.
        --dialog->m_pending;
        // An older request that a newer one replaced is dropped, so that two
        // requests for different pages settle on the later one.
        if (page == dialog->m_requested)
            dialog->showPage(~page);
        // The reset waits for the last pending request; done earlier, one still on its way would
        // no longer match and would be dropped.
        if (dialog->m_pending == 0)
            dialog->m_requested = -1;
    }
    action->deleteLater();
}

void CTabDialog::showNow(int p)
{
    // Only the upper bound needs a test, as showPage passes the complement of a negative number,
    // which cannot be negative.
    if (p >= pageCount())
        return;
    tabDialogInfo* info = m_pages[std::size_t(p)].get();
    if (info && !info->created && !info->classId.isNull() && m_clientServices) {
        QWidget* editor = nullptr;
        const HRESULT hr = m_clientServices->OpenEditor(info->classId.toQUuid(), info->editorKind, &editor, nullptr, 0);
        if (hr >= 0 && editor) {
            m_clientServices->ReparentEditor(editor, info->page, QPoint(0, 0), true);
            // The layout is made only once an editor was opened, and the created flag then bars a
            // second pass, so the page does not get another layout.
            auto* grid = new QGridLayout(info->page);
            grid->setContentsMargins(0, 0, 0, 0);
            if (!m_editorColours)
                setWindowColour(editor, m_pageColour);
            grid->addWidget(editor, 0, 0);
            info->created = true;
        }
    }
    // The switch comes back as a request for the same page; it must not
    // replace a later request that is still pending.
    const int requested = m_requested;
    // Reached even when no editor could be opened, so the tab still changes and the page appears
    // empty.
    m_tabWidget->changeTab(p);
    m_requested = requested;
}

void CTabDialog::closeEvent(QCloseEvent* event)
{
    // A check that returns false stops the close here, before the base class sees the event;
    // without a check the close goes straight on.
    if (m_closeCheck && !m_closeCheck(*this)) {
        event->ignore();
        return;
    }
    CEditorWindow_qarn3::closeEvent(event);
}

HRESULT CTabDialog::saveCurrentPage(QVariant* out) const
{
    if (!out)
        return E_FAIL;
    *out = QVariant(m_tabWidget->tabId());
    return S_OK;
}

HRESULT CTabDialog::restoreCurrentPage(const QVariant* in)
{
    if (!in)
        return E_FAIL;
    const QVariant copy = *in;
    // The tab change comes back through showPage, so the restored page's editor opens by the
    // deferred route. A value that does not convert to a number reads as 0, the first page.
    m_tabWidget->changeTab(copy.toInt());
    return S_OK;
}

void CTabDialog::setTabBGColour(const QColor& colour)
{
    setWindowColour(this, colour);
    if (m_tabWidget)
        m_tabWidget->setTabBGColour(colour);
}

void CTabDialog::setPageBGColour(const QColor& colour, bool reshow)
{
    // Kept for editors opened later. Pages already filled are not recoloured by a reshow, since
    // showNow applies this colour only when it places an editor.
    m_pageColour = colour;
    if (m_tabWidget) {
        setWindowColour(m_tabWidget, colour);
        if (reshow)
            showPage(m_tabWidget->tabId());
    }
    if (m_pageStack)
        setWindowColour(m_pageStack, colour);
}

void CTabDialog::setDisablFontColor(const QColor& colour)
{
    if (m_tabWidget)
        m_tabWidget->setDisablFontColor(colour);
}

void CTabDialog::setDisablTabColor(const QColor& colour)
{
    if (m_tabWidget)
        m_tabWidget->setDisablTabColor(colour);
}

// Instances count from 1, so instance 3 selects page 2, and 0 is refused. S_OK means that the
// request was posted, not that the page is already visible.
HRESULT selectTabPage(QWidget* window, unsigned instance)
{
    auto* dialog = qobject_cast<CTabDialog*>(window);
    if (!dialog || instance < 1 || int(instance) > dialog->pageCount())
        return E_FAIL;
    dialog->showPage(int(instance) - 1);
    return S_OK;
}

} // namespace NSTabCommon
