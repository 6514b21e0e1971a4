#include "addons/patchlist/pl_csv.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <array>

#include "platform/memapi/imemapi.h"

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
constexpr int kLongestValue = 31; // a value field of 32 or more characters refuses the file
constexpr int kFirstPatchFile = 3;
constexpr short kInputPatch = 138, kInsertReturn = 139, kSlotOutputs = 150;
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

const TTokens& channelTokens()
{
    static const TTokens t = [] {
        TTokens t;
        appendNumbered(t, "CH", 1, 48);
        appendPairs(t, "ST", 4);
        appendPairs(t, "FX", 4);
        return t;
    }();
    return t;
}

const TTokens& insertChannelTokens()
{
    static const TTokens t = [] {
        TTokens t;
        appendNumbered(t, "IC", 1, 48);
        appendPairs(t, "IS", 4);
        appendPairs(t, "IF", 4);
        return t;
    }();
    return t;
}

// Indexed by the patch value.
const TTokens& sourceTokens()
{
    static const TTokens t = [] {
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
    return t;
}

struct TCsvRecord {
    short element;
    quint16 firstParameter;
    quint16 lastParameter;
    const TTokens& (*rows)();
    const TTokens& (*values)();
};

// The records that exist; a file's run is cut to them.
const std::array<TCsvRecord, 2> kRecords {{
    {kInputPatch, 0, 0, channelTokens, sourceTokens},
    {kInsertReturn, 0, 0, insertChannelTokens, sourceTokens},
}};

QString tr(const char* text) { return QCoreApplication::translate("PatchList", text); }

bool isPatchFile(int index) { return index >= kFirstPatchFile && index < kCsvFileCount; }

// The records of a patch file's run that exist.
QList<const TCsvRecord*> recordsOf(const TCsvFile& file)
{
    QList<const TCsvRecord*> records;
    for (int r = file.firstRecord; r < file.firstRecord + file.recordCount; ++r)
        if (r >= 0 && r < int(kRecords.size()))
            records << &kRecords[std::size_t(r)];
    return records;
}

// The rows of a record: its channels that have a row token, each parameter.
template <class F> void forEachRow(IMemAPI& model, const TCsvRecord& record, F&& f)
{
    const int channels = std::min(model.MAPI_channelCount(record.element, nullptr), int(record.rows().size()));
    int row = 0;
    for (int c = 0; c < channels; ++c)
        for (int p = record.firstParameter; p <= record.lastParameter && row < record.rows().size(); ++p, ++row)
            if (!f(c, p, record.rows()[row]))
                return;
}

QString lineError(const TCsvFile& file, int line, const QString& what)
{
    return tr("%1, line %2: %3").arg(QLatin1String(file.name)).arg(line).arg(what);
}

} // namespace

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
    if (bytes.size() > file.bufferSize) {
        if (error)
            *error = tr("%1: the list does not fit the file").arg(QLatin1String(file.name));
        return false;
    }
    *out = bytes;
    return true;
}

bool parseListFile(int index, const QByteArray& data, IMemAPI& model, QList<TCsvWrite>* writes, QString* error)
{
    if (index < 0 || index >= kCsvFileCount)
        return false;
    const TCsvFile& file = kCsvFiles[index];
    auto refuse = [&](int line, const QString& what) {
        if (error)
            *error = lineError(file, line, what);
        return false;
    };
    const QByteArray header(file.header);
    if (!data.startsWith(header))
        return refuse(1, tr("the header is not \"%1\"").arg(QLatin1String(header)));
    // The byte after the header text is its line end, read unchecked.
    qsizetype at = header.size() + 1;
    if (at < data.size() && data[at] == kLF)
        ++at;
    QList<TCsvWrite> found;
    if (isPatchFile(index)) {
        int line = 1;
        bool ok = true;
        for (const TCsvRecord* record : recordsOf(file)) {
            const int largest = model.MAPI_getMaximum(record->element, short(record->firstParameter), 0, nullptr);
            forEachRow(model, *record, [&](int c, int p, const QByteArray& rowToken) {
                ++line;
                if (data.mid(at, kTokenLength) != rowToken)
                    return ok = refuse(line, tr("\"%1\" expected").arg(QLatin1String(rowToken)));
                if (data.mid(at + kTokenLength, 1) != ",")
                    return ok = refuse(line, tr("a comma expected after \"%1\"").arg(QLatin1String(rowToken)));
                at += kTokenLength + 1;
                const qsizetype end = data.indexOf(kCR, at);
                if (end < 0)
                    return ok = refuse(line, tr("the line does not end in CR LF"));
                QByteArray value = data.mid(at, end - at);
                if (value.contains(kLF))
                    return ok = refuse(line, tr("the line does not end in CR LF"));
                if (value.size() > kLongestValue)
                    return ok = refuse(line, tr("the value is longer than %1 characters").arg(kLongestValue));
                at = end + 1;
                if (at < data.size() && data[at] == kLF)
                    ++at;
                value = value.leftJustified(kTokenLength, ' ', true);
                const TTokens& tokens = record->values();
                const qsizetype v = tokens.indexOf(value);
                if (v < 0 || v > largest)
                    return ok = refuse(line, tr("\"%1\" is not a source of %2")
                                                 .arg(QString::fromLatin1(value), QLatin1String(rowToken)));
                found.append({record->element, short(p), short(c), int(v)});
                return true;
            });
            if (!ok)
                return false;
        }
    }
    if (writes)
        *writes = found;
    return true;
}

void applyWrites(IMemAPI& model, const QList<TCsvWrite>& writes)
{
    for (const TCsvWrite& w : writes)
        model.MAPI_setValue(w.element, w.parameter, w.channel, w.value, kAllClients, 1);
}

bool importFolder(const QString& folder, IMemAPI& model, QString* error)
{
    QList<TCsvWrite> writes;
    QStringList problems;
    int read = 0;
    for (int index = 0; index < kCsvFileCount; ++index) {
        const TCsvFile& file = kCsvFiles[index];
        QFile f(folder + QLatin1Char('/') + QLatin1String(file.name));
        if (!f.exists())
            continue;
        if (!f.open(QIODevice::ReadOnly)) {
            problems << tr("%1: %2").arg(QLatin1String(file.name), f.errorString());
            continue;
        }
        ++read;
        // A longer file is read only as far as its longest list.
        const QByteArray data = f.read(file.bufferSize);
        QList<TCsvWrite> fileWrites;
        QString why;
        if (!parseListFile(index, data, model, &fileWrites, &why))
            problems << why;
        writes += fileWrites;
    }
    if (read == 0 && problems.isEmpty())
        problems << tr("No patch list file in %1").arg(folder);
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(QLatin1Char('\n'));
        return false;
    }
    applyWrites(model, writes);
    return true;
}

bool exportFile(const QString& folder, int index, IMemAPI& model, QString* error)
{
    if (index < 0 || index >= kCsvFileCount)
        return false;
    QByteArray bytes;
    if (!buildListFile(index, model, &bytes, error))
        return false;
    QSaveFile f(folder + QLatin1Char('/') + QLatin1String(kCsvFiles[index].name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = tr("%1: %2").arg(QLatin1String(kCsvFiles[index].name), f.errorString());
        return false;
    }
    return true;
}

} // namespace NSPatchList
