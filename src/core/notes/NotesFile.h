#pragma once

#include "core/notes/NoteRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace rz {

// The notes file: Note records back to back from offset 0, no header, no count; the bytes of an
// incomplete last record are ignored.

// Number of whole records in a file of that many bytes.
constexpr qint64 wholeRecords(qint64 fileSize)
{
    return fileSize < 0 ? 0 : fileSize / qint64(NoteRecord::Size);
}
// A file passes when it holds no whole record or its first record carries the signature; the
// signatures of later records are not looked at.
bool notesFilePasses(QByteArrayView bytes);
// The whole records of bytes, in file order.
std::vector<NoteRecord> readNoteRecords(QByteArrayView bytes);
QByteArray writeNoteRecords(const std::vector<NoteRecord> &notes);

} // namespace rz
