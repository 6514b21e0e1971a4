/*
 * Writes and reads patch lists as CSV files, translating between model values and short text
 * tokens. The token tables are the heart of it: a token's position in a value table is the number
 * stored in the model, and the row tables follow the walk of forEachRow over channels and
 * parameters. Export builds the whole text through buildListFile before it touches a file. Import
 * goes from parseListFile, which checks the text and collects writes, to applyWrites, which
 * changes the model. The name files consist of a header line alone, whereas the patch files have
 * one line per row.
 */
#include "addons/patchlist/pl_csv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <algorithm>
#include <array>

#include "platform/memapi/imemapi.h"
#include "platform/sdk/result_codes.h"

namespace NSPatchList {

const TCsvFile kCsvFiles[kCsvFileCount] = {
    {"INNAME.CSV", "IN,NAME", 489, 147, 0, 48},
    {"STNAME.CSV", "ST,NAME", 89, 147, 48, 8},
    {"FXNAME.CSV", "FX,NAME", 89, 147, 56, 8},
    {"INPATCH.CSV", "IN PATCH,SOURCE", 2503, 138, 0, 6},
    {"OUTPATCH.CSV", "OUT PATCH,SOURCE", 1525, 150, 6, 6},
};

namespace {

constexpr int kTokenLength = 4;
constexpr int kLongestValue = 31; // a value field of 32 or more characters ends the file's pass
// Indices 0 to 2 are the name files, 3 and 4 the patch files, so the order of kCsvFiles matters
// here.
constexpr int kFirstPatchFile = 3;
constexpr short kInputPatch = 138, kInsertReturn = 139;
constexpr short kOmniOutputs = 149, kSlotOutputs = 150, kRackInputs = 151, kDigital2TrackOutputs = 152;
constexpr int kOmniPorts = 32, kSlots = 3, kSlotPorts = 16, kRacks = 8;
constexpr int kAllClients = 2047;
constexpr char kCR = '\r', kLF = '\n';

using TTokens = QList<QByteArray>;

// "CH 1".."CH 9", "CH10".. (prefix of two characters, numbers first..last).
void appendNumbered(TTokens& tokens, const char* prefix, int first, int last)
{
    for (int n = first; n <= last; ++n)
        tokens << QByteArray(prefix) + (n < 10 ? QByteArray(" ") : QByteArray()) + QByteArray::number(n);
}

// "ST1L", "ST1R" .. "ST<pairs>R".
void appendPairs(TTokens& tokens, const char* prefix, int pairs)
{
    for (int n = 1; n <= pairs; ++n)
        for (const char* side : {"L", "R"})
            tokens << QByteArray(prefix) + QByteArray::number(n) + side;
}

// The position is the channel number: CH 1 is 0, ST1L is 48 and FX1L is 56, 64 in all.
const TTokens& channelTokens()
{
    static const TTokens tokens = [] {
        TTokens t;
        appendNumbered(t, "CH", 1, 48);
        appendPairs(t, "ST", 4);
        appendPairs(t, "FX", 4);
        return t;
    }();
    return tokens;
}

const TTokens& insertChannelTokens()
{
    static const TTokens tokens = [] {
        TTokens t;
        appendNumbered(t, "IC", 1, 48);
        appendPairs(t, "IS", 4);
        appendPairs(t, "IF", 4);
        return t;
    }();
    return tokens;
}

// Indexed by the patch value.
const TTokens& sourceTokens()
{
    // Order is meaning here, so an entry inserted in the middle would shift the later values. NONE
    // is 0, the numbered AD tokens are 1 to 48, the AD pairs 49 to 56, and S1 starts at 57, which
    // makes "S1 3" the value 59.
    static const TTokens tokens = [] {
        TTokens t {"NONE"};
        appendNumbered(t, "AD", 1, 48);
        appendPairs(t, "AD", 4);
        for (const char* slot : {"S1", "S2", "S3", "S4"})
            appendNumbered(t, slot, 1, 16);
        appendPairs(t, "FX", 8);
        appendNumbered(t, "GEQ", 1, 9);
        t << "GEQA"
          << "GEQB"
          << "GEQC";
        appendPairs(t, "2D", 3);
        appendPairs(t, "2A", 2);
        return t;
    }();
    return tokens;
}

// The output ports, rows in the order of their element's channels and parameters.
const TTokens& omniOutputTokens()
{
    static const TTokens tokens = [] {
        TTokens t;
        appendNumbered(t, "OM", 1, kOmniPorts);
        return t;
    }();
    return tokens;
}

const TTokens& slotOutputTokens()
{
    // All 16 ports of a slot come before the next slot, as forEachRow takes parameters inside
    // channels. Position 16 is "S2 1", that is channel 1, parameter 0.
    static const TTokens tokens = [] {
        TTokens t;
        for (int slot = 1; slot <= kSlots; ++slot)
            appendNumbered(t, qPrintable(QStringLiteral("S%1").arg(slot)), 1, kSlotPorts);
        return t;
    }();
    return tokens;
}

const TTokens& rackInputTokens()
{
    // A and B are parameters 0 and 1 of the rack's channel, so position 3, "RK2B", is channel 1,
    // parameter 1.
    static const TTokens tokens = [] {
        TTokens t;
        for (int rack = 1; rack <= kRacks; ++rack)
            for (const char* input : {"A", "B"})
                t << QByteArray("RK") + QByteArray::number(rack) + input;
        return t;
    }();
    return tokens;
}

const TTokens& digital2TrackOutputTokens()
{
    static const TTokens t {"2DOL", "2DOR"};
    return t;
}

// "MX 1".."MX16", "MT 1".."MT 8" with a prefix letter for each.
void appendBuses(TTokens& tokens, const char* mix, const char* matrix)
{
    appendNumbered(tokens, mix, 1, 16);
    appendNumbered(tokens, matrix, 1, 8);
}

// Indexed by the source value of an output port: the buses, the direct and
// insert outputs of the channels, the bus insert outputs, the cascade outputs.
const TTokens& outputSourceTokens()
{
    // The positions must match the model's source values: the buses end at 30 with MONC, the
    // direct outputs run from 31 to 78, the channel inserts from 79 to 126 and the bus inserts
    // from 127 to 153. The cascade outputs follow from 154.
    static const TTokens tokens = [] {
        TTokens t {"NONE"};
        appendBuses(t, "MX", "MT");
        t << "ST L"
          << "ST R"
          << "MONO"
          << "MONL"
          << "MONR"
          << "MONC";
        appendNumbered(t, "DO", 1, 48);
        appendNumbered(t, "IC", 1, 48);
        appendBuses(t, "IX", "IT");
        t << "ISTL"
          << "ISTR"
          << "IMON";
        appendBuses(t, "CX", "CT");
        t << "CSTL"
          << "CSTR"
          << "CMON"
          << "CCUL"
          << "CCUR";
        return t;
    }();
    return tokens;
}

// Ties one model element to its row and value tokens. The tables are named by function, so a list
// is built when it is first asked for. Both parameter bounds are inclusive.
struct TCsvRecord {
    int number; // the place in the files' runs of records
    short element;
    quint16 firstParameter;
    quint16 lastParameter;
    const TTokens& (*rows)();
    const TTokens& (*values)();
};

// The records that exist; a file's run is cut to them.
const std::array<TCsvRecord, 6> kRecords {{
    {0, kInputPatch, 0, 0, channelTokens, sourceTokens},
    {1, kInsertReturn, 0, 0, insertChannelTokens, sourceTokens},
    {6, kOmniOutputs, 0, 0, omniOutputTokens, outputSourceTokens},
    {7, kSlotOutputs, 0, kSlotPorts - 1, slotOutputTokens, outputSourceTokens},
    {8, kRackInputs, 0, 1, rackInputTokens, outputSourceTokens},
    {9, kDigital2TrackOutputs, 0, 0, digital2TrackOutputTokens, outputSourceTokens},
}};

QString tr(const char* text) { return QCoreApplication::translate("PatchList", text); }

bool isPatchFile(int index) { return index >= kFirstPatchFile && index < kCsvFileCount; }

// The records of a patch file's run that exist.
QList<const TCsvRecord*> recordsOf(const TCsvFile& file)
{
    QList<const TCsvRecord*> records;
    for (const TCsvRecord& r : kRecords)
        if (r.number >= file.firstRecord && r.number < file.firstRecord + file.recordCount)
            records << &r;
    return records;
}

// The rows of a record: its channels that have a row token, each parameter.
template <class F> void forEachRow(IMemAPI& model, const TCsvRecord& record, F&& f)
{
    // Limited by both the model and the tokens. The separate row limit matters for records with
    // several parameters: 48 slot tokens are used up after three channels of 16, so a fourth would
    // give no row.
    const int channels = std::min(model.MAPI_channelCount(record.element, nullptr), int(record.rows().size()));
    int row = 0;
    for (int c = 0; c < channels; ++c)
        for (int p = record.firstParameter; p <= record.lastParameter && row < record.rows().size(); ++p, ++row)
            if (!f(c, p, record.rows()[row]))
                return;
}

// True for empty input too, so a file that ends right after its list has nothing extra.
bool onlyLineEnds(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return c == kCR || c == kLF; });
}

// Whether the rest of the file holds more than line ends; it is read only
// as far as its first other byte.
bool moreThanLineEnds(QIODevice& file)
{
    constexpr qint64 kChunk = 4096;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            return false;
        if (!onlyLineEnds(chunk))
            return true;
    }
    return false;
}

QString lineError(const TCsvFile& file, int line, const QString& what)
{
    return tr("%1, line %2: %3").arg(QLatin1String(file.name)).arg(line).arg(what);
}

} // namespace

// On failure the caller's buffer is left as it was. The error text is optional, and a bad index or
// a null buffer fails without one.
bool buildListFile(int index, IMemAPI& model, QByteArray* out, QString* error)
{
    if (index < 0 || index >= kCsvFileCount || !out)
        return false;
    const TCsvFile& file = kCsvFiles[index];
    QByteArray bytes = QByteArray(file.header) + kCR + kLF;
    if (isPatchFile(index)) {
        if (file.element != kInputPatch && file.element != kSlotOutputs)
            return false;
        for (const TCsvRecord* record : recordsOf(file)) {
            bool ok = true;
            forEachRow(model, *record, [&](int c, int p, const QByteArray& rowToken) {
                const int value = model.MAPI_getValue(record->element, short(p), short(c), 0, nullptr);
                // Checked before the value is used as an index. One value without a token fails
                // the whole file, so no list with a missing row is handed out.
                if (value < 0 || value >= record->values().size()) {
                    if (error)
                        *error = tr("%1: %2 holds %3, which the file cannot name")
                                     .arg(QLatin1String(file.name), QLatin1String(rowToken))
                                     .arg(value);
                    ok = false;
                    return false;
                }
                bytes += rowToken + ',' + record->values()[value] + kCR + kLF;
                return true;
            });
            if (!ok)
                return false;
        }
    }
    // importFolder reads no more than this size, so a longer list could not be read back in full.
    // A row with a four-character source takes 4 + 1 + 4 + 2 = 11 bytes; 128 of them after the
    // 17-byte input header line make 1425, within 2503.
    if (bytes.size() > file.bufferSize) {
        if (error)
            *error = tr("%1: the list does not fit the file").arg(QLatin1String(file.name));
        return false;
    }
    *out = bytes;
    return true;
}

// Leaves the model unchanged: it asks for channel counts and maxima and returns the writes for
// applyWrites. A fault in the row structure refuses the whole file, while an unusable value costs
// just its own row.
TCsvRead parseListFile(int index, const QByteArray& data, IMemAPI& model)
{
    TCsvRead read;
    if (index < 0 || index >= kCsvFileCount) {
        read.refusal = tr("no such list");
        return read;
    }
    const TCsvFile& file = kCsvFiles[index];
    // Always returns false, so "return ok = refuse(...)" records the reason, marks the failure and
    // stops the row walk in one step.
    auto refuse = [&](int line, const QString& what) {
        read.refusal = lineError(file, line, what);
        return false;
    };
    const QByteArray header(file.header);
    if (!data.startsWith(header)) {
        refuse(1, tr("the header is not \"%1\"").arg(QLatin1String(header)));
        return read;
    }
    // The byte after the header text is its line end, read unchecked.
    qsizetype first = header.size() + 1;
    // With the 15-character input header, a CR at 15 and an LF at 16 put the first row at 17. If a
    // single byte ends the line, the rows start at 16.
    if (first < data.size() && data[first] == kLF)
        ++first;
    read.lastLine = 1;
    if (!isPatchFile(index)) {
        if (!onlyLineEnds(data.mid(first)))
            read.extraLine = read.lastLine + 1;
        return read;
    }
    // The rows are all checked before any is applied.
    qsizetype at = first;
    int line = 1;
    for (const TCsvRecord* record : recordsOf(file)) {
        bool ok = true;
        forEachRow(model, *record, [&](int, int, const QByteArray& rowToken) {
            ++line;
            if (data.mid(at, kTokenLength) != rowToken)
                return ok = refuse(line, tr("\"%1\" expected").arg(QLatin1String(rowToken)));
            if (data.mid(at + kTokenLength, 1) != ",")
                return ok = refuse(line, tr("a comma expected after \"%1\"").arg(QLatin1String(rowToken)));
            at += kTokenLength + 1;
            // A row ends at its CR, and an LF found before that is refused. The LF after the CR is
            // skipped if present. The value itself is not judged in this pass.
            const qsizetype end = data.indexOf(kCR, at);
            if (end < 0 || data.mid(at, end - at).contains(kLF))
                return ok = refuse(line, tr("the line does not end in CR LF"));
            at = end + 1;
            if (at < data.size() && data[at] == kLF)
                ++at;
            return true;
        });
        if (!ok)
            return read;
    }
    // The second pass starts over at the same offset. It can rely on the first: each row has its
    // token, comma and CR, so the search for the end succeeds.
    at = first;
    line = 1;
    for (const TCsvRecord* record : recordsOf(file)) {
        // The maximum of the first parameter on channel 0 serves for all rows of the record.
        const int largest = model.MAPI_getMaximum(record->element, short(record->firstParameter), 0, nullptr);
        const TTokens& tokens = record->values();
        forEachRow(model, *record, [&](int c, int p, const QByteArray&) {
            ++line;
            at += kTokenLength + 1;
            const qsizetype end = data.indexOf(kCR, at);
            // A value of 32 characters stops the reading, but the writes collected before it stay
            // in the result. The check after the walk keeps later records from being read at a
            // wrong offset.
            if (end - at > kLongestValue) {
                read.endLine = line;
                return false;
            }
            // The value is padded or cut to four characters before the lookup: "NONEXYZ" becomes
            // "NONE" and gives 0, while an empty value becomes four spaces, matches nothing and is
            // skipped.
            const QByteArray value = data.mid(at, end - at).leftJustified(kTokenLength, ' ', true);
            at = end + 1;
            if (at < data.size() && data[at] == kLF)
                ++at;
            const qsizetype v = tokens.indexOf(value);
            // A known token can still be too large for this model, so the position is also held
            // against the maximum.
            if (v < 0 || v > largest)
                read.skippedLines << line;
            else
                read.writes.append({record->element, short(p), short(c), int(v), line});
            return true;
        });
        if (read.endLine)
            break;
    }
    // After an early stop the end of the list was never reached, so no statement about extra lines
    // is made.
    if (!read.endLine) {
        read.lastLine = line;
        if (!onlyLineEnds(data.mid(at)))
            read.extraLine = line + 1;
    }
    return read;
}

// A refused write does not stop the rest or undo earlier ones; its line number is returned for the
// report.
QList<int> applyWrites(IMemAPI& model, const QList<TCsvWrite>& writes)
{
    QList<int> refused;
    for (const TCsvWrite& w : writes)
        if (model.MAPI_setValue(w.element, w.parameter, w.channel, w.value, kAllClients, 1) != S_OK)
            refused << w.line;
    return refused;
}

namespace {

// Takes its own copy to sort, because skipped lines and refused writes are joined without regard
// to order.
QString lineList(QList<int> lines)
{
    std::sort(lines.begin(), lines.end());
    QStringList texts;
    for (int line : lines)
        texts << QString::number(line);
    return texts.join(QStringLiteral(", "));
}

} // namespace

// Each file stands alone: a missing one is passed over silently, and one that is refused or cannot
// be opened does not keep the others from being imported. False means that something was reported,
// not that the model is unchanged.
bool importFolder(const QString& folder, IMemAPI& model, QString* report)
{
    QStringList problems;
    int read = 0;
    for (int index = 0; index < kCsvFileCount; ++index) {
        const TCsvFile& file = kCsvFiles[index];
        const QLatin1String name(file.name);
        QFile f(folder + QLatin1Char('/') + name);
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly)) {
            problems << tr("%1: %2").arg(name, f.errorString());
            continue;
        }
        ++read;
        // A longer file is read only as far as its longest list.
        const TCsvRead rows = parseListFile(index, f.read(file.bufferSize), model);
        if (!rows.refusal.isEmpty()) {
            problems << tr("%1; nothing of it was imported.").arg(rows.refusal);
            continue;
        }
        // The model changes here. Rows skipped while parsing and rows the model refused go into
        // one message.
        const QList<int> skipped = rows.skippedLines + applyWrites(model, rows.writes);
        if (!skipped.isEmpty())
            problems << tr("%1: the rows on lines %2 were skipped: their values name no source that can be set there.")
                            .arg(name, lineList(skipped));
        // What follows the file's last line, also beyond the part read.
        const int extraLine =
            rows.extraLine ? rows.extraLine : (!rows.endLine && moreThanLineEnds(f) ? rows.lastLine + 1 : 0);
        // The parser's own finding comes first. The rest of the file is looked at only if the
        // parser found no extra line and no overlong value.
        if (extraLine)
            problems << tr("%1: the lines from %2 on were skipped: the file's list ends at line %3.")
                            .arg(name)
                            .arg(extraLine)
                            .arg(rows.lastLine);
        if (rows.endLine)
            problems << tr("%1: the import ended at line %2, whose value is longer than %3 characters; the rows "
                           "before it were imported.")
                            .arg(name)
                            .arg(rows.endLine)
                            .arg(kLongestValue);
    }
    // A file that exists but could not be opened has already left its own message, so this one is
    // for a folder with none of the files.
    if (read == 0 && problems.isEmpty())
        problems << tr("No patch list file in %1").arg(folder);
    if (report)
        *report = problems.join(QLatin1Char('\n'));
    return problems.isEmpty();
}

bool exportFile(const QString& folder, int index, IMemAPI& model, QString* error)
{
    if (index < 0 || index >= kCsvFileCount)
        return false;
    QByteArray bytes;
    // Built before the file is opened, so a value that cannot be named leaves an existing file
    // alone.
    if (!buildListFile(index, model, &bytes, error))
        return false;
    QSaveFile f(folder + QLatin1Char('/') + QLatin1String(kCsvFiles[index].name));
    // QSaveFile replaces the target only on commit, so a short or failed write keeps the previous
    // file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = tr("%1: %2").arg(QLatin1String(kCsvFiles[index].name), f.errorString());
        return false;
    }
    return true;
}

} // namespace NSPatchList
