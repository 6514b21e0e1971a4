// The image manifest, the images the build draws from it, their embedding,
// and the names the editor's sources use.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QImageReader>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>

#include "resources/art/generator/art_manifest.h"
#include "resources/art/generator/art_font.h"
#include "resources/art/generator/art_drawers.h"
#include "resources/art/generator/art_painter.h"
#include "tests/support/qarn_test_app.h"
#include "utilities/utl_helpers.h"

using qarn::art::ArtEntry;
using qarn::art::ArtManifest;

namespace {

// Loaded on first use and shared by the tests in this file. A manifest that cannot be read is
// reported as a failure of the test that asked first, and the later tests then get an empty one.
const ArtManifest& manifest()
{
    static ArtManifest m = [] {
        ArtManifest out;
        QString error;
        if (!out.load(QStringLiteral(QARN_ART_MANIFEST_PATH), &error))
            ADD_FAILURE() << error.toStdString();
        return out;
    }();
    return m;
}

// The slash is joined to the macro at compile time, so QARN_ART_IMAGE_PATH has to be a string
// literal.
QString imagePath(const QString& name) { return QStringLiteral(QARN_ART_IMAGE_PATH "/") + name; }

// ---------------------------------------------------------------- source scan
// Image names in the string literals of a source text: "qarn_*.png" and any
// other "*.png". A name with a placeholder (%1, %d, %02d, ...) stands for the
// images it can form.
QStringList imageNamesIn(const QString& text, bool wholeText = false)
{
    // Matches a quoted string on one line. A backslash takes the next character with it, so an
    // escaped quote inside the string does not end it.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    // Neither colon nor slash belongs to a name, so ":/qarn/images/a.png" yields just "a.png". The
    // word boundary refuses text such as "a.pngs".
    static const QRegularExpression image(QStringLiteral("([A-Za-z0-9_%+\\-]+\\.png)\\b"));
    QStringList out;
    if (wholeText) {
        // Form files (.ui) name their pictures as element text, not as literals.
        auto jt = image.globalMatch(text);
        while (jt.hasNext())
            out << jt.next().captured(1);
        return out;
    }
    // Two passes: first the literals, then the names inside each, so one literal may give several.
    // Comments are not left out, so a quoted name in a comment counts as well.
    auto it = literal.globalMatch(text);
    while (it.hasNext()) {
        const QString body = it.next().captured(1);
        auto jt = image.globalMatch(body);
        while (jt.hasNext())
            out << jt.next().captured(1);
    }
    return out;
}

// Builds an expression in which each placeholder becomes one or more letters or digits:
// "qarn_fade_btn_%1.png" matches "qarn_fade_btn_7.png" but not "qarn_fade_btn_.png".
QRegularExpression patternOf(const QString& name)
{
    static const QRegularExpression placeholder(QStringLiteral("%(?:[1-9]|0?[0-9]*[dxXiu])"));
    QString rx;
    int last = 0;
    auto it = placeholder.globalMatch(name);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text between placeholders is escaped because names may hold + and always hold a dot,
        // which would otherwise act as operators.
        rx += QRegularExpression::escape(name.mid(last, m.capturedStart() - last)) + QStringLiteral("[0-9A-Za-z]+");
        last = int(m.capturedEnd());
    }
    // Adds what follows the last placeholder; for a name without any, this is the whole name.
    rx += QRegularExpression::escape(name.mid(last));
    // Anchoring makes the expression cover the whole file name, so a match in the middle of a
    // longer name does not count.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx));
}

// True when the manifest holds the image the code names: the name itself, an
// image the pattern can form, or an image that ends with "_" + the name (the
// reverb graph prefixes its knob names with "qarn_revb_").
bool manifestHolds(const ArtManifest& m, const QString& name)
{
    // The exact name is a quick lookup in the index; the walk over all entries is needed just for
    // patterns and shortened names.
    if (m.find(name))
        return true;
    const bool isPattern = name.contains(QLatin1Char('%'));
    const QRegularExpression rx = patternOf(name);
    for (const ArtEntry& e : m.entries()) {
        if (isPattern && rx.match(e.name).hasMatch())
            return true;
        // The underscore makes the shortened name begin at a word of the full one: "Knob.png" is
        // found in "qarn_revb_Knob.png" but not in "qarn_revb_BigKnob.png".
        if (!isPattern && e.name.endsWith(QLatin1Char('_') + name))
            return true;
    }
    return false;
}

// Every source file of the editor, outside the art itself, tests, fuzz
// targets, benchmarks and build trees.
QStringList sourceFiles(const QString& root)
{
    static const QSet<QString> suffixes = {QStringLiteral("cpp"), QStringLiteral("h"),   QStringLiteral("hpp"),
                                           QStringLiteral("cc"),  QStringLiteral("cxx"), QStringLiteral("ui")};
    QStringList out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The folder rules look at the path below root, so a checkout that itself lies in a folder
        // named build is still scanned.
        const QString rel = QDir(root).relativeFilePath(path);
        const QStringList parts = rel.split(QLatin1Char('/'));
        bool skip = rel.startsWith(QLatin1String("resources/art/"));
        // Stops before the last part, which is the file name: "build-debug/x.cpp" is skipped, but
        // "src/build.cpp" is kept. The loop ends at the first folder that rules the file out.
        for (int i = 0; i + 1 < parts.size() && !skip; ++i) {
            const QString& d = parts.at(i);
            skip = d.startsWith(QLatin1Char('.')) || d.startsWith(QLatin1String("build")) ||
                   d == QLatin1String("tests") || d == QLatin1String("fuzz") || d == QLatin1String("bench");
        }
        if (!skip && suffixes.contains(QFileInfo(path).suffix()))
            out << path;
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------- manifest

TEST(ArtManifest, ParsesAndNamesEachImageOnce)
{
    const ArtManifest& m = manifest();
    // A lower bound on the number of entries, so that an empty or cut manifest fails here instead
    // of passing the loop below without a check.
    ASSERT_GT(m.entries().size(), 800);
    QSet<QString> seen;
    const QStringList kinds = qarn::art::knownKinds();
    for (const ArtEntry& e : m.entries()) {
        // Checks the result of the parser's own refusal of duplicates, from the outside.
        EXPECT_FALSE(seen.contains(e.name)) << e.name.toStdString();
        seen.insert(e.name);
        // An unknown kind would not stop the build, since renderEntry falls back to a panel; this
        // is where it shows.
        EXPECT_TRUE(kinds.contains(e.kind)) << e.name.toStdString() << " has unknown kind " << e.kind.toStdString();
    }
    // Images whose sizes the windows state, as the windows state them.
    struct Known {
        const char* name;
        int w, h;
    } known[] = {{"qarn_slch_knob_eq_61.png", 25, 1525},
                 {"qarn_slch_btn_on.png", 24, 33},
                 {"qarn_slch_icon.png", 7120, 49},
                 {"qarn_slch_grph_eq.png", 192, 178},
                 {"qarn_slch_lmt_dyna_level_off.png", 5, 84},
                 {"qarn_st_lmt_comp.png", 43, 70},
                 {"qarn_recl_input_bak_header.png", 274, 1258},
                 {"qarn_mstr_btn_sendon.png", 115, 48},
                 {"qarn_keseq_VEQVo_G1.png", 43, 2184},
                 {"qarn_fade_knb_fadetime.png", 25, 1525},
                 {"qarn_sends_btn_st_sky.png", 133, 33},
                 {"qarn_udk_btn_cancel.png", 80, 48},
                 {"About_QARN.png", 657, 251}};
    for (const Known& k : known) {
        const ArtEntry* e = m.find(QString::fromLatin1(k.name));
        // Stops the test when the entry is missing, because the next line uses the pointer.
        ASSERT_NE(e, nullptr) << k.name;
        // The sizes are those of the whole image, with all frames and categories, not of one cell.
        EXPECT_EQ(e->imageSize(), QSize(k.w, k.h)) << k.name;
    }
}

// The check runs one way: each deliverable in the manifest must be in the set, while a name in the
// set that no entry uses is accepted. Spelling and case must match exactly.
TEST(ArtManifest, DeliverablesAreTheEditorsOwn)
{
    // A misspelt deliverable would leave its images unembedded.
    const QSet<QString> known = {QStringLiteral("Resources"),
                                 QStringLiteral("Plugins"),
                                 QStringLiteral("libqarn3_about_addon"),
                                 QStringLiteral("libqarn3_channelLink_addon"),
                                 QStringLiteral("libqarn3_dcaMute_addon"),
                                 QStringLiteral("libqarn3_dca_addon"),
                                 QStringLiteral("libqarn3_directoutpatch_addon"),
                                 QStringLiteral("libqarn3_editor_MainStereo_addon"),
                                 QStringLiteral("libqarn3_editor_mainLayer_addon"),
                                 QStringLiteral("libqarn3_effect_addon"),
                                 QStringLiteral("libqarn3_genericeditor"),
                                 QStringLiteral("libqarn3_geq_addon"),
                                 QStringLiteral("libqarn3_inputMeter_addon"),
                                 QStringLiteral("libqarn3_inputinsertpatch_addon"),
                                 QStringLiteral("libqarn3_inputpatch_addon"),
                                 QStringLiteral("libqarn3_keseq_addon"),
                                 QStringLiteral("libqarn3_library_addon"),
                                 QStringLiteral("libqarn3_libtemplate_addon"),
                                 QStringLiteral("libqarn3_masterDCA_addon"),
                                 QStringLiteral("libqarn3_master_addon"),
                                 QStringLiteral("libqarn3_matrix_addon"),
                                 QStringLiteral("libqarn3_meter_addon"),
                                 QStringLiteral("libqarn3_mixer_addon"),
                                 QStringLiteral("libqarn3_mixersetup_addon"),
                                 QStringLiteral("libqarn3_mute_addon"),
                                 QStringLiteral("libqarn3_outputMeter_addon"),
                                 QStringLiteral("libqarn3_outputinsertpatch_addon"),
                                 QStringLiteral("libqarn3_outputpatch_addon"),
                                 QStringLiteral("libqarn3_patch_addon"),
                                 QStringLiteral("libqarn3_patchlist_addon"),
                                 QStringLiteral("libqarn3_rack_addon"),
                                 QStringLiteral("libqarn3_rackmodule_addon"),
                                 QStringLiteral("libqarn3_recallsafe_addon"),
                                 QStringLiteral("libqarn3_reelixor_addon"),
                                 QStringLiteral("libqarn3_reverb_addon"),
                                 QStringLiteral("libqarn3_saveload_addon"),
                                 QStringLiteral("libqarn3_scene_addon"),
                                 QStringLiteral("libqarn3_selectedChannel_addon"),
                                 QStringLiteral("libqarn3_sendsOnFader_addon"),
                                 QStringLiteral("libqarn3_sscomp_addon"),
                                 QStringLiteral("libqarn3_sscompsingle_addon"),
                                 QStringLiteral("libqarn3_stereo_addon"),
                                 QStringLiteral("libqarn3_stratageq_addon"),
                                 QStringLiteral("libqarn3_systemsetup_addon"),
                                 QStringLiteral("libqarn3_userdefinedkeyssetup_addon"),
                                 QStringLiteral("libqarn3_vtx_addon"),
                                 QStringLiteral("libqarn3_vtxs_addon"),
                                 QStringLiteral("libqarn3_widgets")};
    for (const QString& d : manifest().deliverables())
        EXPECT_TRUE(known.contains(d)) << d.toStdString();
}

// The parser does not expand ranges in file names, so each number of a numbered family needs a
// manifest line of its own. This test checks the ends and everything between.
TEST(ArtManifest, RangesAreExpanded)
{
    const ArtManifest& m = manifest();
    for (int i = 1; i <= 48; ++i)
        EXPECT_NE(m.find(QStringLiteral("qarn_fade_btn_%1.png").arg(i)), nullptr) << i;
    for (int i = 1; i <= 16; ++i) {
        EXPECT_NE(m.find(QStringLiteral("qarn_slch_txt_ch%1.png").arg(i)), nullptr) << i;
        EXPECT_NE(m.find(QStringLiteral("qarn_link_btn_mix_%1.png").arg(i)), nullptr) << i;
    }
    for (const char* es : {"qarn_input_patch_port_on_es.png", "qarn_inputinsert_patch_port_off_es.png",
                           "qarn_ptch_bak_output_l_upperframe_es.png", "qarn_input_patch_upperframe_32.png",
                           "qarn_revb_ReverbPlateZoomText.png", "qarn_rlx_RQVuMeter2_4.png"})
        EXPECT_NE(m.find(QString::fromLatin1(es)), nullptr) << es;
    // The family must also stop at 48, not just reach it.
    EXPECT_EQ(m.find(QStringLiteral("qarn_fade_btn_49.png")), nullptr);
}

// Each text breaks one rule. The duplicate comes after two good lines, to show that entries
// already read are dropped too, and the entry without a deliverable still has its seven columns,
// so it gets past the column count and is refused for the empty field.
TEST(ArtManifest, RejectsDamagedManifests)
{
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"duplicate",
         "a.png\t1\t1\t1\t1\tpanel\tlibx\nb.png\t1\t1\t1\t1\tpanel\tlibx\na.png\t2\t2\t1\t1\tpanel\tlibx\n"},
        {"missing columns", "a.png\t1\t1\t1\n"},
        {"bad size", "a.png\t0\t1\t1\t1\tpanel\tlibx\n"},
        {"huge", "a.png\t9000\t10\t1\t1\tpanel\tlibx\n"},
        {"bad frames", "a.png\t10\t10\tx\t1\tpanel\tlibx\n"},
        {"no deliverable", "a.png\t10\t10\t1\t1\tpanel\t\n"},
        {"not an image", "a.jpg\t10\t10\t1\t1\tpanel\tlibx\n"},
        {"empty", "# nothing\n\n"},
    };
    for (const Case& c : cases) {
        // A new manifest for each case, so that an empty entry list can only be the result of this
        // parse.
        ArtManifest m;
        QString error;
        EXPECT_FALSE(m.parse(QString::fromLatin1(c.text), &error)) << c.what;
        // The message must be filled in as well, since it is what tells the user which line to
        // mend.
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_TRUE(m.entries().isEmpty()) << c.what;
    }
    ArtManifest ok;
    QString error;
    // A line with all nine columns, including the optional label and flags.
    ASSERT_TRUE(ok.parse(QStringLiteral("x.png\t4\t3\t5\t2\tbutton\tliba,libb\tON|OFF\taccent=red;lit\n"), &error))
        << error.toStdString();
    const ArtEntry& e = ok.entries().first();
    // Two categories 4 wide give 8, and five frames 3 high give 15.
    EXPECT_EQ(e.imageSize(), QSize(8, 15));
    EXPECT_EQ(e.deliverables, (QStringList {QStringLiteral("liba"), QStringLiteral("libb")}));
    // The label has two texts for five frames; index 1 takes the second, and frames from 2 on
    // would get an empty label.
    EXPECT_EQ(e.labelAt(1), QStringLiteral("OFF"));
    EXPECT_EQ(e.flag(QStringLiteral("accent")), QStringLiteral("red"));
    // A flag without a value must be asked for with hasFlag, since its value is an empty string.
    EXPECT_TRUE(e.hasFlag(QStringLiteral("lit")));
}

// ---------------------------------------------------------------- generated images

// The image as generated; a movie's frames stacked as a film strip.
QImage generated(const ArtEntry& e)
{
    // A file that is missing or cannot be read gives a null image, which callers have to check
    // for.
    if (!e.name.endsWith(QLatin1String(".mng")))
        return QImage(imagePath(e.name));
    QImageReader reader(imagePath(e.name));
    QList<QImage> frames;
    // Reads until the reader returns a null image, which happens at the end and also on a damaged
    // frame. A movie cut short thus gives a strip that is too low, and the size comparison in the
    // tests notices it.
    for (QImage f = reader.read(); !f.isNull(); f = reader.read())
        frames << f.convertToFormat(QImage::Format_ARGB32);
    if (frames.isEmpty())
        return QImage();
    // The first frame sets the size for the whole strip, with one row of that height for each
    // frame read.
    QImage strip(frames[0].width(), frames[0].height() * int(frames.size()), QImage::Format_ARGB32);
    QPainter p(&strip);
    for (int i = 0; i < frames.size(); ++i)
        p.drawImage(0, i * frames[0].height(), frames[i]);
    return strip;
}

TEST(ArtImages, EveryEntryIsGeneratedAtItsExactSize)
{
    qarnTestApp();
    for (const ArtEntry& e : manifest().entries()) {
        const QImage img = generated(e);
        // A missing image ends the test at once, while wrong sizes are collected so that one run
        // lists them all.
        ASSERT_FALSE(img.isNull()) << e.name.toStdString() << " was not generated";
        EXPECT_EQ(img.size(), e.imageSize()) << e.name.toStdString();
    }
}

// Two cells differ visibly when at least kVisiblePixels pixels differ by more
// than kVisibleStep in some channel: a test (or a user) can tell them apart.
constexpr int kVisiblePixels = 3;
constexpr int kVisibleStep = 40;

// Compares two cells pixel by pixel. Both must lie inside the image and have the same size, since
// just the size of a is used, and the image must have 32 bits a pixel, because its lines are read
// as QRgb.
bool differVisibly(const QImage& img, const QRect& a, const QRect& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(img.constScanLine(a.y() + y)) + a.x();
        const QRgb* pb = reinterpret_cast<const QRgb*>(img.constScanLine(b.y() + y)) + b.x();
        for (int x = 0; x < a.width(); ++x) {
            // The largest difference of the four channels counts. Alpha is one of them, so a
            // transparent pixel and an opaque black one differ even where their colours are equal.
            const int d = std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                    std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
            // The step must be exceeded: a difference of 40 does not count, 41 does. The pixels
            // need not touch, and the third one found ends the search.
            if (d > kVisibleStep && ++n >= kVisiblePixels)
                return true;
        }
    }
    return false;
}

TEST(ArtImages, FramesAndCategoriesDifferVisibly)
{
    qarnTestApp();
    for (const ArtEntry& e : manifest().entries()) {
        const int cells = e.frames * e.categories;
        // A picture with a single cell has nothing to be compared with.
        if (cells == 1)
            continue;
        const QImage img = generated(e).convertToFormat(QImage::Format_ARGB32);
        // Must hold before any cell is compared, as differVisibly reads the lines directly and a
        // smaller image would be read past its end.
        ASSERT_EQ(img.size(), e.imageSize()) << e.name.toStdString();
        // Numbers the cells down the frames first and then across the categories: with 4 frames
        // and 2 categories, cell 5 is frame 1 of category 1.
        auto rect = [&](int i) {
            return QRect((i / e.frames) * e.width, (i % e.frames) * e.height, e.width, e.height);
        };
        // Compares every pair, not just neighbours, so two equal frames far apart are found as
        // well. A strip of 61 frames takes 1830 comparisons.
        for (int i = 0; i < cells; ++i)
            for (int j = i + 1; j < cells; ++j)
                EXPECT_TRUE(differVisibly(img, rect(i), rect(j)))
                    << e.name.toStdString() << ": frames " << i % e.frames << " and " << j % e.frames << " of sets "
                    << i / e.frames << " and " << j / e.frames << " look alike";
    }
}

TEST(ArtImages, DrawingIsRepeatable)
{
    qarnTestApp();
    // The build regenerates only when the manifest or the generator change,
    // and compiled resources are cached: the same entry must give the same pixels.
    for (const char* name :
         {"qarn_slch_knob_eq_61.png", "qarn_slch_bak_main.png", "qarn_mstr_icon.png", "qarn_sscs_sscmp_VU_on.png"}) {
        const ArtEntry* e = manifest().find(QString::fromLatin1(name));
        ASSERT_NE(e, nullptr) << name;
        // Two drawings in the same process must agree, which catches a drawer that keeps state
        // between calls or uses random values.
        EXPECT_EQ(qarn::art::renderEntry(*e), qarn::art::renderEntry(*e)) << name;
        // The file on disk must match a new drawing too. Both are brought to one format first,
        // because renderEntry's premultiplied pixels are not the form in which a PNG is loaded.
        EXPECT_EQ(qarn::art::renderEntry(*e).convertToFormat(QImage::Format_ARGB32),
                  QImage(imagePath(e->name)).convertToFormat(QImage::Format_ARGB32))
            << name;
    }
}

// The contact sheet of all images comes as pages that image viewers and Qt
// open (the whole sheet in one image passed their pixel limits), and every
// image's name is written in full.
TEST(ArtImages, ContactSheetPagesOpenAnywhereAndNameEachImageInFull)
{
    qarnTestApp();
    // The pointers lead into the shared manifest, which lives until the program ends, so they
    // outlast the sheets.
    QVector<const ArtEntry*> all;
    const ArtEntry* longest = nullptr;
    for (const ArtEntry& e : manifest().entries()) {
        all.push_back(&e);
        // A long name under a small picture: its label is wider than the picture.
        const bool small = e.frames == 1 && e.categories == 1 && e.width < 100;
        // Strictly longer, so the first of several names of equal length is kept.
        if (small && (!longest || e.name.size() > longest->name.size()))
            longest = &e;
    }
    const QVector<QImage> pages = qarn::art::renderContactSheets(all, QStringLiteral("ALL"));
    // With one page the limit on the height would hardly be put to the test.
    ASSERT_GT(pages.size(), 1);
    for (const QImage& page : pages) {
        EXPECT_EQ(page.width(), qarn::art::kContactSheetWidth);
        EXPECT_LE(page.height(), qarn::art::kContactSheetMaxHeight);
    }

    // The label of a long name reaches as far as the whole name does.
    ASSERT_NE(longest, nullptr);
    // A slot is at least 150 pixels wide. At 6 pixels a character less the last gap, 26 characters
    // need 155, so only a name longer than 25 shows that the slot grows with its name.
    ASSERT_GT(longest->name.size(), 25);
    // Alone on its sheet, the entry is placed at the left margin, which makes the position of its
    // name predictable.
    const QVector<QImage> one = qarn::art::renderContactSheets({longest}, QStringLiteral("ONE"));
    ASSERT_EQ(one.size(), 1);
    const QImage page = one[0].convertToFormat(QImage::Format_ARGB32);
    // Has to be the colour renderContactSheets writes names in; if that changes, this must follow,
    // or no pixel is found and right stays -1.
    const QRgb label = QColor(140, 140, 150).rgb();
    int right = -1;
    // Pictures start 40 pixels from the top. Starting below the picture keeps the heading and any
    // grey of the picture itself out of the search.
    for (int y = 40 + longest->height; y < page.height(); ++y) // below the picture
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) == label)
                right = std::max(right, x);
    // The name starts at x 10. A name of 30 characters is 179 wide, so the last coloured pixel
    // must be at 181 or further right; the 8 pixels of slack allow for empty columns in the last
    // letter.
    EXPECT_GE(right, 10 + qarn::art::PixelFont::textWidth(longest->name) - 8) << qPrintable(longest->name);
}

TEST(ArtImages, ButtonStatesReadAsOnOffPressedDisabled)
{
    qarnTestApp();
    // Frame 0 on (lit: brighter), 1 off, 2 pressed, 3 disabled (darkest).
    const ArtEntry* e = manifest().find(QStringLiteral("qarn_scen_btn_store.png"));
    ASSERT_NE(e, nullptr);
    // The frames are addressed by number below, so a strip with fewer would be read outside the
    // image.
    ASSERT_EQ(e->frames, 4);
    const QImage img = QImage(imagePath(e->name)).convertToFormat(QImage::Format_ARGB32);
    // Adds up the grey values of one frame. The frames are equal in size, so the sums can be
    // compared without dividing by the number of pixels.
    auto brightness = [&](int f) {
        qint64 sum = 0;
        for (int y = f * e->height; y < (f + 1) * e->height; ++y)
            for (int x = 0; x < e->width; ++x)
                sum += qGray(img.pixel(x, y));
        return sum;
    };
    // Together the three checks ask for on brighter than off and off brighter than disabled.
    // Pressed only has to be brighter than disabled; its place against on and off is left open.
    EXPECT_GT(brightness(0), brightness(1));
    EXPECT_GT(brightness(2), brightness(3));
    EXPECT_GT(brightness(1), brightness(3));
}

// The effect editor shows frame "type code" of the effect pictures: each
// type draws the family its name says.
TEST(ArtImages, EffectPicturesDrawTheFamilyOfTheirType)
{
    // A sample of codes, many of them at the edge of a family: 6 is still a reverb and 7 already a
    // delay, 39 is combined and 40 a filter again. The families do not follow one another in a
    // single run, as reverb returns at 42, 44 and 58.
    const struct {
        int code;
        const char* family;
    } types[] = {{0, "REVERB"},      {6, "REVERB"},    {7, "DELAY"},   {11, "DELAY"},      {12, "MODULATION"},
                 {17, "MODULATION"}, {18, "PITCH"},    {22, "FILTER"}, {23, "DISTORTION"}, {28, "COMBINED"},
                 {39, "COMBINED"},   {40, "FILTER"},   {42, "REVERB"}, {44, "REVERB"},     {46, "MODULATION"},
                 {49, "DYNAMICS"},   {55, "DYNAMICS"}, {58, "REVERB"}, {61, "DYNAMICS"},   {66, "MODULATION"},
                 {67, "MODULATION"}};
    // Asks for the family by name rather than comparing pixels, so a change of the drawing style
    // does not break this test.
    for (const auto& t : types)
        EXPECT_EQ(qarn::art::paint::effectPictureFamily(t.code), QLatin1String(t.family)) << "type " << t.code;
}

TEST(ArtImages, SendBackgroundsShowTheGrooveOfEverySend)
{
    qarnTestApp();
    // The overview strip lays its send bars (36 x 4) out from y 14: a 4-pixel
    // head before each layer of four, one bar every 9 pixels, at x 15. A send
    // at its lowest level draws no bar; the background's groove shows it.
    for (const auto& [name, sends] :
         {std::pair {"qarn_over_bak_1ch_send_mix.png", 16}, std::pair {"qarn_over_bak_1ch_send_matrix.png", 8}}) {
        SCOPED_TRACE(name);
        const QImage img = QImage(imagePath(QLatin1String(name))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(img.isNull());
        // The reference colour is taken from the middle of the first groove: x 15 plus half of 36,
        // and y 14 plus the head of 4, one row down.
        const QRgb inside = img.pixel(15 + 18, 14 + 4 + 1);
        int y = 14;
        // Runs over 16 places for both pictures. In the one with 8 sends, places 9 to 16 must not
        // show the groove colour, so grooves too many fail as well as grooves too few.
        for (int k = 0; k < 16; ++k) {
            // The head is added before each layer, so the grooves of the first layer start at y
            // 18, 27, 36 and 45, and the second layer starts at 54 + 4 = 58.
            if (k % 4 == 0)
                y += 4;
            // The first, a middle and the last column of the bar, x 15, 33 and 50, so a groove
            // that is too short at either end is noticed.
            for (int x : {15, 15 + 18, 15 + 35})
                EXPECT_EQ(img.pixel(x, y + 1) == inside, k < sends) << "send " << k + 1 << " x " << x;
            // A bar covers rows y to y + 3 and the next starts at y + 9 within a layer, so y + 6
            // is the middle of the gap.
            EXPECT_NE(img.pixel(15 + 18, y + 6), inside) << "between the grooves of send " << k + 1;
            y += 9;
        }
        // The comparisons above only ask for equal and different colours; this one makes sure that
        // the groove is the dark part.
        EXPECT_LT(qGray(inside), 40) << "a dark groove";
    }
}

// ---------------------------------------------------------------- embedding

TEST(ArtEmbedding, DeliverableFindsItsImagesByFileName)
{
    qarnTestApp();
    const QString prefix = QString::fromLatin1(NS_Utilities::kImageResourcePrefix);
    for (const ArtEntry* e : manifest().entriesOf(QStringLiteral("libqarn3_selectedChannel_addon"))) {
        const QImage img(prefix + e->name);
        // An image that is not embedded loads as a null image of size 0 x 0, so this also fails
        // for a missing one.
        EXPECT_EQ(img.size(), e->imageSize()) << e->name.toStdString();
    }
    // The lookup every window uses.
    EXPECT_EQ(NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_knob_eq_61.png")).size(), QSize(25, 1525));
    // Only the deliverable's own images are embedded in it.
    EXPECT_FALSE(QFile::exists(prefix + QStringLiteral("qarn_31b_bak.png")));
    // The same lookup must come back empty for a picture of another deliverable.
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("qarn_31b_bak.png")).isNull());
}

TEST(ArtEmbedding, HostIconsAreFilesOfTheBundle)
{
    qarnTestApp();
    // The variable lets the test run against a bundle in another place; without it, the folder set
    // at build time is used.
    QString bundle = qEnvironmentVariable("QARN_BUNDLE_DIR");
    if (bundle.isEmpty())
        bundle = QStringLiteral(QARN_ART_BUNDLE_DIR);
    const QString resources = bundle + QStringLiteral("/Resources/");
    // Read as plain files from the folder, not through the resource prefix the add-ons use.
    for (const ArtEntry* e : manifest().entriesOf(QStringLiteral("Resources")))
        EXPECT_EQ(QImage(resources + e->name).size(), e->imageSize()) << e->name.toStdString();
}

TEST(ArtEmbedding, MoviesAreFilesBesideTheAddOnsThatTheToolkitPlays)
{
    qarnTestApp();
    QString bundle = qEnvironmentVariable("QARN_BUNDLE_DIR");
    if (bundle.isEmpty())
        bundle = QStringLiteral(QARN_ART_BUNDLE_DIR);
    const auto movies = manifest().entriesOf(QStringLiteral("Plugins"));
    // Without at least one movie, the loop below would pass with nothing played.
    ASSERT_FALSE(movies.isEmpty());
    for (const ArtEntry* e : movies) {
        const QString file = bundle + QStringLiteral("/Resources/Plugins/") + e->name;
        QMovie movie(file);
        ASSERT_TRUE(movie.isValid()) << e->name.toStdString();
        // A QMovie has no current image until it has moved to its first frame, so this must come
        // before the size is checked.
        ASSERT_TRUE(movie.jumpToNextFrame()) << e->name.toStdString();
        // The movie shows one frame at a time, so the size is that of a cell and not imageSize(),
        // which covers the whole strip.
        EXPECT_EQ(movie.currentImage().size(), QSize(e->width, e->height)) << e->name.toStdString();
        // A reader of its own counts the frames from the start, apart from the position the movie
        // has reached.
        QImageReader reader(file);
        int frames = 0;
        while (!reader.read().isNull())
            ++frames;
        EXPECT_EQ(frames, e->frames) << e->name.toStdString();
    }
}

// ---------------------------------------------------------------- names in the code

TEST(ArtSourceNames, ScannerFindsNamesPatternsAndTypos)
{
    // Holds a plain name, two kinds of placeholder, one of them in a comment, a name behind a
    // resource path, a shortened name, a misspelt one and a string without an extension. All but
    // the last must be found, in the order of the text.
    const QString code =
        QStringLiteral("setCombinedImage(\"qarn_slch_knob_eq_61.png\");\n"
                       "QString n = QString(\"qarn_slch_txt_ch%1.png\").arg(i); // comment \"qarn_fade_btn_%d.png\"\n"
                       "auto p = loadPixmap(\":/qarn/images/qarn_slch_btn_+48.png\");\n"
                       "knob(\"ReverbTimeKnobWithAlpha.png\");\n"
                       "typo(\"qarn_slch_knbo_eq_61.png\");\n"
                       "not_an_image(\"qarn_slch_knob_eq_61\");\n");
    const QStringList names = imageNamesIn(code);
    EXPECT_EQ(names, (QStringList {QStringLiteral("qarn_slch_knob_eq_61.png"), QStringLiteral("qarn_slch_txt_ch%1.png"),
                                   QStringLiteral("qarn_fade_btn_%d.png"), QStringLiteral("qarn_slch_btn_+48.png"),
                                   QStringLiteral("ReverbTimeKnobWithAlpha.png"),
                                   QStringLiteral("qarn_slch_knbo_eq_61.png")}));
    // The scanner reports the misspelt name like any other; it is the lookup in the manifest that
    // singles it out. The patterns and the shortened name must be resolved there.
    QStringList missing;
    for (const QString& n : names)
        if (!manifestHolds(manifest(), n))
            missing << n;
    EXPECT_EQ(missing, QStringList {QStringLiteral("qarn_slch_knbo_eq_61.png")});
    // A placeholder alone does not make a name acceptable: some entry must fit the pattern.
    EXPECT_FALSE(manifestHolds(manifest(), QStringLiteral("qarn_nothing_%1.png")));
    // The form's text has no quotes, so the name is found only because the whole text is searched.
    EXPECT_EQ(imageNamesIn(QStringLiteral("<pixmap>qarn_slch_bak_main.png</pixmap>"), true),
              QStringList {QStringLiteral("qarn_slch_bak_main.png")});
}

TEST(ArtSourceNames, EveryImageTheEditorNamesIsInTheManifest)
{
    const QString root = QStringLiteral(QARN_SOURCE_ROOT);
    QStringList missing;
    for (const QString& path : sourceFiles(root)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Form files need the search over the whole text; in C++ sources, just the literals are
        // searched.
        const bool form = QFileInfo(path).suffix() == QLatin1String("ui");
        for (const QString& name : imageNamesIn(QString::fromUtf8(f.readAll()), form))
            if (!manifestHolds(manifest(), name))
                missing << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + name;
    }
    // All missing names are gathered first and reported together, each with its file, so one run
    // shows everything that has to be added or corrected.
    EXPECT_TRUE(missing.isEmpty()) << "images named in the code but missing from resources/art/manifest.tsv:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}
