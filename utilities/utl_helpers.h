#pragma once
// Free helpers of every deliverable: thread test, delays, keyboard modifiers,
// popup cancelling, fonts, pixmap effects, film-strip drawing, directory
// listing, bundle location and help documents.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <Qt>

class QPainter;
class QWidget;

namespace NS_Utilities {

// The organisation under which the editor's settings are stored.
inline constexpr const char kSettingsOrganisation[] = "Pellor";

// Where the deliverables' embedded images live in the Qt resources.
inline constexpr const char kImageResourcePrefix[] = ":/qarn/images/";

// True for the codes that mean the user cancelled (1223, 0x80000007).
bool aborted(long code);
// True on the application's GUI thread. Any thread.
bool mainThreadRunning();
// 16-bit units before the terminating 0; 0 for null.
int wideStrLen(const unsigned short* text);
// Closes an active popup (GUI thread only); true when no popup is active
// afterwards. Off the GUI thread nothing is closed.
bool cancelPopupWidgets();
// points * fontPointScale (of the primary screen) + 0.5, truncated: 8
// gives 10 at 72 dpi, 8 at 96 dpi.
int adjustFontSizeForMac(int points);

// The keyboard modifiers held now, as button-state bits: Shift 0x0100,
// Control 0x0200, Option (Alt) 0x0400; other keys give nothing. Any thread.
enum { kShiftButton = 0x0100, kControlButton = 0x0200, kAltButton = 0x0400 };
int modifierState();
// The same bits for a given modifier set.
int modifierStateOf(Qt::KeyboardModifiers modifiers);

// Returns w unchanged.
QWidget* checkForSystemLimit(QWidget* w, const char* name, bool flag);
// With w: 1 + the widgets below it; without: the application's widgets.
int numberOfWidgets(QWidget* w);
// Sleeps the calling thread.
void milisecondDelay(long ms);

// Grabs w and pales it (saturation -85 %, value +65 % towards white).
void createDisabledImage(QWidget* w, QPixmap* out);
// Opaque grey (56 R + 33 G + 11 B) / 100, at least 50, per 32-bit pixel.
QImage applyGreyTransformation(const QPixmap& pm);
// Draws cell (column cell.x(), row cell.y()) of a strip of grid.width()
// columns and grid.height() rows at *at ((0,0) when null).
void drawPartialPixmap(QPainter& p, const QPoint& cell, const QPixmap& strip, const QSize& grid, const QPoint* at);
// Overlays (or removes) a pale image of w over its children; see the source.
void hideShowWidgets(bool hide, QWidget* w, bool whole);
// The object name of the overlay of hideShowWidgets.
inline constexpr const char kDisabledOverlayName[] = "1976_disabled_widget_name_1965";
// Each repaint of a widget walks, at each level up to its window, the
// children listed after it (the sibling widgets stacked above it, and the
// parent's other objects) to take away what covers it. A widget that none of
// the sibling widgets after it overlaps is stacked last among its siblings,
// which changes nothing that is drawn, so that the walk finds nothing at its
// level.
void stackLastWhereNothingCoversIt(QWidget* w);

// The resources directory of the bundle (platform/osutil/osutil.h): every
// identifier names the editor's one bundle. Empty when it cannot be found.
QString moduleLocation(QString* bundleId);

// The image of that file name: first the embedded images, looked up as
// kImageResourcePrefix + name, then ":/images/" + name, then ":/" + name;
// when none exists, the file "./images/" + name relative to the current
// directory; else a null pixmap.
QPixmap loadPixmap(const QString& name);
// The resource path of the embedded image of that name, looked up as
// loadPixmap does; empty when none is embedded. The first look-up of a name
// gives its bytes (as embeddedBytes) in *bytes too, when asked for.
QString embeddedImagePath(const QString& name, QByteArray* bytes = nullptr);
// The encoded bytes of the embedded file at path (a resource path), found
// with one look-up of the resources: the resource's own bytes (no copy),
// valid while the deliverable that embeds them stays loaded. Null when no
// file is embedded there.
QByteArray embeddedBytes(const QString& path);

// Appends the absolute path of every file of dir (no symbolic links) to out;
// with recursive, of its sub-directories too (sorted by name, ignoring case).
void enumDirectory(QDir& dir, QStringList& out, bool recursive);
// The forms give their fonts in the points of a 96-dpi desktop; a display
// whose points are smaller (a Mac's, 72 to the inch) shows them larger by
// this scale: 1.25 at 72 dpi, 1 (the forms' own sizes) at 96 dpi and above,
// as on X11 and offscreen. Null: the primary screen's.
double fontPointScale(const QWidget* w);
// Scales every own font below and of w by fontPointScale(w) (rounded to
// whole points); at a scale of 1 nothing changes.
void changeFontPointSize(QWidget* w);
// The fonts an editor window opens with: its own font at 8 points, then
// every own font of its tree scaled as changeFontPointSize does.
void setEditorWindowFonts(QWidget* window);

// Help documents (utl_help_document.cpp).
// Opens the document at url (a local file's URL) with its default
// application. False when the URL is not valid or names no file. Otherwise
// true; when it then turns out that no program can open the document, a
// warning box over parent (the application's name as caption) says so and
// gives the document's path.
bool LaunchHelpSystem(const QString& url, QWidget* parent);
// Opens fileName in the bundle's resources directory. When there is no such
// file, a warning with caption asks to re-install; when no program can open
// it, a warning with caption says so and gives its path.
void ShowHelpDocumentation(const QString& caption, QWidget* parent, const QString& fileName, QString* bundleId);

} // namespace NS_Utilities
