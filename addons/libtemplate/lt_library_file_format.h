#pragma once
// The library file: the user entries of one library in the VDT record
// container ("QARN V3 [OSX, 3.0.5.41]" header, the library's kind byte as
// container and record kind), one record per entry, indexed by entry number;
// an entry without data is a record without data.
//
// The reader checks the container, every record's kind and every record's
// data (verified and converted to the library's current layout) before it
// hands any of them on, so a dry run that passes promises a load that cannot
// fail half-way.

#include <QByteArray>
#include <QList>

#include <functional>

class IMemAPIxtnd;

namespace NSLibraryFile {

// The kind byte of a library; kNoKind for a library that has no files.
constexpr unsigned char kNoKind = 255;
unsigned char kindByte(int library);

// The result of a reader refusing a container newer than it supports.
constexpr long kVersionError = -9;

struct TEntryRecord {
    int index = 0; // the entry number
    QByteArray data; // the entry's stored block; empty: no data
};

// The file image of the records (empty for a library without kind).
QByteArray writeLibraryFile(int library, const QList<TEntryRecord>& records);

// Reads a file image. Every record with data is converted to the current
// layout; with apply each is then handed to place (index, block) in file
// order. 0 when the whole image was read (also for an empty image),
// kVersionError for a container of a newer version, kResultFail for
// anything else (malformed container or record, another kind, a block that
// does not verify, no extended model interface); nothing is placed then.
long readLibraryFile(const QByteArray& image, int library, IMemAPIxtnd* model, bool apply,
                     const std::function<void(int index, const QByteArray& block)>& place);

} // namespace NSLibraryFile
