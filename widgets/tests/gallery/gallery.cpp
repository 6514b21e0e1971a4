/*
 * Provides the model, panels, images and picture files that the gallery's groups share. A group
 * chooses its folder with beginGroup(), fills a panel and binds it, then repeats writing to the
 * model, deliver() and shot() for each state. Problems do not stop a run: fail() prints and counts
 * them, and a missing image still comes back as a null pixmap.
 */
#include "widgets/tests/gallery/gallery.h"

#include <QElapsedTimer>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <cstdio>

#include "platform/memapi/mem_repaint_limit.h"

#include "platform/memapi/memapi.h"
#include "utilities/utl_helpers.h"

namespace {
const QColor kPanelColour(40, 42, 50);
const QColor kPanelText(220, 224, 230);
const QColor kCaptionColour(154, 164, 176);
constexpr int kCaptionPoints = 7;
// A shot of fewer colours than this drew (next to) nothing.
constexpr int kFewestColours = 4;
} // namespace

Gallery::Gallery(const QDir& out, const QString& artDir)
    : m_out(out), m_artDir(artDir), m_model(RecordingMemAPI::create())
{
    if (!m_model->model()) {
        fail(QStringLiteral("the console model was not built"));
        return;
    }
    m_model->MAPI_task(nullptr)->setPaused(true);
}

Gallery::~Gallery()
{
    // Cleared by hand, although the members would go in this order anyway, so that events left by
    // the dying panels run while the gallery still holds its model.
    m_panels.clear();
    QCoreApplication::processEvents();
}

void Gallery::deliver()
{
    m_model->servicePendingChanges();
    QCoreApplication::processEvents();
}

void Gallery::bind(QWidget* tree, int channelIndex)
{
    m_model->MAPI_connectWidgetTree(tree, channelIndex);
    QCoreApplication::processEvents();
}

void Gallery::expectBound(std::initializer_list<TMemProxy_qarn3*> controls)
{
    for (TMemProxy_qarn3* p : controls)
        if (!p->memAPIReady())
            fail(QStringLiteral("%1 did not bind").arg(p->namedAddress()));
}

QPixmap Gallery::image(const char* name)
{
    QPixmap pm = NS_Utilities::loadPixmap(QString::fromLatin1(name));
    if (pm.isNull())
        pm.load(m_artDir + QLatin1Char('/') + QLatin1String(name));
    if (pm.isNull())
        fail(QStringLiteral("image %1 is missing").arg(QLatin1String(name)));
    return pm;
}

QWidget* Gallery::panel(const QSize& size)
{
    m_panels.push_back(std::make_unique<QWidget>());
    // The pointer stays good when later panels make the vector grow, since only the unique_ptr
    // moves, not the widget.
    QWidget* w = m_panels.back().get();
    w->setFixedSize(size);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kPanelColour);
    pal.setColor(QPalette::WindowText, kPanelText);
    w->setPalette(pal);
    return w;
}

QLabel* Gallery::caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(kCaptionPoints);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kCaptionColour);
    l->setPalette(pal);
    l->move(x, y);
    l->adjustSize();
    // Needed for a caption added to a panel that is already visible, where a new child stays
    // hidden until shown.
    l->show();
    return l;
}

void Gallery::beginGroup(const QString& group)
{
    m_group = group;
    if (!m_out.mkpath(group))
        fail(QStringLiteral("cannot create %1").arg(m_out.filePath(group)));
    m_groupDir = QDir(m_out.filePath(group));
}

QImage Gallery::shot(const QString& name, QWidget* w)
{
    if (!w->window()->isVisible())
        w->window()->show();
    QCoreApplication::processEvents();
    // A window holding its repaints after the model's changes paints nothing
    // until its hold is over.
    QElapsedTimer held;
    // Waits a second at most. If a window is still held then, the grab goes ahead, so a hold that
    // never ends cannot hang the gallery.
    held.start();
    while (NS_RepaintLimit::heldWindows() > 0 && held.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const QImage picture = w->grab().toImage().scaled(w->size() * kShotScale);
    QSet<QRgb> colours;
    // scaled() smooths nothing by default, so it adds no blended colours. At a device pixel ratio
    // of 1 each pixel becomes a 2 by 2 block, and steps of 2 visit each original pixel once.
    for (int y = 0; y < picture.height() && colours.size() < kFewestColours; y += 2)
        for (int x = 0; x < picture.width() && colours.size() < kFewestColours; x += 2)
            colours.insert(picture.pixel(x, y));
    const QString label = m_group + QLatin1Char('/') + name;
    if (colours.size() < kFewestColours)
        fail(QStringLiteral("%1 draws nothing").arg(label));
    const QString file = m_groupDir.filePath(name + QStringLiteral(".png"));
    // A picture that failed the colour check is still saved and listed, so it can be looked at.
    if (!picture.save(file))
        fail(QStringLiteral("cannot write %1").arg(file));
    else
        m_written << label + QStringLiteral(".png");
    return picture;
}

void Gallery::fail(const QString& what)
{
    std::fprintf(stderr, "widget_gallery: %s\n", qPrintable(what));
    ++m_failures;
}
