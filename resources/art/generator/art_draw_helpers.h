// The palette and the drawing helpers that the painter's drawers share.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QVector>

#include "resources/art/generator/art_manifest.h"

class QPainter;

namespace qarn::art::paint {

// ------------------------------------------------------------------ palette
// The console's own colours: window base 51,51,51, panels 31,32,42, frame
// lines 102,102,102, light text, title blue 1,29,80, cursor cyan.
inline const QColor kBase(51, 51, 51);
inline const QColor kPanel(31, 32, 42);
// The selection colour of the library lists (1,29,80), a shade bluer so that
// an empty picture of a selected row still tells itself from the plain one.
inline const QColor kSelectedRow(1, 29, 86);
inline const QColor kPanelHi(44, 46, 60);
inline const QColor kLine(102, 102, 102);
inline const QColor kLineDark(20, 20, 26);
inline const QColor kText(220, 221, 215);
inline const QColor kTextDim(153, 153, 153);
inline const QColor kTextOff(96, 98, 108);
inline const QColor kTitle(1, 29, 80);
inline const QColor kCyan(0, 255, 255);
inline const QColor kInk(8, 10, 16);
inline const QColor kGraph(10, 14, 24);
inline const QColor kGrid(40, 52, 74);
inline const QColor kGridHi(70, 90, 124);

// ------------------------------------------------------------------ colours
// The entry's "accent" colour by name, fallback when it names none.
QColor accentOf(const ArtEntry& e, const QString& fallback = QStringLiteral("green"));
QColor mix(const QColor& a, const QColor& b, double t);
// The colour of the k-th image set side by side (deck types, ...).
QColor categoryColour(int k);
// A base colour tinted by the k-th of n image sets.
QColor categoryTint(const QColor& base, int k, int n);
double luminance(const QColor& c);

// ------------------------------------------------------------------ text
// Text that fits: drops characters from the end until it fits the width.
QString fitText(const QString& text, int width, int scale = 1);
// A label in r in the pixel font that fits it (scale 0: the larger one where
// it fits), in the small font or as tick marks where the box is too small.
void drawLabel(QPainter& p, const QRect& r, const QString& text, const QColor& c, Qt::Alignment a = Qt::AlignCenter,
               int scale = 0);
// "x,y,TEXT|..." lists of printed labels.
void printedTexts(QPainter& p, const ArtEntry& e, const QColor& c);

// ------------------------------------------------------------------ boxes
void bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark);
void panelBox(QPainter& p, const QRect& r, const QColor& fill, bool rounded = true);

// "x,y,w,h,LABEL|..." lists.
struct Section {
    QRect rect;
    QString label;
};

QVector<Section> sectionsOf(const QString& spec);

// ------------------------------------------------------------------ layout
QVector<int> intList(const QString& spec);
// Offsets of n cells at cyclic pitches (cursor strips, grid rows).
QVector<int> cellOffsets(int n, const QVector<int>& pitches);
// Output buses in the console's order: 16 mixes, 8 matrices, stereo L/R and mono.
QString outputCaption(int i);
// Where a meter window places its meter cell i (0-based), from the first
// cell's origin and the pitch of its rows; the caption under that cell.
QPoint meterCellOrigin(bool outputs, int i, QPoint origin, int rowPitch);
QString meterCellCaption(bool outputs, int i);

// ------------------------------------------------------------------ icons
// A glyph (arrows, popup mark, lock, warning, link, list, filter shapes, dot)
// centred in r.
void drawIcon(QPainter& p, const QRect& r, const QString& icon, const QColor& c);

} // namespace qarn::art::paint
