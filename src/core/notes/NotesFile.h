#pragma once

#include "core/notes/NoteRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

class QIODevice;

namespace rz {

// The notes file: Note records back to back from offset 0, no header, no count; the bytes of an
// incomplete last record are ignored.

// The notes file in the program folder (a path ending in "/").
QString notesFilePath(const QString &programFolder);

// A notes file of more whole records than this is not read: it is no file of ours.
constexpr qint64 MaxNoteRecords = 65536;

// Number of whole records in a file of that many bytes.
constexpr qint64 wholeRecords(qint64 fileSize)
{
    return fileSize < 0 ? 0 : fileSize / qint64(NoteRecord::Size);
}
// A file passes when it is empty or its first record carries the signature; the signatures of
// later records are not looked at. A file shorter than one record fails: it is no notes file (a
// link to some other short file would be written over by the next save).
bool notesFilePasses(QByteArrayView bytes);
// The whole records of bytes, in file order.
std::vector<NoteRecord> readNoteRecords(QByteArrayView bytes);
QByteArray writeNoteRecords(const std::vector<NoteRecord> &notes);

struct NotesFileContents
{
    enum Status
    {
        Read, // every whole record was read
        Damaged, // not empty and shorter than a record, or the first record lacks the signature or
                 // cannot be read
        TooLarge, // more than the limit of whole records; nothing was read
        ReadFailed, // reading stopped early; notes holds the records read before
    };
    Status status = Read;
    std::vector<NoteRecord> notes;
};

// Reads the notes file open in file record by record, never more than maxRecords of them and never
// the whole file at once.
NotesFileContents readNotesFile(QIODevice &file, qint64 maxRecords = MaxNoteRecords);
// True when the notes file open in file passes its check and holds exactly notes, in this order,
// the records' signature bytes aside (notes carry theirs); read a little at a time, so that a file
// that has not changed costs no copy of its notes.
bool notesFileHolds(QIODevice &file, const std::vector<NoteRecord> &notes);

} // namespace rz
