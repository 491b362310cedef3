/*
 * Converts between the bytes of a notes file and NoteRecord values, from a buffer in memory or in
 * chunks from an open device. readNotesFile and notesFileHolds take the record count from the
 * device's size and then read sequentially, so the device must be open for reading and stand at
 * its start.
 */
#include "core/notes/NotesFile.h"

#include <QIODevice>
#include <algorithm>

namespace rz {

namespace {

// Needs index below wholeRecords(bytes.size()); the callers make sure of that before they call.
NoteRecord recordAt(QByteArrayView bytes, qint64 index)
{
    const auto *at = reinterpret_cast<const std::uint8_t *>(bytes.data()) + index * qint64(NoteRecord::Size);
    return NoteRecord(std::span<const std::uint8_t, NoteRecord::Size>(at, NoteRecord::Size));
}

} // namespace

QString notesFilePath(const QString &programFolder)
{
    return programFolder + QStringLiteral("calendar.dat");
}

bool notesFilePasses(QByteArrayView bytes)
{
    // The record count is tested before recordAt, which would otherwise read past the end of a
    // short buffer.
    return bytes.isEmpty() || (wholeRecords(bytes.size()) > 0 && recordAt(bytes, 0).hasSignature());
}

std::vector<NoteRecord> readNoteRecords(QByteArrayView bytes)
{
    const qint64 count = wholeRecords(bytes.size());
    std::vector<NoteRecord> notes;
    notes.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i)
        notes.push_back(recordAt(bytes, i));
    return notes;
}

NotesFileContents readNotesFile(QIODevice &file, qint64 maxRecords)
{
    NotesFileContents contents;
    const qint64 records = wholeRecords(file.size());
    if (records > maxRecords) {
        contents.status = NotesFileContents::TooLarge;
        return contents;
    }
    // Bytes that are not even one record are no notes file, whatever else they are.
    if (records == 0) {
        if (file.size() > 0)
            contents.status = NotesFileContents::Damaged;
        return contents;
    }
    // The check reads the first record only: a file too short to give it back counts as damaged.
    const QByteArray first = file.read(qint64(NoteRecord::Size));
    // The size needs its own test: a failed read gives empty bytes, and notesFilePasses accepts
    // those. It also guarantees the one record that front() takes below.
    if (first.size() != qsizetype(NoteRecord::Size) || !notesFilePasses(first)) {
        contents.status = NotesFileContents::Damaged;
        return contents;
    }
    contents.notes.reserve(std::size_t(records));
    contents.notes.push_back(readNoteRecords(first).front());
    constexpr qint64 ChunkRecords = 256;
    while (qint64(contents.notes.size()) < records) {
        // The first record is already in, so 600 records arrive as 1, 256, 256 and 87.
        const qint64 wanted = std::min(ChunkRecords, records - qint64(contents.notes.size()));
        const QByteArray chunk = file.read(wanted * qint64(NoteRecord::Size));
        const std::vector<NoteRecord> notes = readNoteRecords(chunk);
        contents.notes.insert(contents.notes.end(), notes.begin(), notes.end());
        // A short chunk still adds its whole records; leaving the loop here also keeps a device
        // that gives no more bytes from being read for ever.
        if (qint64(notes.size()) != wanted) {
            contents.status = NotesFileContents::ReadFailed;
            break;
        }
    }
    return contents;
}

bool notesFileHolds(QIODevice &file, const std::vector<NoteRecord> &notes)
{
    const qint64 records = wholeRecords(file.size());
    if (records != qint64(notes.size()) || (records == 0 && file.size() > 0))
        return false;
    constexpr qint64 ChunkRecords = 256;
    for (qint64 at = 0; at < records;) {
        const qint64 wanted = std::min(ChunkRecords, records - at);
        const QByteArray chunk = file.read(wanted * qint64(NoteRecord::Size));
        if (wholeRecords(chunk.size()) != wanted || (at == 0 && !notesFilePasses(chunk)))
            return false;
        // at runs on across chunks while i restarts: record 0 of the second chunk is compared with
        // notes[256].
        for (qint64 i = 0; i < wanted; ++i, ++at) {
            NoteRecord note = recordAt(chunk, i);
            // Only record 0 had its signature checked; stamping the copy keeps a later record's
            // differing signature from counting as a change.
            note.stampSignature();
            if (!(note == notes[std::size_t(at)]))
                return false;
        }
    }
    return true;
}

// No notes give empty bytes, which notesFilePasses accepts; otherwise the first note must already
// carry its signature, as nothing is stamped here.
QByteArray writeNoteRecords(const std::vector<NoteRecord> &notes)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(notes.size() * NoteRecord::Size));
    for (const NoteRecord &note : notes)
        bytes.append(reinterpret_cast<const char *>(note.bytes().data()), qsizetype(NoteRecord::Size));
    return bytes;
}

} // namespace rz
