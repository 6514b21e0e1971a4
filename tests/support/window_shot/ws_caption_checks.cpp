// The window shot's check of the captions that the artwork prints into a
// panel's background picture: every pixel of them stays seen, inside the
// panel and under no control of the window.
#include "tests/support/window_shot/ws_window_shot.h"

#include "resources/art/generator/art_manifest.h"
#include "resources/art/generator/art_painter.h"

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMutex>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

using qarn::art::ArtEntry;

const qarn::art::ArtManifest* manifest()
{
    static QMutex lock;
    static std::unique_ptr<qarn::art::ArtManifest> loaded;
    static bool tried = false;
    QMutexLocker guard(&lock);
    if (!tried) {
        tried = true;
        auto m = std::make_unique<qarn::art::ArtManifest>();
        QString error;
        if (m->load(QStringLiteral(QARN_SHOT_ART_MANIFEST), &error))
            loaded = std::move(m);
        else
            qWarning("window shot: %s", qPrintable(error));
    }
    return loaded.get();
}

// The entry drawn without its texts: no label, no printed texts, no graph
// labels, no section captions.
ArtEntry withoutTexts(ArtEntry e)
{
    e.label.clear();
    e.flags.remove(QStringLiteral("texts"));
    e.flags.remove(QStringLiteral("labels"));
    if (e.hasFlag(QStringLiteral("sections"))) {
        QStringList sections = e.flag(QStringLiteral("sections")).split(QLatin1Char('|'));
        for (QString& s : sections)
            s = s.section(QLatin1Char(','), 0, 3) + QLatin1Char(',');
        e.flags.insert(QStringLiteral("sections"), sections.join(QLatin1Char('|')));
    }
    return e;
}

// A picture and the pixels of its captions: where it differs from itself
// drawn without them (no mask for a picture without any).
struct TCaptions {
    QImage picture;
    QImage mask;
};

TCaptions captionsOf(const QString& name)
{
    static QHash<QString, TCaptions> cache;
    const auto known = cache.constFind(name);
    if (known != cache.constEnd())
        return *known;
    TCaptions found;
    const qarn::art::ArtManifest* m = manifest();
    const ArtEntry* entry = m ? m->find(name) : nullptr;
    if (entry) {
        const QImage with = qarn::art::renderEntry(*entry).convertToFormat(QImage::Format_ARGB32);
        const QImage without = qarn::art::renderEntry(withoutTexts(*entry)).convertToFormat(QImage::Format_ARGB32);
        if (with.size() == without.size() && with != without) {
            found.picture = with;
            found.mask = QImage(with.size(), QImage::Format_Grayscale8);
            found.mask.fill(0);
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y))
                        found.mask.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    cache.insert(name, found);
    return found;
}

// The widgets below the root whose boxes hold the point of the root.
QStringList widgetsAt(QWidget* root, QWidget* panel, QPoint at)
{
    QStringList names;
    for (QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isWindow() && w->isVisibleTo(root) && QRect(w->mapTo(root, QPoint(0, 0)), w->size()).contains(at))
            names << w->objectName();
    }
    if (QWidget* parent = panel != root ? panel->parentWidget() : nullptr)
        for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != panel && !w->isWindow() && w->isVisibleTo(root) &&
                QRect(w->mapTo(root, QPoint(0, 0)), w->size()).contains(at))
                names << w->objectName();
    return names;
}

} // namespace

QStringList CWindowShot::hiddenCaptions(QWidget* root)
{
    QStringList hidden;
    QImage shown;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* panel : widgets) {
        if (panel != root && (panel->isWindow() || !panel->isVisibleTo(root)))
            continue;
        // The picture a panel, a send block, a label or an EQ curve paints.
        QString name = panel->property("backgroundImage").toString();
        // (A value display paints its own images, not a label's picture.)
        if (name.isEmpty() && !panel->inherits("CLabelDisplay_qarn3"))
            name = panel->property("pixmapName").toString();
        if (name.isEmpty())
            name = panel->property("eqPixmapName").toString();
        if (name.isEmpty())
            continue;
        const TCaptions captions = captionsOf(name);
        if (captions.mask.isNull())
            continue;
        if (shown.isNull())
            shown = root->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // A label places its picture as it aligns its contents; a panel
        // paints it at its top left.
        QPoint origin = panel->mapTo(root, QPoint(0, 0));
        if (auto* label = qobject_cast<QLabel*>(panel)) {
            if (label->hasScaledContents())
                continue;
            origin += QStyle::alignedRect(label->layoutDirection(), label->alignment(), captions.picture.size(),
                                          label->contentsRect())
                          .topLeft();
        }
        // The part of the panel that its parents show.
        QRect seen(panel->mapTo(root, QPoint(0, 0)), panel->size());
        for (QWidget* p = panel->parentWidget(); p && panel != root; p = p->parentWidget()) {
            seen &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
            if (p == root)
                break;
        }
        int outside = 0, covered = 0;
        QStringList over;
        for (int y = 0; y < captions.mask.height(); ++y) {
            const uchar* row = captions.mask.constScanLine(y);
            for (int x = 0; x < captions.mask.width(); ++x) {
                if (!row[x])
                    continue;
                const QPoint at = origin + QPoint(x, y);
                if (!seen.contains(at) || !shown.rect().contains(at)) {
                    ++outside;
                } else if (shown.pixel(at) != captions.picture.pixel(x, y)) {
                    ++covered;
                    for (const QString& w : widgetsAt(root, panel, at))
                        if (!over.contains(w))
                            over << w;
                }
            }
        }
        const QString what = QStringLiteral("%1 (%2): caption of %3")
                                 .arg(panel->objectName(), QLatin1String(panel->metaObject()->className()), name);
        if (outside > 0)
            hidden << what + QStringLiteral(" reaches past the part of it that is seen (%1 pixels)").arg(outside);
        if (covered > 0)
            hidden << what + QStringLiteral(" is painted over (%1 pixels) by %2")
                                 .arg(covered)
                                 .arg(over.join(QStringLiteral(", ")));
    }
    return hidden;
}
