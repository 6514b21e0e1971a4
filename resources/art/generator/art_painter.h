// Draws the editor's artwork from the manifest in one dark console style.
// The drawers of the image kinds are in art_draw_*.cpp (art_drawers.h), the
// palette and their shared helpers in art_draw_helpers.h.
#pragma once

#include <QImage>
#include <QString>
#include <QVector>

#include "resources/art/generator/art_manifest.h"

namespace qarn::art {

// Draws every frame and category of one entry into one image of
// entry.imageSize(). The result depends on the entry alone, so the same
// manifest always gives the same pixels.
QImage renderEntry(const ArtEntry& entry);

// Kinds renderEntry knows; an entry of any other kind is drawn as a plain
// panel with its name (the tests insist on known kinds).
QStringList knownKinds();

// Contact sheets: every given entry with its full file name, strips shown by
// a few of their frames side by side, large pictures scaled down, on pages of
// kContactSheetWidth x at most kContactSheetMaxHeight pixels (small enough for
// any image viewer and for Qt's image allocation limit).
constexpr int kContactSheetWidth = 1800;
constexpr int kContactSheetMaxHeight = 2400;
QVector<QImage> renderContactSheets(const QVector<const ArtEntry*>& entries, const QString& title);

} // namespace qarn::art
