/*
 * Builds the console's value tables in memory and hands out pointers to them, so that a raw value
 * can serve as an index into a list of texts or real numbers. Small helpers format numbers and
 * name sequences, and buildTexts and buildReals join the results into hashes keyed by table id.
 * Those hashes are built on first use and then kept. A text's position in its list is the value it
 * describes, so dashes and blank entries hold places and must not be dropped. Meter thresholds are
 * constant arrays that meterTable finds by id.
 */
#include "console/memapi/mem_value_tables.h"

#include "console/memapi/mem_code_bridge.h"
#include "platform/sdk/console_facts.h"

#include <QHash>
#include <cmath>

namespace {

QString num(const char* fmt, double v) { return QString::asprintf(fmt, v); }

// Both ends are included, and a from above to gives an empty list. The format must take exactly
// one int; with "ES%2d" the number 3 becomes "ES 3", padded to two places.
QStringList seqFmt(const char* fmt, int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::asprintf(fmt, i);
    return l;
}

// Breakpoints of the fader level scale: (level, dB).
struct Knot {
    int level;
    double db;
};
// Levels must rise strictly, because faderDbOf takes the first knot at or above the level and
// divides by its distance from the knot before.
constexpr Knot kFaderKnots[] = {{1, -138.0}, {123, -80.0}, {423, -40.0}, {623, -20.0}, {823, 0.0}, {1023, 10.0}};

// Interpolates in a straight line between the two knots around the level. Level 223 lies 100 steps
// into the 300 between 123 and 423, so it gives -80 + 40 * 100 / 300 = -66.67 dB.
double faderDbOf(int level)
{
    // A finite number below the first knot keeps infinity out of the real table; faderText tests
    // the level itself and writes "-Inf".
    if (level <= 0)
        return -141.0;
    if (level >= 1023)
        return 10.0;
    // Starts at 1 because a segment needs the knot before it. With levels 0 and 1023 already
    // handled, one of the segments matches.
    for (size_t k = 1; k < sizeof(kFaderKnots) / sizeof(kFaderKnots[0]); ++k) {
        const Knot& a = kFaderKnots[k - 1];
        const Knot& b = kFaderKnots[k];
        if (level <= b.level)
            return a.db + (b.db - a.db) * double(level - a.level) / double(b.level - a.level);
    }
    return 10.0;
}

// dB text of a fader level: two decimals from 0 dB up, one below.
QString faderText(int level, double offset, bool unit)
{
    // Tested before the offset is added, so level 0 reads as minus infinity whatever the offset.
    if (level <= 0)
        return unit ? QStringLiteral("-InfdB") : QStringLiteral("-Inf");
    const double db = faderDbOf(level) + offset;
    // The level, not the shifted dB value, sets the number of decimals, so tables with different
    // offsets change format at the same index.
    QString t = level >= ConsoleFacts::kFaderNominal ? num("%.2f", db) : num("%.1f", db);
    // A tiny negative value can round to a signed zero; dropping the first character leaves "0.0"
    // or "0.00".
    if (t == QLatin1String("-0.0") || t == QLatin1String("-0.00"))
        t.remove(0, 1);
    return unit ? t + QStringLiteral("dB") : t;
}

// Keeps about three digits: 5.25 gives "5.25ms", 52.5 gives "52.5ms", 525 gives "525ms" and 2130
// gives "2.13 s". Only the seconds form has a space before the unit.
QString timeText(double ms)
{
    if (ms < 10.0)
        return num("%.2fms", ms);
    if (ms < 100.0)
        return num("%.1fms", ms);
    if (ms < 1000.0)
        return num("%.0fms", ms);
    return num("%.2f s", ms / 1000.0);
}

// Coarser than timeText: whole milliseconds below one second, and a single decimal from ten
// seconds up, so 46100 gives "46.1 s".
QString longTimeText(double ms)
{
    if (ms < 1000.0)
        return num("%.0fms", ms);
    if (ms < 10000.0)
        return num("%.2f s", ms / 1000.0);
    return num("%.1f s", ms / 1000.0);
}

// Indexed by the variant of tables 4 and 5. The order must match the rate index that textVariant
// reads and MAPI_sampleRate decodes.
constexpr double kRates[4] = {44100.0, 48000.0, 88200.0, 96000.0};

// Geometric series from a to b over n entries.
double geo(double a, double b, int i, int n) { return a * std::pow(b / a, double(i) / double(n - 1)); }

// The end times hold for 48 kHz and shrink as the rate grows. Variant 3, 96 kHz, has a scale of
// 0.5, so the first entry of table 5 goes from "6ms" to "3ms". The variant must be 0 to 3, since
// it indexes kRates unchecked, and n at least 2, since geo divides by n - 1.
QStringList timeTable(double firstMs, double lastMs, int n, int variant, bool longForm)
{
    QStringList l;
    const double scale = 48000.0 / kRates[variant];
    for (int i = 0; i < n; ++i) {
        const double ms = geo(firstMs, lastMs, i, n) * scale;
        l << (longForm ? longTimeText(ms) : timeText(ms));
    }
    return l;
}

// Gives 16 names: RACK1A, RACK1B up to RACK4B, then RACK5L(A), RACK5R(B) up to RACK8R(B). The
// short form changes only the prefix, so positions are the same in both.
QStringList racks(bool shortForm)
{
    QStringList l;
    const QString r = shortForm ? QStringLiteral("R") : QStringLiteral("RACK");
    for (int n = 1; n <= 4; ++n)
        l << r + QString::number(n) + "A" << r + QString::number(n) + "B";
    for (int n = 5; n <= 8; ++n)
        l << r + QString::number(n) + "L(A)" << r + QString::number(n) + "R(B)";
    return l;
}

// The format takes the slot, then the channel. The channel runs fastest, so slot s, channel c sits
// at index (s - 1) * 16 + c - 1, and slot 2, channel 1 is at 16.
QStringList slotPoints(const char* fmt)
{
    QStringList l;
    for (int s = 1; s <= 3; ++s)
        for (int c = 1; c <= 16; ++c)
            l << QString::asprintf(fmt, s, c);
    return l;
}

// Input patch points (121): NONE, 48 inputs, 8 more, 48 slot inputs, 16 rack outputs.
QStringList inputPatch(int model, bool shortRack)
{
    QStringList l {QStringLiteral("NONE")};
    // Both branches add 56 names, so the slot inputs start at index 57 and the racks at 105 for
    // every model.
    if (model == 2) {
        l << seqFmt("ES%2d", 1, 48) << seqFmt("OMNI%2d", 1, 8);
    } else {
        l << seqFmt("IN%2d", 1, 48)
          << QStringList {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R", "STIN4L", "STIN4R"};
    }
    l << slotPoints("SLOT%d-%d") << racks(shortRack);
    return l;
}

// 32 output places (OMNI 1-16 and 16 unused, or ES 1-24 and OMNI 1-8).
QStringList outputPlaces(int model)
{
    QStringList l;
    if (model == 2) {
        l << seqFmt("ES%2d", 1, 24) << seqFmt("OMNI%2d", 1, 8);
    } else {
        // The dashes fill the list up to 32 places, so whatever a caller appends starts at the
        // same index for every model.
        l << seqFmt("OMNI%2d", 1, 16);
        for (int i = 0; i < 16; ++i)
            l << QStringLiteral("------");
    }
    return l;
}

// Model 0 shows dashes from channel 33 on. The list still has 48 entries, so names appended after
// it do not shift between models.
QStringList channels(int model, const char* fmt)
{
    QStringList l;
    for (int i = 1; i <= 48; ++i)
        l << (model == 0 && i > 32 ? QStringLiteral("----") : QString::asprintf(fmt, i));
    return l;
}

// Yields 24 entries, 16 mixes and then 8 matrices; the index counts in the lists below rely on
// this.
QStringList busNames(const char* mix, const char* matrix) { return seqFmt(mix, 1, 16) + seqFmt(matrix, 1, 8); }

// Only the DIR CH and INS CH names depend on the model. DIR CH1 is at index 31 and INS CH1 at 79
// in each variant.
QStringList outputSources(int model)
{
    QStringList l {QStringLiteral("NONE")};
    l << busNames("MIX%d", "MATRIX%d")
      << QStringList {"ST L", "ST R", "MONO(C)", "MONITOR L", "MONITOR R", "MONITOR C"};
    l << channels(model, "DIR CH%d") << channels(model, "INS CH%d") << busNames("INS MIX%d", "INS MTRX%d")
      << QStringList {"INS ST L", "INS ST R", "INS MONO"} << busNames("CAS MIX%d", "CAS MTRX%d")
      << QStringList {"CAS ST L", "CAS ST R", "CAS MONO", "CAS CUE L", "CAS CUE R"};
    return l; // 183
}

// Close to outputSources but not interchangeable with it: the six entries from CUE L to OSC move
// DIR CH1 to index 37, and no channel is dashed out.
QStringList outputPoints()
{
    QStringList l {QStringLiteral("NONE")};
    l << busNames("MIX%d", "MATRIX%d")
      << QStringList {"ST L",  "ST R",  "MONO(C)", "MONITOR L", "MONITOR R", "MONITOR C",
                      "CUE L", "CUE R", "SOLO L",  "SOLO R",    "SOLO C",    "OSC"};
    l << seqFmt("DIR CH%d", 1, 48) << seqFmt("INS CH%d", 1, 48) << busNames("INS MIX%d", "INS MTRX%d")
      << QStringList {"INS ST L", "INS ST R", "INS MONO"} << busNames("CAS MIX%d", "CAS MTRX%d")
      << QStringList {"CAS ST L", "CAS ST R", "CAS MONO", "CAS CUE L", "CAS CUE R",
                      "2TR OUT1", "2TR OUT2", "2TR OUT3", "TALKBACK"};
    return l; // 193
}

// The channels take indexes 1 to 48, the mixes start at 49, the matrices at 65, ST L is at 73,
// STIN1L at 76 and RET1 at 84.
QStringList insertPoints()
{
    QStringList l {QStringLiteral("NONE")};
    l << seqFmt("INS CH%d", 1, 48) << busNames("INS MIX%d", "INS MTRX%d")
      << QStringList {"INS ST L", "INS ST R", "INS MONO"}
      << QStringList {"INS STIN1L", "INS STIN1R", "INS STIN2L", "INS STIN2R",
                      "INS STIN3L", "INS STIN3R", "INS STIN4L", "INS STIN4R"}
      << seqFmt("INS RET%d", 1, 7) << QStringList {"INS CUE L", "INS CUE R", "INS MON L", "INS MON R", "INS MON C"};
    return l; // 96
}

// Variant 0 pairs each channel with the one 24 above it: CH1, CH25, CH2, CH26 and so on up to
// CH24, CH48. Other variants count straight up. Only indexes 1 to 48 differ.
QStringList channelAndInsertPoints(int variant)
{
    QStringList l {QStringLiteral("NONE")};
    if (variant == 0) {
        for (int i = 1; i <= 24; ++i)
            l << QStringLiteral("CH%1").arg(i) << QStringLiteral("CH%1").arg(i + 24);
    } else {
        l << seqFmt("CH%d", 1, 48);
    }
    l << QStringList {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R", "STIN4L", "STIN4R"}
      << busNames("MIX%d", "MATRIX%d") << QStringList {"ST L", "ST R", "MONO"} << seqFmt("INS CH%d", 1, 48)
      << busNames("INS MIX%d", "INS MTRX%d") << QStringList {"INS CUE", "INS MON L", "INS MON R", "INS MON C"};
    return l; // 160
}

// There is no NONE entry, so index 0 is channel 1. STIN1L follows at 48, MIX 1 at 56, MATRIX1 at
// 72 and ST L at 80.
QStringList channelNames(int model)
{
    QStringList l;
    for (int i = 1; i <= 48; ++i)
        l << (model == 0 && i > 32 ? QStringLiteral("----") : QString::asprintf("CH%2d", i));
    l << QStringList {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R", "STIN4L", "STIN4R"}
      << seqFmt("MIX%2d", 1, 16) << seqFmt("MATRIX%d", 1, 8) << QStringList {"ST L", "ST R", "MONO(C)"};
    return l; // 83
}

// The position of a name is its value in table 1010, so reordering changes what a stored number
// shows. With fewer than 40 names the array would end in null pointers.
const char* const kIconNames[40] = {"Kick",
                                    "Snare",
                                    "Hi-Hat",
                                    "Tom",
                                    "Cymbal",
                                    "Percussion",
                                    "Bass",
                                    "Electric Bass",
                                    "Acoustic Guitar",
                                    "Electric Guitar",
                                    "Piano",
                                    "Organ",
                                    "Keyboard",
                                    "Synth",
                                    "Strings",
                                    "Brass",
                                    "Sax",
                                    "Woodwind",
                                    "Vocal",
                                    "Female Vocal",
                                    "Male Vocal",
                                    "Choir",
                                    "Speech",
                                    "Microphone",
                                    "Wireless",
                                    "Playback",
                                    "Audience",
                                    "Ambience",
                                    "Effect",
                                    "Click",
                                    "Talkback",
                                    "Monitor",
                                    "Wedge",
                                    "In-Ear",
                                    "Speaker",
                                    "Subwoofer",
                                    "Recorder",
                                    "Video",
                                    "Misc",
                                    "Blank"};

// Holds one list per variant. A table that does not vary has a single list, which texts returns
// whatever variant is asked for.
struct TextTable {
    QVector<QStringList> variants;
};

QHash<int, TextTable> buildTexts()
{
    QHash<int, TextTable> t;
    // Stores a table with a single variant. Using an id twice would replace the earlier table
    // without notice.
    auto one = [&t](int id, const QStringList& l) { t[id].variants = {l}; };
    one(1, {"STEREO", "3-1ch", "5.1ch", "6.1ch"});
    {
        QStringList l;
        // Value 0 is L63, value 63 is Center and value 126 is R63.
        for (int i = 63; i >= 1; --i)
            l << QStringLiteral("L%1").arg(i);
        l << QStringLiteral("Center");
        for (int i = 1; i <= 63; ++i)
            l << QStringLiteral("R%1").arg(i);
        one(2, l);
    }
    {
        // Three tables over the same levels: 13 reads 10 dB lower than 3, and 103 leaves out the
        // unit. Level 523 gives "-30.0dB", "-40.0dB" and "-30.0".
        QStringList l3, l13, l103;
        for (int v = 0; v < 1024; ++v) {
            l3 << faderText(v, 0.0, true);
            l13 << faderText(v, -10.0, true);
            l103 << faderText(v, 0.0, false);
        }
        one(3, l3);
        one(13, l13);
        one(103, l103);
    }
    // The loop runs in rate order because the position in variants is the rate index.
    for (int v = 0; v < 4; ++v) {
        t[4].variants << timeTable(0.02, 2130.0, 216, v, false);
        t[5].variants << timeTable(6.0, 46100.0, 160, v, true);
    }
    one(6, {"1:1", "1.1:1", "1.3:1", "1.5:1", "1.7:1", "2:1", "2.5:1", "3:1", "3.5:1", "4:1", "5:1", "6:1", "8:1",
            "10:1", "20:1", "Inf:1"});
    {
        QStringList l;
        // Steps of a tenth of a dB: value 0 is -18.0dB and value 180 is 0.0dB.
        for (int i = -180; i <= 0; ++i)
            l << num("%.1fdB", i / 10.0);
        l.last() = QStringLiteral("0.0dB");
        one(7, l);
    }
    one(8, {"HARD", "1", "2", "3", "4", "5"});
    {
        // buildReals holds the same 41 numbers for table 9. Change both lists together, or a text
        // and its real value no longer agree.
        static const double kQ[41] = {10,  9,    8,    7,    6.3,  5.6,  5.0, 4.5,  4.0,  3.5,  3.2,  2.8,  2.5, 2.2,
                                      2.0, 1.8,  1.6,  1.4,  1.2,  1.1,  1.0, 0.9,  0.8,  0.7,  0.63, 0.56, 0.5, 0.45,
                                      0.4, 0.35, 0.32, 0.28, 0.25, 0.22, 0.2, 0.18, 0.16, 0.14, 0.12, 0.11, 0.10};
        QStringList l;
        for (double q : kQ)
            l << (q >= 1.0 ? num("%.1f", q) : num("%.2f", q));
        // Values 41 to 47 have blank texts. The last entry is blank too, and MAPI_valueToText uses
        // it for values outside the table.
        while (l.size() < 48)
            l << QString();
        one(9, l);
    }
    {
        QStringList l;
        for (int i = 0; i < 128; ++i) {
            // Neighbouring entries differ by a constant ratio. buildReals repeats this call for
            // table 10, so the limits and the count must match there.
            const double f = geo(16.0, 23600.0, i, 128);
            l << (f < 1000.0 ? (f < 100.0 ? num("%.1fHz", f) : num("%.0fHz", f)) : num("%.2fkHz", f / 1000.0));
        }
        // Set by hand because the kHz format above would print two decimals, "23.60kHz".
        l.last() = QStringLiteral("23.6kHz");
        while (l.size() < 132)
            l << QString();
        one(10, l);
    }
    one(14, {"NONE", "SLOT1 1- 8", "SLOT1 9-16", "SLOT2 1- 8", "SLOT2 9-16", "SLOT3 1- 8", "SLOT3 9-16"});
    // The position of a list is the console model, which textVariant passes for this table and for
    // tables 16 and 23.
    t[15].variants = {inputPatch(0, false), inputPatch(1, false), inputPatch(2, false)};
    t[16].variants = {outputSources(0), outputSources(1), outputSources(2)};
    one(17, outputPoints());
    one(18, insertPoints());
    {
        // Values 0 to 255 show as two hex digits, and 256 to 259 as the four words added next.
        QStringList l = seqFmt("%02X", 0, 255);
        l << QStringLiteral("SW") << QStringLiteral("ENC/FAD") << QStringLiteral("NOP") << QStringLiteral("END");
        one(20, l);
    }
    t[23].variants = {channelNames(0), channelNames(1), channelNames(2)};
    {
        QStringList l24 {QStringLiteral("NONE")};
        l24 << slotPoints("S%d-%d") << seqFmt("OMNI%d", 1, 16);
        // Both lists agree up to index 64. Table 25 then inserts ES1 to ES16, so 2TD1L is at 65 in
        // table 24 but at 81 in table 25.
        QStringList l25 = l24;
        l25 << seqFmt("ES%d", 1, 16);
        const QStringList twoTrack {"2TD1L", "2TD1R", "2TD2L", "2TD2R", "2TD3L", "2TD3R"};
        one(24, l24 + twoTrack);
        one(25, l25 + twoTrack);
    }
    {
        // The steps shrink towards the top: 5 dB up to -55, 3 dB up to -31, 2 dB up to -11, then 1
        // dB. Table 30 in buildReals has the same 48 positions.
        QStringList l {QStringLiteral("-InfdB")};
        for (int db : {-90, -85, -80, -75, -70, -65, -60, -55, -52, -49, -46, -43, -40, -37, -34, -31,
                       -29, -27, -25, -23, -21, -19, -17, -15, -13, -11, -10, -9,  -8,  -7,  -6,  -5,
                       -4,  -3,  -2,  -1,  0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10})
            l << (db > 0 ? QStringLiteral("+%1dB").arg(db) : QStringLiteral("%1dB").arg(db));
        one(30, l);
    }
    {
        // Values 0 and 1 both mean minus infinity, so step i of the loop lands at index i + 2:
        // index 2 is -96.00dB and index 255 is 10.00dB, in steps of about 0.42 dB.
        QStringList l {QStringLiteral("-InfdB"), QStringLiteral("-InfdB")};
        for (int i = 0; i < 254; ++i) {
            const double db = -96.0 + 106.0 * double(i) / 253.0;
            QString s = num("%.2fdB", db);
            if (s.startsWith(QLatin1String("-0.00")))
                s.remove(0, 1);
            l << s;
        }
        l << QString() << QString();
        one(31, l);
    }
    // Only variant 0 interleaves the channels; 1 and 2 are the same list.
    t[37].variants = {channelAndInsertPoints(0), channelAndInsertPoints(1), channelAndInsertPoints(1)};
    {
        QStringList v[3];
        for (int m = 0; m < 3; ++m) {
            // Adds up to 99 entries for each model: NONE, 32 places, 48 slot points, 2 two-track
            // inputs and 16 racks.
            v[m] << QStringLiteral("NONE") << outputPlaces(m) << slotPoints("SLOT%d-%d") << QStringLiteral("2TRIN L")
                 << QStringLiteral("2TRIN R") << racks(false);
        }
        t[115].variants = {v[0], v[1], v[2]};
        t[150].variants = t[115].variants;
    }
    {
        QStringList v[3];
        for (int m = 0; m < 3; ++m) {
            // Gives 132 entries for each model; only the channel names differ, with dashes from 33
            // on for model 0.
            v[m] << QStringLiteral("NONE") << channels(m, "CH%d")
                 << QStringList {"STIN1L", "STIN1R", "STIN2L", "STIN2R", "STIN3L", "STIN3R", "STIN4L", "STIN4R"}
                 << busNames("MIX%d", "MTRX%d") << QStringList {"ST L", "ST R", "M(C)"}
                 << busNames("INS MIX%d", "INS MTRX%d")
                 << QStringList {"INS STIN1", "INS STIN2", "INS STIN3", "INS STIN4"} << seqFmt("INS RACK%d", 1, 8)
                 << seqFmt("INS SLOT%d", 1, 9) << QStringList {"INS ST L", "INS ST R", "INS M(C)"};
        }
        t[151].variants = {v[0], v[1], v[2]};
    }
    {
        QStringList v152[3], v154[3];
        for (int m = 0; m < 3; ++m) {
            // The racks come before the two-track pair here, the reverse of table 115. Tables 152
            // and 154 differ only in their last two names.
            v152[m] << QStringLiteral("NONE") << outputPlaces(m) << slotPoints("SLOT%d-%d") << racks(false)
                    << QStringLiteral("2TROUT L") << QStringLiteral("2TROUT R");
            v154[m] << QStringLiteral("NONE") << outputPlaces(m) << slotPoints("SLOT%d-%d") << racks(false)
                    << QStringLiteral("2TR L") << QStringLiteral("2TR R");
        }
        t[152].variants = {v152[0], v152[1], v152[2]};
        t[154].variants = {v154[0], v154[1], v154[2]};
        t[153].variants = {inputPatch(0, true), inputPatch(1, true), inputPatch(2, true)};
    }
    one(256, seqFmt("%02d", 0, 99));
    one(257, seqFmt("%03d", 0, 199));
    one(258, {" - ", "MMC", "RS422"});
    {
        QStringList l {QStringLiteral("PLAY"), QStringLiteral("STOP")};
        l << seqFmt("PLAY(LOCATE%2d)", 1, 20);
        one(259, l);
    }
    {
        QStringList l;
        for (int i = 0; i < MemCodeBridge::kEffectListLength; ++i) {
            // The value is a position in the effect list, not a type number, so the type is looked
            // up first. The shown number counts from 1: value 0 starts with "001".
            const QString name = MemCodeBridge::effectTypeName(MemCodeBridge::effectTypeAtListPosition(i));
            l << QStringLiteral("%1 %2").arg(i + 1, 3, 10, QLatin1Char('0')).arg(name.trimmed());
        }
        one(260, l);
    }
    {
        QStringList l;
        // Zero has no sign; value 25 gives "+2.5dB".
        for (int i = 0; i <= 180; ++i)
            l << (i == 0 ? QStringLiteral("0.0dB") : num("+%.1fdB", i / 10.0));
        one(1000, l);
    }
    // The list starts at 1, so value 0 shows "1dB" and value 89 shows "90dB".
    one(1001, seqFmt("%ddB", 1, 90));
    {
        QStringList l;
        for (const char* n : kIconNames)
            l << QString::fromLatin1(n);
        one(1010, l);
    }
    return t;
}

// Built on the first call; the language makes this initialisation happen once even with several
// threads. The hash is const afterwards, so pointers into it stay valid.
const QHash<int, TextTable>& textTables()
{
    static const QHash<int, TextTable> tables = buildTexts();
    return tables;
}

// A table here has the same indexes as the text table of the same id, so an index found by its
// real value also selects the right text.
QHash<int, QVector<double>> buildReals()
{
    QHash<int, QVector<double>> r;
    QVector<double> fader;
    for (int v = 0; v < 1024; ++v)
        fader << faderDbOf(v);
    r[3] = fader;
    r[103] = fader;
    r[9] = {10,  9,    8,    7,    6.3,  5.6,  5.0, 4.5,  4.0,  3.5,  3.2,  2.8,  2.5, 2.2,
            2.0, 1.8,  1.6,  1.4,  1.2,  1.1,  1.0, 0.9,  0.8,  0.7,  0.63, 0.56, 0.5, 0.45,
            0.4, 0.35, 0.32, 0.28, 0.25, 0.22, 0.2, 0.18, 0.16, 0.14, 0.12, 0.11, 0.10};
    QVector<double> freq;
    // The last frequency is written as a constant, so rounding in the power function cannot shift
    // the upper limit.
    for (int i = 0; i < 128; ++i)
        freq << (i == 127 ? 23600.0 : geo(16.0, 23600.0, i, 128));
    r[10] = freq;
    r[30] = {-95, -90, -85, -80, -75, -70, -65, -60, -55, -52, -49, -46, -43, -40, -37, -34,
             -31, -29, -27, -25, -23, -21, -19, -17, -15, -13, -11, -10, -9,  -8,  -7,  -6,
             -5,  -4,  -3,  -2,  -1,  0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10};
    return r;
}

// Meter thresholds, each ended by 65535.
const quint16 kMeter6[] = {0, 87, 99, 113, 119, 122, 126, 65535};
// Values never fall but may repeat, so one level can reach several entries at once: 113 stands
// here three times in a row.
const quint16 kMeter1100[] = {80,  85,  90,  93,  97,  99,  102, 104, 106, 107, 108, 109, 110,  111,
                              112, 112, 113, 113, 113, 114, 115, 116, 116, 117, 119, 120, 120,  120,
                              121, 121, 122, 122, 122, 123, 123, 124, 125, 126, 126, 126, 65535};
const quint16 kMeter1101[] = {72,  77,  82,  85,  89,  91,  94,  96,  98,  99,  102, 104, 105, 106, 107, 107,  108, 109,
                              109, 110, 112, 112, 113, 113, 114, 115, 115, 115, 116, 117, 118, 119, 119, 120,  120, 121,
                              121, 122, 122, 122, 123, 123, 123, 124, 125, 125, 126, 126, 126, 126, 127, 65535};
const quint16 kMeter1110[] = {55, 58, 63, 66, 71, 74, 79, 82, 87, 90, 95, 98, 103, 106, 111, 114, 119, 122, 126, 65535};
const quint16 kMeter1120[] = {83, 87, 89, 91, 95, 97, 99, 103, 105, 107, 111, 113, 115, 119, 121, 123, 126, 65535};
const quint16 kMeter1121[] = {29,  31,  33,  48,  56,  63,  67,  72,  75,  79,  81,  83,  85,  88,  89,
                              91,  92,  94,  96,  97,  99,  101, 104, 105, 106, 107, 108, 109, 110, 111,
                              112, 112, 112, 113, 113, 114, 114, 114, 114, 115, 115, 116, 117, 118, 119,
                              120, 120, 121, 122, 123, 123, 123, 124, 125, 126, 126, 126, 126, 127, 65535};
const quint16 kMeter1130[] = {87, 90, 95, 98, 103, 106, 111, 114, 119, 122, 126, 65535};
const quint16 kMeter1140[] = {61,  63,  64,  65,  66,  67,  69,  71,  72,  73,  74,  75,  77,  79,  80,  81,  82,
                              83,  85,  87,  88,  89,  90,  91,  93,  95,  96,  97,  98,  99,  101, 103, 104, 105,
                              106, 107, 109, 111, 112, 113, 114, 115, 117, 119, 120, 121, 122, 123, 125, 126, 65535};

} // namespace

namespace MemValueTables {

const QStringList* texts(int id, int variant)
{
    const auto& tables = textTables();
    auto it = tables.constFind(id);
    if (it == tables.constEnd() || it->variants.isEmpty())
        return nullptr;
    if (variant < 0 || variant >= it->variants.size())
        variant = 0;
    return &it->variants[variant];
}

const QVector<double>* reals(int id)
{
    static const QHash<int, QVector<double>> tables = buildReals();
    auto it = tables.constFind(id);
    return it == tables.constEnd() ? nullptr : &it.value();
}

const quint16* meterTable(int id, int* entries)
{
    struct Row {
        int id;
        const quint16* table;
        int entries;
    };
    // A quint16 takes two bytes, so size / 2 is the entry count with the end marker included;
    // table 6 gives 8.
    static const Row kRows[] = {
        {1100, kMeter1100, int(sizeof(kMeter1100) / 2)}, {1101, kMeter1101, int(sizeof(kMeter1101) / 2)},
        {1110, kMeter1110, int(sizeof(kMeter1110) / 2)}, {1120, kMeter1120, int(sizeof(kMeter1120) / 2)},
        {1121, kMeter1121, int(sizeof(kMeter1121) / 2)}, {1130, kMeter1130, int(sizeof(kMeter1130) / 2)},
        {1140, kMeter1140, int(sizeof(kMeter1140) / 2)}, {6, kMeter6, int(sizeof(kMeter6) / 2)},
    };
    for (const Row& r : kRows) {
        if (r.id == id) {
            // entries may be null; the caller can then find the end by the 65535 marker.
            if (entries)
                *entries = r.entries;
            return r.table;
        }
    }
    if (entries)
        *entries = 0;
    return nullptr;
}

double faderDb(int level) { return faderDbOf(level); }

} // namespace MemValueTables
