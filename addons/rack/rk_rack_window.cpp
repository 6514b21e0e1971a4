/*
 * Builds the fixed-size rack window and fills its tab pages with editors that the host supplies. A
 * tab request leaves as Rack::tabChanged for the tab widget, whose own tabChanged signal then
 * switches the stack and reaches slotTabChanged, which records m_page and has goSetupPage open the
 * editor. m_page ties the steps together: it is the saved value, the start tab and the key under
 * which an opened editor is kept, so it must be set before goSetupPage runs.
 */
#include "addons/rack/rk_rack_window.h"

#include <QGridLayout>
#include <QStackedWidget>
#include <QTimer>

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/form/sh_background.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/client_services.h"
#include "widgets/controls/wdg_vd_tab_widget.h"

namespace {
const QColor kWindowColour {102, 102, 102};
const QColor kPageColour {51, 51, 51};
// In a 640 x 704 window with layout margins of 11 the tab widget measures 618 x 682, so this
// rectangle ends 10 px short of its right and bottom edges (26 + 582 = 608, 26 + 646 = 672).
constexpr QRect kStackGeometry {26, 26, 582, 646};
constexpr QSize kStackMinimum {536, 640};
constexpr int kTabWidth = 100;
constexpr int kStackMarginBottom = 10;
} // namespace

Rack::Rack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CRackWindow(addOn, parent)
{
    setObjectName(QStringLiteral("Rack"));
    setMinimumSize(kMinimumSize);
    fillBackground(this, kWindowColour);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("RackLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    m_tab = new CVDTabWidget_qarn3(this, "rackTab");
    fillBackground(m_tab, kPageColour);
    m_tab->setTabWidth(kTabWidth);
    m_tab->setEnblFontColor(QColor(255, 255, 255));
    m_tab->setDisablFontColor(QColor(102, 102, 102));
    m_tab->setTabBGColour(kWindowColour);
    m_tab->setDisablTabColor(QColor(0, 0, 0));

    m_stack = new QStackedWidget(m_tab);
    m_stack->setObjectName(QStringLiteral("libStack"));
    m_stack->setGeometry(kStackGeometry);
    m_stack->setMinimumSize(kStackMinimum);
    m_stack->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    m_stack->setFrameShape(QFrame::NoFrame);
    m_stack->setLineWidth(0);
    fillBackground(m_stack, kPageColour);
    // The order matters: i is the stack index and also the Page value for which slotTabChanged
    // picks m_pages[i].
    const char* pageNames[] = {"page_geqEffect", "page_externalHA"};
    for (int i = 0; i < 2; ++i) {
        m_pages[i] = new QWidget(m_stack);
        m_pages[i]->setObjectName(QLatin1String(pageNames[i]));
        m_stack->insertWidget(i, m_pages[i]);
    }
    m_tab->setAnchor(true);
    m_tab->setWidgetStackAnchor(true);
    m_tab->setWidgetStackMarginBottom(kStackMarginBottom);
    layout->addWidget(m_tab, 0, 0);

    setWindowTitle(QStringLiteral("Rack"));
    m_tab->setTitleString(QStringLiteral("GEQ / EFFECT; EXTERNAL HA"));
    resize(sizeHint().expandedTo(kSize));
    setFixedSize(size());

    // Direct connections run in the order they were made, so the stack already shows the page when
    // slotTabChanged, connected last, fills it.
    connect(m_tab, &CVDTabWidget_qarn3::tabChanged, m_stack, &QStackedWidget::setCurrentIndex);
    connect(this, &Rack::tabChanged, m_tab, &CVDTabWidget_qarn3::changeTab);
    connect(m_tab, &CVDTabWidget_qarn3::aboutToShow, this, &Rack::slotAboutToShow);
    connect(m_tab, &CVDTabWidget_qarn3::tabChanged, this, &Rack::slotTabChanged);
}

HRESULT Rack::SavePrivateData(QVariant& out)
{
    out = QVariant(uint(m_page));
    return S_OK;
}

HRESULT Rack::LoadPrivateData(const QVariant& in)
{
    emit tabChanged(int(in.toUInt()));
    return S_OK;
}

// Once the host has placed the window (a queued call goes with the window).
void Rack::attached(IMemAPI*) { QMetaObject::invokeMethod(this, &Rack::postInitialize, Qt::QueuedConnection); }

void Rack::postInitialize()
{
    const int p = initialPage();
    // Any other index, such as the -1 held before a tab was shown, falls back to the first page.
    emit tabChanged(p == kGEQEffectPage || p == kExternalHAPage ? p : kGEQEffectPage);
}

void Rack::slotTabChanged(int index)
{
    // A repeated signal for the current tab ends here, so a page that failed to open is tried
    // again only after another tab was chosen.
    if (index == m_page)
        return;
    m_page = index;
    if (index == kGEQEffectPage)
        goSetupPage(RackAddOn::kGEQEffectPage, m_pages[0]);
    else if (index == kExternalHAPage)
        goSetupPage(RackAddOn::kHeadAmpPage, m_pages[1]);
    else
        goSetupPage(-1, nullptr);
}

HRESULT Rack::openPageEditor(const W_GUID_qarn3& classId, int kind, QWidget** out)
{
    IClientServices* services = clientServices();
    if (!services)
        return E_FAIL;
    return services->OpenEditor(classId.toQUuid(), kind, out, nullptr, 0);
}

void Rack::goSetupPage(const int kind, QWidget* page)
{
    if (m_page < 0 || kind == -1 || m_editors.contains(m_page) || !page)
        return;
    auto* layout = new QGridLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* editor = nullptr;
    // On failure nothing is entered in m_editors, which lets a later visit try again. The layout
    // has to go as well, because a widget takes only one and the next attempt installs its own.
    if (openPageEditor(RackEditorGuid, kind, &editor) != S_OK || !editor) {
        delete layout;
        return;
    }
    if (IMemAPI* model = memAPI())
        if (IClientServices* services = model->MAPI_cs())
            services->ReparentEditor(editor, page, QPoint(0, 0), true);
    layout->addWidget(editor, 0, 0);
    m_editors.insert(m_page, editor);
    m_layouts.insert(m_page, layout);
}
