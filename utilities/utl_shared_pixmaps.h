#pragma once
// The pictures the windows share: decoded embedded images and the cells cut
// from their strips, one copy of each in the process however many windows
// show it. GUI thread only (pixmaps).
//
// Unlike the toolkit's pixmap cache, a picture some window still holds is
// never dropped: dropping it only made the next window decode or cut a
// second copy beside the first. Pictures no window holds any more stay
// while they fit kUnusedBudgetBytes (a window opened again finds them),
// the longest unused first to go.

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace NS_Utilities {

class TSharedPixmaps {
public:
    static constexpr qint64 kUnusedBudgetBytes = 16ll * 1024 * 1024;

    static TSharedPixmaps& instance();

    // The picture of the key; null when none is held.
    QPixmap find(const QString& key);
    void insert(const QString& key, const QPixmap& pixmap);
    // Drops the pictures no window holds beyond the budget (budget 0: all of them).
    void prune(qint64 budgetBytes = kUnusedBudgetBytes);

    int count() const { return int(m_entries.size()); }
    // The bytes of the pictures that only this registry holds.
    qint64 unusedBytes() const;

private:
    struct Entry {
        QPixmap pixmap;
        quint64 lastUse = 0;
    };
    QHash<QString, Entry> m_entries;
    quint64 m_clock = 0;
    int m_insertsSincePrune = 0;
};

// The cell (column, row) of a strip of columns x rows equal cells, shared
// with every other caller that cuts the same cell of the same strip (the
// same decoded pixels: the strip's cache key); null when the strip is
// empty or the cell lies outside.
QPixmap sharedStripCell(const QPixmap& strip, int column, int row, int columns, int rows);

// A picture of the same pixels as drawn (a control's rendered background),
// shared with every other caller that drew the same pixels: most controls of
// the windows show alike pictures (the value labels of faders at the same
// value, flat curves), one copy of each in the process. A new picture is
// held as a copy of drawn without the paint engine that a pixmap painted on
// keeps (some kilobytes). Held while some caller holds it. GUI thread only.
QPixmap sharedPicture(const QPixmap& drawn);
// The pictures sharedPicture holds at present (tests).
int sharedPictureCount();

// The image that QImageReader(path).read() gives for a file of these bytes
// (its format told by the path's suffix). Any thread.
QImage decodeImage(const QByteArray& bytes, const QString& path);

// Decodes the embedded images of these names that are not held yet, on a
// few threads at once, so that the window about to be built finds them (a
// window with many large strips opens in a fraction of the time it spent
// decoding them one after the other). Images of less compressed data than
// minBytes in all are left to loadPixmap (they decode faster on this thread
// than handed over and waited for), as are names of no embedded image.
// The threads that decoded, this one among them: at most kDecodingThreads
// (more threads open no window sooner, for its largest image takes about as
// long as the others shared by that many, and each thread costs time of its
// own to wake, and memory of its own); 0 when nothing was decoded here.
inline constexpr qint64 kPreloadBytes = 64 * 1024;
inline constexpr int kDecodingThreads = 4;
int preloadPixmaps(const QStringList& names, qint64 minBytes = kPreloadBytes);

} // namespace NS_Utilities
