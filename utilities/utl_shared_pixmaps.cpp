#include "utilities/utl_shared_pixmaps.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "utilities/utl_helpers.h"

namespace NS_Utilities {

namespace {

// Pruning walks every entry: after this many inserts, not after each.
constexpr int kInsertsPerPrune = 32;

qint64 bytesOf(const QPixmap& pixmap) { return qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8; }

// The pixels of an encoded image, which its decoding takes a time in
// proportion to: read from a PNG file's header; of another format, its
// size in bytes.
qint64 pixelsOf(const QByteArray& file)
{
    static const char kPngSignature[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    constexpr int kSignatureBytes = sizeof(kPngSignature) - 1;
    if (file.size() < kSignatureBytes + 8 || std::memcmp(file.constData(), kPngSignature, kSignatureBytes) != 0)
        return file.size();
    const auto* size = reinterpret_cast<const uchar*>(file.constData()) + kSignatureBytes;
    return qint64(qFromBigEndian<quint32>(size)) * qFromBigEndian<quint32>(size + 4);
}

// The threads that help the caller of preloadPixmaps decode, apart from the
// toolkit's pool so that waiting for them waits for nothing else.
QThreadPool& decodingHelpers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(kDecodingThreads - 1);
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

QImage decodeImage(const QByteArray& bytes, const QString& path)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLatin1());
    return reader.read();
}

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

int preloadPixmaps(const QStringList& names, qint64 minBytes)
{
    TSharedPixmaps& shared = TSharedPixmaps::instance();
    struct Job {
        QString path;
        QByteArray bytes;
        qint64 pixels = 0;
        QImage image;
    };
    std::vector<Job> jobs;
    for (const QString& name : names) {
        QByteArray found;
        const QString path = embeddedImagePath(name, &found);
        if (path.isEmpty() || !shared.find(path).isNull() ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.path == path; }))
            continue;
        QByteArray bytes = found.isNull() ? embeddedBytes(path) : found;
        const qint64 pixels = pixelsOf(bytes);
        jobs.push_back({path, std::move(bytes), pixels, QImage()});
    }
    qint64 bytes = 0;
    for (const Job& job : jobs)
        bytes += job.bytes.size();
    if (jobs.size() < 2 || bytes < minBytes)
        return 0;
    // The largest first, so that no large one starts last.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.pixels > b.pixels; });
    // Each decoder, this thread among them, takes the next image until none
    // is left.
    std::atomic<size_t> next {0};
    std::atomic<int> decoders {0};
    const auto decode = [&jobs, &next, &decoders] {
        size_t i = next++;
        if (i < jobs.size())
            ++decoders;
        for (; i < jobs.size(); i = next++)
            jobs[i].image = decodeImage(jobs[i].bytes, jobs[i].path);
    };
    QThreadPool& helpers = decodingHelpers();
    const int helping = std::min({kDecodingThreads - 1, QThread::idealThreadCount() - 1, int(jobs.size()) - 1});
    for (int i = 0; i < helping; ++i)
        helpers.start(decode);
    decode();
    helpers.waitForDone();
    // As loading the file makes it: the same conversion, done in place.
    for (Job& job : jobs)
        if (!job.image.isNull())
            shared.insert(job.path, QPixmap::fromImage(std::move(job.image)));
    return decoders;
}

} // namespace NS_Utilities
