#pragma once
// The CSV name and patch list files of the patch list: "INNAME.CSV",
// "STNAME.CSV", "FXNAME.CSV", "INPATCH.CSV" and "OUTPATCH.CSV", in this order
// (also the order of export and import).
//
// Format: 8-bit ASCII, no quoting. Line 1 is the file's header text, then
// one line per row: a four-character row token, a comma, a four-character
// value token, CR LF. The name files carry their header alone.
// "INPATCH.CSV" carries the input patch (rows "CH 1".."FX4R") and the insert
// return patch (rows "IC 1".."IF4R") of every channel the console model has,
// each value as its source token ("NONE", "AD 1", "S1 1" ...).
// "OUTPATCH.CSV" carries the source of every output port: the omni outputs
// ("OM 1".."OM32"), the slot outputs ("S1 1".."S316"), the rack inputs
// ("RK1A".."RK8B") and the digital 2-track outputs ("2DOL", "2DOR"), each
// value as its output token ("NONE", "MX 1", "MT 1", "ST L", "MONL",
// "DO 1" direct out, "IC 1" channel insert out, "IX 1" / "IT 1" / "ISTL"
// bus insert outs, "CX 1" / "CT 1" / "CSTL" / "CCUL" cascade outs).
//
// The source tokens are those every copy of the editor writes; sources
// 105-120, the rack outputs "RACK1A".."RACK8R(B)" of this console, are
// written as the tokens of that place, "S4 1".."S416".
//
// Reading a file: its header, row tokens, commas and line ends are checked
// first, and a bad one refuses the file whole (nothing changes). Then each
// row is applied: a value that names no source the parameter allows leaves
// that parameter as it is; a value field of 32 or more characters ends the
// file's pass, the rows before it applied. Anything but line ends after the
// file's last row (an extra row, bytes that are not text) is skipped and
// reported.

#include <QByteArray>
#include <QList>
#include <QString>

class IMemAPI;

namespace NSPatchList {

struct TCsvFile {
    const char* name;
    const char* header;
    int bufferSize; // the longest file, in bytes
    short element; // 138 or 150 for the patch files
    int firstRecord; // the file's run of patch records
    int recordCount;
};

inline constexpr int kCsvFileCount = 5;
extern const TCsvFile kCsvFiles[kCsvFileCount];

// One parameter value an import sets, from the row on a line of the file.
struct TCsvWrite {
    short element;
    short parameter;
    short channel;
    int value;
    int line;
};

// What reading one file asks for.
struct TCsvRead {
    QString refusal; // not empty: the file is refused whole, with its line
    QList<TCsvWrite> writes; // the rows to apply, in file order
    QList<int> skippedLines; // rows whose value names nothing the parameter allows
    int endLine = 0; // the line whose value field ended the pass, 0 when none did
    int lastLine = 0; // the file's last line: its header, or its last row
    int extraLine = 0; // the first line after the last one that holds more than line ends, 0 when none does
};

// The bytes of file index from the model; false and the reason when the
// model holds a value the file cannot name.
bool buildListFile(int index, IMemAPI& model, QByteArray* out, QString* error);
// Checks the bytes of file index and gives the writes they ask for (none
// for a name file), and whether more than line ends follows its last line.
TCsvRead parseListFile(int index, const QByteArray& data, IMemAPI& model);
// Sets every write for all clients and sends it to the console; the lines
// of the writes the model refused.
QList<int> applyWrites(IMemAPI& model, const QList<TCsvWrite>& writes);

// Imports the files of a folder one by one, in their order; missing files
// are skipped. False, with one line per file that was refused, skipped rows
// or lines after its last row, or ended early (and when the folder holds
// none of the files), when not every line of every file was applied.
bool importFolder(const QString& folder, IMemAPI& model, QString* report);
// Writes file index into the folder (kept whole: a failed write leaves the
// old file); false and the reason.
bool exportFile(const QString& folder, int index, IMemAPI& model, QString* error);

} // namespace NSPatchList
