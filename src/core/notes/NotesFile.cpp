#include "core/notes/NotesFile.h"

namespace rz {

namespace {

NoteRecord recordAt(QByteArrayView bytes, qint64 index)
{
    const auto *at = reinterpret_cast<const std::uint8_t *>(bytes.data()) + index * qint64(NoteRecord::Size);
    return NoteRecord(std::span<const std::uint8_t, NoteRecord::Size>(at, NoteRecord::Size));
}

} // namespace

bool notesFilePasses(QByteArrayView bytes)
{
    return wholeRecords(bytes.size()) == 0 || recordAt(bytes, 0).hasSignature();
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

QByteArray writeNoteRecords(const std::vector<NoteRecord> &notes)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(notes.size() * NoteRecord::Size));
    for (const NoteRecord &note : notes)
        bytes.append(reinterpret_cast<const char *>(note.bytes().data()), qsizetype(NoteRecord::Size));
    return bytes;
}

} // namespace rz
