/*
 * Provides helpers for widgets, images, fonts and directories. hideShowWidgets covers a widget
 * with the faded picture that createDisabledImage takes of it. loadPixmap asks the shared pixmaps
 * first, then the embedded resources through embeddedImagePath, and the disk last; the table of
 * resource paths is shared by the process and guarded by a mutex. The font functions take their
 * factor from fontPointScale, which never goes below 1.
 */
#include "utilities/utl_helpers.h"

#include "platform/osutil/osutil.h"
#include "platform/sdk/result_codes.h"
#include "utilities/utl_shared_pixmaps.h"
#include "utilities/utl_user_dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QPalette>
#include <QResource>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace NS_Utilities {

bool aborted(long code) { return code == kResultUserCancel || code == kResultCancelled || code == long(E_ABORT); }

bool mainThreadRunning()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

int wideStrLen(const unsigned short* text)
{
    if (!text)
        return 0;
    int n = 0;
    while (text[n])
        ++n;
    return n;
}

bool cancelPopupWidgets()
{
    // Without a QApplication there can be no popup, so the answer is true.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    // Widgets may be closed only on the main thread; other threads just get the current state. One
    // call closes only the topmost popup, so with nested popups the result is false.
    if (mainThreadRunning()) {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    return QApplication::activePopupWidget() == nullptr;
}

// Rounds to the nearest whole point: 10 points at scale 1.25 give 12.5 and so 13.
int adjustFontSizeForMac(int points) { return int(points * fontPointScale(nullptr) + 0.5); }

int modifierStateOf(Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= kShiftButton;
    if (modifiers & Qt::ControlModifier)
        state |= kControlButton;
    if (modifiers & Qt::AltModifier)
        state |= kAltButton;
    return state;
}

int modifierState() { return modifierStateOf(NS_OsUtil::currentKeyboardModifiers()); }

QWidget* checkForSystemLimit(QWidget* w, const char*, bool) { return w; }

int numberOfWidgets(QWidget* w)
{
    // Counts w itself and its descendants at every depth; a null w counts the widgets of the whole
    // application.
    if (w)
        return 1 + int(w->findChildren<QWidget*>().size());
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    return int(QApplication::allWidgets().size());
}

void milisecondDelay(long ms)
{
    // Blocks the calling thread, which handles no events meanwhile.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void createDisabledImage(QWidget* w, QPixmap* out)
{
    if (!w || !out)
        return;
    // The window may be holding its repaints while the console's changes
    // come in (its updates disabled for a moment): the picture is taken with
    // them enabled, and the hold goes on.
    QWidget* held = nullptr;
    // The loop goes on to the top, so held ends as the outermost ancestor (or w itself) whose
    // updates were switched off explicitly.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_ForceUpdatesDisabled))
            held = p;
    if (held)
        held->setUpdatesEnabled(true);
    QImage image = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (held)
        held->setUpdatesEnabled(false);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            int h, s, v;
            QColor(line[x]).getHsv(&h, &s, &v);
            // Takes away 85% of the saturation and moves the brightness 65% of the way to white: s
            // 210 becomes 32 and v 105 becomes 202. Greys have hue -1, which fromHsv accepts.
            s = std::clamp(s - int(s * 0.85), 0, 255);
            v = std::clamp(v + int((255 - v) * 0.65), 0, 255);
            line[x] = QColor::fromHsv(h, s, v).rgb();
        }
    }
    *out = QPixmap::fromImage(image);
}

QImage applyGreyTransformation(const QPixmap& pm)
{
    QImage image = pm.toImage();
    if (image.sizeInBytes() % 4 != 0)
        return image;
    // The loop below reads each pixel as a 32-bit QRgb, so other depths are converted first.
    if (image.depth() != 32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // The weights add up to 100, so g stays within 0 to 255. The floor of 50 keeps dark
            // colours from turning black: pure blue gives 28 and is raised to 50. qRgb writes full
            // alpha, so the result is opaque.
            int g = (56 * qRed(c) + 33 * qGreen(c) + 11 * qBlue(c)) / 100;
            if (g < 50)
                g = 50;
            line[x] = qRgb(g, g, g);
        }
    }
    return image;
}

void drawPartialPixmap(QPainter& p, const QPoint& cell, const QPixmap& strip, const QSize& grid, const QPoint* at)
{
    if (strip.isNull() || grid.width() <= 0 || grid.height() <= 0)
        return;
    if (cell.y() < 0 || cell.y() >= grid.height() || cell.x() < 0 || cell.x() >= grid.width())
        return;
    // The grid is given in columns and rows: a 120 x 40 strip with a 4 x 2 grid has cells of 30 x
    // 20, and cell (2, 1) is read from (60, 20). Pixels left over by the division are not used.
    const int w = strip.width() / grid.width();
    const int h = strip.height() / grid.height();
    const QPoint target = at ? *at : QPoint(0, 0);
    p.drawPixmap(target, strip, QRect(cell.x() * w, cell.y() * h, w, h));
}

void stackLastWhereNothingCoversIt(QWidget* w)
{
    QWidget* parent = w ? w->parentWidget() : nullptr;
    if (!parent || w->isWindow())
        return;
    const QObjectList& siblings = parent->children();
    const QRect own = w->geometry();
    // Children later in the list are stacked higher. If one of them overlaps w, raising w would
    // cover it, so the order is left alone. Hidden siblings count as well; separate windows do
    // not.
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const auto* sibling = qobject_cast<const QWidget*>(siblings.at(i));
        if (sibling && !sibling->isWindow() && sibling->geometry().intersects(own))
            return;
    }
    if (siblings.constLast() != w)
        w->raise();
}

void hideShowWidgets(bool hide, QWidget* w, bool whole)
{
    if (!w)
        return;
    const QString name = QString::fromLatin1(kDisabledOverlayName);
    if (whole) {
        // The overlay goes first, so a widget shown again does not stay covered by its old
        // picture. With hide, w itself is destroyed once control returns to the event loop, and
        // callers must not keep using it.
        delete w->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (hide)
            w->deleteLater();
        else
            w->show();
        return;
    }
    QWidget* overlay = w->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    const auto children = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (hide) {
        if (!overlay) {
            overlay = new QWidget(w);
            overlay->setObjectName(name);
            overlay->hide();
        }
        // A visible overlay means the children are already hidden; a new picture would then show
        // only the old overlay, faded twice.
        if (!overlay->isVisible()) {
            QPixmap pale;
            // The picture must be taken before the overlay is shown and the children are hidden.
            createDisabledImage(w, &pale);
            overlay->setGeometry(0, 0, w->width(), w->height());
            QPalette pal = overlay->palette();
            pal.setBrush(QPalette::Window, QBrush(pale));
            overlay->setPalette(pal);
            overlay->setAutoFillBackground(true);
            overlay->show();
            overlay->raise();
            // An overlay reused from an earlier call is in this list, hence the test.
            for (QWidget* c : children)
                if (c != overlay)
                    c->hide();
        }
    } else {
        if (overlay)
            overlay->hide();
        for (QWidget* c : children)
            if (c != overlay)
                c->show();
    }
}

QString moduleLocation(QString* bundleId) { return NS_OsUtil::bundleResourcesDirectory(bundleId); }

QByteArray embeddedBytes(const QString& path)
{
    // A missing resource gives a null array, which embeddedImagePath takes as not found.
    // Uncompressed data is not copied: the array points into the resource and is valid only while
    // that stays registered.
    const QResource resource(path);
    if (!resource.isValid() || !resource.data()) // none, or a folder
        return QByteArray();
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
}

QString embeddedImagePath(const QString& name, QByteArray* bytes)
{
    if (name.isEmpty())
        return QString();
    // The embedded resources never change while the process runs, and a
    // resource look-up (which walks the resources of every deliverable)
    // costs more than decoding a small image: each name is looked up once,
    // and the look-up that finds it gives its bytes too.
    static QMutex lock;
    static QHash<QString, QString> found;
    const QMutexLocker locked(&lock);
    const auto known = found.constFind(name);
    // A known name leaves bytes untouched, so the caller must read the resource itself, as
    // loadPixmap does.
    if (known != found.cend())
        return *known;
    QString embedded;
    for (const QString& path : {QString::fromLatin1(kImageResourcePrefix) + name, QStringLiteral(":/images/") + name,
                                QStringLiteral(":/") + name}) {
        const QByteArray file = embeddedBytes(path);
        if (!file.isNull()) {
            embedded = path;
            if (bytes)
                *bytes = file;
            break;
        }
    }
    // Misses are stored too, as an empty path, so an unknown name is not searched for again.
    found.insert(name, embedded);
    return embedded;
}

QPixmap loadPixmap(const QString& name)
{
    if (name.isEmpty())
        return QPixmap();
    // Embedded images are decoded once and shared by every window that shows
    // them; files on disk may change and are read afresh.
    TSharedPixmaps& shared = TSharedPixmaps::instance();
    // Tries the first candidate path directly, which spares the lock and the look-up for images
    // already shared.
    QPixmap held = shared.find(QString::fromLatin1(kImageResourcePrefix) + name);
    if (!held.isNull())
        return held;
    QByteArray bytes;
    const QString embedded = embeddedImagePath(name, &bytes);
    if (!embedded.isEmpty()) {
        QPixmap pm = shared.find(embedded);
        if (pm.isNull()) {
            // Read as QPixmap::load reads, without its copy in the toolkit's
            // cache (which held images after their windows closed).
            pm = QPixmap::fromImage(decodeImage(bytes.isNull() ? embeddedBytes(embedded) : bytes, embedded));
            shared.insert(embedded, pm);
        }
        // An embedded image that cannot be decoded falls through to the disk.
        if (!pm.isNull())
            return pm;
    }
    QPixmap pm;
    // Relative to the process's current directory; without such a file the result is a null
    // pixmap.
    const QString file = QStringLiteral("./images/") + name;
    if (QFileInfo::exists(file))
        pm.load(file);
    return pm;
}

void enumDirectory(QDir& dir, QStringList& out, bool recursive)
{
    // Changes the caller's dir, and out is appended to, not cleared. Leaving out symbolic links
    // keeps the recursion from going round in circles.
    dir.setFilter(QDir::Dirs | QDir::Files | QDir::NoSymLinks);
    const QString own = dir.absolutePath();
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            const QString path = entry.absoluteFilePath();
            // The listing includes "." and "..", so only paths longer than the directory's own,
            // and not under those names, are entered; otherwise the recursion would not end.
            if (recursive && path.size() > own.size() && path != own && entry.fileName() != QLatin1String("..") &&
                entry.fileName() != QLatin1String(".")) {
                QDir sub(path);
                sub.setSorting(QDir::Name | QDir::IgnoreCase);
                enumDirectory(sub, out, true);
            }
        } else {
            out.append(entry.absoluteFilePath());
        }
    }
}

double fontPointScale(const QWidget* w)
{
    // The scale that makes points of 1/72 inch look as large as the forms'.
    constexpr double kMacScale = 1.25, kMacDpi = 72.0;
    const QScreen* screen = w ? nullptr : QGuiApplication::primaryScreen();
    const int dpi = w ? w->logicalDpiY() : screen ? int(screen->logicalDotsPerInchY()) : 0;
    // At 72 dpi the factor is 1.25; at 96 dpi it would be 0.9375 and is held at 1. Without a known
    // resolution it is 1.25.
    return dpi > 0 ? std::max(1.0, kMacScale * kMacDpi / dpi) : kMacScale;
}

void changeFontPointSize(QWidget* w)
{
    if (!w)
        return;
    const double scale = fontPointScale(w);
    if (scale <= 1.0)
        return;
    // Children go first: one that takes its size from w's font would otherwise read the enlarged
    // size and grow twice, 8 to 10 to 13 at 1.25.
    const auto children = w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* c : children)
        changeFontPointSize(c);
    // Widgets without a font of their own inherit the new size. A font set in pixels has no
    // positive point size and is left alone. Each call scales again, so a tree should pass through
    // here once.
    if (w->testAttribute(Qt::WA_SetFont)) {
        QFont f = w->font();
        if (f.pointSizeF() > 0) {
            f.setPointSize(int(f.pointSizeF() * scale + 0.5));
            w->setFont(f);
        }
    }
}

void setEditorWindowFonts(QWidget* window)
{
    if (!window)
        return;
    constexpr int kEditorWindowPoints = 8;
    QFont f = window->font();
    f.setPointSize(kEditorWindowPoints);
    // Setting the font marks it as the window's own, without which changeFontPointSize would skip
    // the window. At 1.25 its 8 points become 10.
    window->setFont(f);
    changeFontPointSize(window);
}

} // namespace NS_Utilities
