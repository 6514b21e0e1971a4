#include "utilities/utl_shared_pixmaps.h"

#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "utilities/utl_helpers.h"

namespace NS_Utilities {

namespace {

// Pruning walks every entry: after this many inserts, not after each.
constexpr int kInsertsPerPrune = 32;

qint64 bytesOf(const QPixmap& pixmap) { return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8; }

// The decoding threads of preloadPixmaps, apart from the toolkit's pool so
// that waiting for them waits for nothing else.
QThreadPool& decoders()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

// The pictures of sharedPicture by a hash of their pixels. A picture no
// caller holds any more is dropped at the next sweep, after this many calls.
class TSharedPictures {
public:
    static constexpr int kCallsPerSweep = 32;

    static TSharedPictures& instance()
    {
        static TSharedPictures* pictures = new TSharedPictures;
        return *pictures;
    }

    QPixmap share(const QPixmap& drawn)
    {
        if (++m_callsSinceSweep >= kCallsPerSweep)
            sweep();
        const QImage image = drawn.toImage(); // the pixmap's own pixels, not a copy
        if (image.isNull())
            return drawn;
        std::vector<QPixmap>& alike = m_pictures[hashOf(image)];
        for (const QPixmap& held : alike)
            if (samePixels(held.toImage(), image))
                return held;
        alike.push_back(drawn.copy());
        return alike.back();
    }

    int count() const
    {
        int n = 0;
        for (const auto& alike : m_pictures)
            n += int(alike.second.size());
        return n;
    }

private:
    // The bytes of a line that hold pixels (a line may be padded).
    static qsizetype lineBytes(const QImage& image) { return (qsizetype(image.width()) * image.depth() + 7) / 8; }

    static size_t hashOf(const QImage& image)
    {
        size_t h = qHashMulti(0, image.width(), image.height(), int(image.format()), image.devicePixelRatio());
        for (int y = 0; y < image.height(); ++y)
            h = qHashBits(image.constScanLine(y), size_t(lineBytes(image)), h);
        return h;
    }

    static bool samePixels(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size() || a.format() != b.format() || a.devicePixelRatio() != b.devicePixelRatio())
            return false;
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.constScanLine(y), b.constScanLine(y), size_t(lineBytes(a))) != 0)
                return false;
        return true;
    }

    void sweep()
    {
        m_callsSinceSweep = 0;
        for (auto it = m_pictures.begin(); it != m_pictures.end();) {
            std::vector<QPixmap>& alike = it->second;
            alike.erase(std::remove_if(alike.begin(), alike.end(), [](const QPixmap& p) { return p.isDetached(); }),
                        alike.end());
            it = alike.empty() ? m_pictures.erase(it) : std::next(it);
        }
    }

    std::unordered_map<size_t, std::vector<QPixmap>> m_pictures;
    int m_callsSinceSweep = 0;
};

} // namespace

QPixmap sharedPicture(const QPixmap& drawn) { return TSharedPictures::instance().share(drawn); }

int sharedPictureCount() { return TSharedPictures::instance().count(); }

TSharedPixmaps& TSharedPixmaps::instance()
{
    static TSharedPixmaps* shared = new TSharedPixmaps;
    return *shared;
}

QPixmap TSharedPixmaps::find(const QString& key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return QPixmap();
    it->lastUse = ++m_clock;
    return it->pixmap;
}

void TSharedPixmaps::insert(const QString& key, const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    m_entries.insert(key, Entry {pixmap, ++m_clock});
    if (++m_insertsSincePrune >= kInsertsPerPrune)
        prune();
}

qint64 TSharedPixmaps::unusedBytes() const
{
    qint64 bytes = 0;
    for (const Entry& e : m_entries)
        if (e.pixmap.isDetached())
            bytes += bytesOf(e.pixmap);
    return bytes;
}

void TSharedPixmaps::prune(qint64 budgetBytes)
{
    m_insertsSincePrune = 0;
    std::vector<std::pair<quint64, QString>> unused;
    qint64 bytes = 0;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->pixmap.isDetached()) {
            unused.emplace_back(it->lastUse, it.key());
            bytes += bytesOf(it->pixmap);
        }
    if (bytes <= budgetBytes)
        return;
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastUse, key] : unused) {
        if (bytes <= budgetBytes)
            break;
        bytes -= bytesOf(m_entries.value(key).pixmap);
        m_entries.remove(key);
    }
}

QPixmap sharedStripCell(const QPixmap& strip, int column, int row, int columns, int rows)
{
    if (strip.isNull() || columns < 1 || rows < 1 || column < 0 || column >= columns || row < 0 || row >= rows)
        return QPixmap();
    const int w = strip.width() / columns;
    const int h = strip.height() / rows;
    if (w <= 0 || h <= 0)
        return QPixmap();
    // The cache key names the strip's pixels: a changed or another strip has another.
    const QString key =
        QStringLiteral("cell:%1:%2,%3:%4x%5").arg(strip.cacheKey()).arg(column * w).arg(row * h).arg(w).arg(h);
    TSharedPixmaps& shared = TSharedPixmaps::instance();
    QPixmap cell = shared.find(key);
    if (cell.isNull()) {
        cell = strip.copy(column * w, row * h, w, h);
        shared.insert(key, cell);
    }
    return cell;
}

void preloadPixmaps(const QStringList& names, qint64 minBytes)
{
    TSharedPixmaps& shared = TSharedPixmaps::instance();
    struct Job {
        QString path;
        qint64 size = 0;
        QImage image;
    };
    std::vector<Job> jobs;
    for (const QString& name : names) {
        const QString path = embeddedImagePath(name);
        if (path.isEmpty() || !shared.find(path).isNull() ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == path; }))
            continue;
        jobs.push_back({path, QFileInfo(path).size(), QImage()});
    }
    qint64 bytes = 0;
    for (const Job& job : jobs)
        bytes += job.size;
    if (jobs.size() < 2 || bytes < minBytes)
        return;
    // The largest first, so that no large one starts last.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.size > b.size; });
    QThreadPool& pool = decoders();
    for (Job& job : jobs)
        pool.start([&job] { job.image = QImageReader(job.path).read(); });
    pool.waitForDone();
    // As loading the file makes it: the same conversion, done in place.
    for (Job& job : jobs)
        if (!job.image.isNull())
            shared.insert(job.path, QPixmap::fromImage(std::move(job.image)));
}

} // namespace NS_Utilities
