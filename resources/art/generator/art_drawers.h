// The painter's drawers, one an image kind. Each draws one frame of one
// category of an entry into r, the cell of the image it fills.
#pragma once

#include "resources/art/generator/art_manifest.h"

class QPainter;
class QRect;

namespace qarn::art::paint {

// Controls (art_draw_controls.cpp).
void drawButton(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawKnob(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawToggle(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawPopup(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawLed(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawBall(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Faders and send controls (art_draw_faders.cpp).
void drawThumb(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawScale(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawFaderBank(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawBar(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawBarEnd(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawNumbers(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawNumbersV(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Meters (art_draw_meters.cpp).
void drawMeterOn(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawMeterGr(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawMeterOff(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawMeterSteps(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawVu(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawBits(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Backgrounds and panels (art_draw_panels.cpp).
void drawBackground(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawPanel(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawModule(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Texts and grid headings (art_draw_text.cpp).
void drawCaption(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawText(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawTextbox(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawHeader(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawCells(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawColHeads(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawRowHeads(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Icons and pictures (art_draw_icons.cpp).
void drawIconKind(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawFxIcon(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
// The family word of an effect type's picture (frame = type code): "REVERB",
// "DELAY", "MODULATION", "PITCH", "FILTER", "DISTORTION", "COMBINED",
// "DYNAMICS" or "SPECIAL".
QString effectPictureFamily(int code);
void drawChannelIcon(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawNote(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawDeck(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawAbout(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
// A frame of a running tape (the tape deck's movies).
void drawTape(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

// Graphs and their handles (art_draw_graphs.cpp).
void drawGraphEq(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawGraphVeq(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawGraphDyn(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawGraphGeq(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawGraphRev(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawHandle(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);
void drawRevHandle(QPainter& p, const ArtEntry& e, int frame, int cat, const QRect& r);

} // namespace qarn::art::paint
