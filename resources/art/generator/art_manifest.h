// The image manifest: every picture the windows name, with its size, its
// film-strip layout and how it is drawn (resources/art/manifest.tsv).
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qarn::art {

struct ArtEntry {
    QString name; // file name, "qarn_slch_knob_eq_61.png"
    int width = 0; // one frame
    int height = 0;
    int frames = 1; // stacked vertically
    int categories = 1; // side by side
    QString kind; // "knob", "button", "background", ...
    QStringList deliverables;
    QString label; // raw label text
    QHash<QString, QString> flags; // "accent" -> "green", "lit" -> ""
    int line = 0; // line of the manifest, for messages

    // Size of the whole image.
    QSize imageSize() const { return QSize(width * categories, height * frames); }
    bool hasFlag(const QString& key) const { return flags.contains(key); }
    QString flag(const QString& key, const QString& fallback = QString()) const { return flags.value(key, fallback); }
    // The label of frame (or category) i: "a|b|c" gives one text each, "1..16"
    // counts; a single text serves every frame.
    QString labelAt(int i) const;
    // The labels as a list (the "a|b" pieces, counts expanded).
    QStringList labels() const;
};

class ArtManifest {
public:
    // Reads a manifest file; on failure returns false and fills *error with
    // the file name, the line and what is wrong. Nothing is kept on failure.
    bool load(const QString& path, QString* error);
    // Parses manifest text (same rules as load).
    bool parse(const QString& text, QString* error);

    const QVector<ArtEntry>& entries() const { return m_entries; }
    const ArtEntry* find(const QString& name) const;
    // Every deliverable named by an entry, sorted.
    QStringList deliverables() const;
    // Entries embedded by one deliverable, in manifest order.
    QVector<const ArtEntry*> entriesOf(const QString& deliverable) const;

private:
    QVector<ArtEntry> m_entries;
    QHash<QString, int> m_index;
};

} // namespace qarn::art
