#pragma once
// The CSV name and patch list files of the patch list: "INNAME.CSV",
// "STNAME.CSV", "FXNAME.CSV", "INPATCH.CSV" and "OUTPATCH.CSV", in this order
// (also the order of export and import).
//
// Format: 8-bit ASCII, no quoting. Line 1 is the file's header text, then
// one line per row: a four-character row token, a comma, a four-character
// value token, CR LF. The name files and "OUTPATCH.CSV" carry their header
// alone; "INPATCH.CSV" carries the input patch (rows "CH 1".."FX4R") and the
// insert return patch (rows "IC 1".."IF4R") of every channel the console
// model has, each value as its source token ("NONE", "AD 1", "S1 1" ...).
//
// The source tokens are those every copy of the editor writes; sources
// 105-120, the rack outputs "RACK1A".."RACK8R(B)" of this console, are
// written as the tokens of that place, "S4 1".."S416".
//
// A file is read whole before anything changes: every row token, comma,
// line end and value (a known token within the parameter's range, under 32
// characters) is checked first, and a bad one refuses the file with its line.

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

// One parameter value an import sets.
struct TCsvWrite {
    short element;
    short parameter;
    short channel;
    int value;
};

// The bytes of file index from the model; false and the reason when the
// model holds a value the file cannot name.
bool buildListFile(int index, IMemAPI& model, QByteArray* out, QString* error);
// Checks the bytes of file index and gives the writes they ask for (none
// for a name file); false and the reason, with its line, when the file is
// refused.
bool parseListFile(int index, const QByteArray& data, IMemAPI& model, QList<TCsvWrite>* writes, QString* error);
// Sets every write for all clients and sends it to the console.
void applyWrites(IMemAPI& model, const QList<TCsvWrite>& writes);

// The files of a folder: every file that exists is read and checked before
// any value changes; one refused file refuses the import. Missing files are
// skipped. False and the reasons (one line each) when nothing was imported.
bool importFolder(const QString& folder, IMemAPI& model, QString* error);
// Writes file index into the folder (kept whole: a failed write leaves the
// old file); false and the reason.
bool exportFile(const QString& folder, int index, IMemAPI& model, QString* error);

} // namespace NSPatchList
