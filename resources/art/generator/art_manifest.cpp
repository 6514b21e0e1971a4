/*
 * Turns tab-separated manifest text into a list of entries and an index from image name to
 * position in that list. load reads the file and hands its text to parse, which checks one line at
 * a time and stops at the first bad one. parse works on local copies and replaces the members only
 * after the whole text has passed. find and entriesOf return pointers into the member list, so
 * they stay valid only until a later successful parse or the end of the manifest.
 */
#include "resources/art/generator/art_manifest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qarn::art {

namespace {

// Limits that keep a damaged manifest from asking for absurd images.
constexpr int kMaxSide = 8192;
// Bounds the frame count and the category count alike.
constexpr int kMaxFrames = 256;

// Both limits are inclusive. *out is written only on success, so a refused number leaves the field
// at its default.
bool readInt(const QString& text, int low, int high, int* out)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// "3..5" gives 3, 4 and 5, while "5..3" gives an empty list. The count must be the whole label;
// anything else is split at the bars.
QStringList expandLabels(const QString& label)
{
    static const QRegularExpression count(QStringLiteral("^(\\d+)\\.\\.(\\d+)$"));
    const QRegularExpressionMatch m = count.match(label);
    if (m.hasMatch()) {
        QStringList out;
        const int a = m.captured(1).toInt();
        const int b = m.captured(2).toInt();
        for (int i = a; i <= b && out.size() < 1000; ++i)
            out << QString::number(i);
        return out;
    }
    return label.split(QLatin1Char('|'));
}

} // namespace

QStringList ArtEntry::labels() const { return expandLabels(label); }

QString ArtEntry::labelAt(int i) const
{
    const QStringList l = labels();
    if (l.isEmpty())
        return QString();
    // One text answers for any index, so this comes before the range check below.
    if (l.size() == 1)
        return l.first();
    return i >= 0 && i < l.size() ? l.at(i) : QString();
}

bool ArtManifest::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: cannot read the manifest (%2)").arg(path, f.errorString());
        return false;
    }
    const QString text = QString::fromUtf8(f.readAll());
    QString why;
    if (!parse(text, &why)) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    }
    return true;
}

bool ArtManifest::parse(const QString& text, QString* error)
{
    QVector<ArtEntry> entries;
    QHash<QString, int> index;
    // A name has no slash and just the dot of its extension, so it cannot point outside the output
    // folder.
    static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_+%-]+\\.(png|mng)$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The # must be the very first character; an indented one is read as an entry.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        auto fail = [&](const QString& what) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(what);
            return false;
        };
        if (cols.size() < 7 || cols.size() > 9)
            return fail(QStringLiteral("expected 7 to 9 tab-separated columns, found %1").arg(cols.size()));
        ArtEntry e;
        e.line = n + 1;
        e.name = cols.at(0).trimmed();
        if (!validName.match(e.name).hasMatch())
            return fail(QStringLiteral("\"%1\" is not an image file name").arg(e.name));
        if (!readInt(cols.at(1), 1, kMaxSide, &e.width) || !readInt(cols.at(2), 1, kMaxSide, &e.height))
            return fail(QStringLiteral("bad size for %1").arg(e.name));
        if (!readInt(cols.at(3), 1, kMaxFrames, &e.frames) || !readInt(cols.at(4), 1, kMaxFrames, &e.categories))
            return fail(QStringLiteral("bad frame or category count for %1").arg(e.name));
        // The limits above hold for one cell, these for the whole image: 8192 pixels across and
        // 32768 down. A cell 25 high with 61 frames is 1525 high and passes.
        if (qint64(e.width) * e.categories > kMaxSide || qint64(e.height) * e.frames > 4 * kMaxSide)
            return fail(QStringLiteral("%1 is too large").arg(e.name));
        e.kind = cols.at(5).trimmed();
        if (e.kind.isEmpty())
            return fail(QStringLiteral("no kind for %1").arg(e.name));
        for (const QString& d : cols.at(6).split(QLatin1Char(','), Qt::SkipEmptyParts))
            e.deliverables << d.trimmed();
        if (e.deliverables.isEmpty())
            return fail(QStringLiteral("no deliverable embeds %1").arg(e.name));
        if (cols.size() > 7)
            e.label = cols.at(7);
        if (cols.size() > 8) {
            for (const QString& f : cols.at(8).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const int eq = f.indexOf(QLatin1Char('='));
                // The first = divides key from value, so a value may hold more of them. A flag
                // without = is stored with an empty value, which hasFlag still finds.
                if (eq < 0)
                    e.flags.insert(f.trimmed(), QString());
                else
                    e.flags.insert(f.left(eq).trimmed(), f.mid(eq + 1));
            }
        }
        if (index.contains(e.name))
            return fail(QStringLiteral("%1 is listed twice (first on line %2)")
                            .arg(e.name)
                            .arg(entries.at(index.value(e.name)).line));
        // The size before push_back is the position the entry is about to get, so the two lines
        // must keep this order.
        index.insert(e.name, int(entries.size()));
        entries.push_back(e);
    }
    if (entries.isEmpty()) {
        if (error)
            *error = QStringLiteral("the manifest lists no image");
        return false;
    }
    m_entries = entries;
    m_index = index;
    return true;
}

const ArtEntry* ArtManifest::find(const QString& name) const
{
    auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_entries.at(it.value());
}

QStringList ArtManifest::deliverables() const
{
    QSet<QString> all;
    for (const ArtEntry& e : m_entries)
        for (const QString& d : e.deliverables)
            all.insert(d);
    QStringList out(all.begin(), all.end());
    // The set has no fixed order; sorting makes the listing the same on each run.
    std::sort(out.begin(), out.end());
    return out;
}

QVector<const ArtEntry*> ArtManifest::entriesOf(const QString& deliverable) const
{
    QVector<const ArtEntry*> out;
    for (const ArtEntry& e : m_entries)
        if (e.deliverables.contains(deliverable))
            out.push_back(&e);
    return out;
}

} // namespace qarn::art
