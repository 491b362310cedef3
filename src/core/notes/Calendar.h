#pragma once

#include "core/notes/NoteRecord.h"
#include "core/notes/NotesFile.h"

#include <QString>
#include <vector>

namespace rz {

class Clock;
class NotesList;

// What TCalendar::load() found in the notes file and did with it. message is the text the user is
// to be shown (in a box captioned TCalendar::DamagedFileCaption) for Damaged, Unreadable and
// NotAFile, empty otherwise.
struct NotesLoad
{
    enum Status
    {
        // Every whole record was read.
        Read,
        // No notes file: the store stays empty.
        Missing,
        // A read failed part way: the store keeps the records read before.
        ReadFailed,
        // The file failed its check (see load()); putAside says whether it went aside.
        Damaged,
        // The file is there but cannot be opened; it is left as it is.
        Unreadable,
        // A folder, pipe or device stands in the file's place; it is left as it is.
        NotAFile
    };
    Status status = Missing;
    // For Damaged: the file was moved or copied beside itself with ".bak" appended and emptied.
    bool putAside = false;
    QString message;

    bool ok() const { return status == Read; }
};

// The note store: the user's calendar notes in memory, sorted by month and day, read from and
// written to the notes file, and mirrored into the notes list when there is one. Used on the
// user-interface thread only.
class TCalendar final
{
public:
    // Shown when the notes file fails its check, before the file is put aside and emptied.
    static const QString DamagedFileText;
    static const QString DamagedFileCaption;
    // Shown (with the file's path and the reason) when the notes file is there but cannot be read;
    // the file is left as it is.
    static const QString UnreadableFileText;
    // Shown (with the file's path and what is there, see notAFileWhat) when a folder, pipe or device
    // stands in the notes file's place; it is left as it is.
    static const QString NotAFileText;
    static QString notAFileWhat(const QString &path);

    // What load() does with a notes file that fails its check.
    enum class DamagedFile
    {
        PutAside,
        LeaveAlone
    };

    // list may be null: then the store keeps no list. The store starts empty; call load() once.
    TCalendar(NotesList *list, const QString &path, const Clock &clock);
    TCalendar(const TCalendar &) = delete;
    TCalendar &operator=(const TCalendar &) = delete;

    // Reads the notes file record by record and says what it found; it shows nothing itself. No
    // file: Missing, the store stays empty. A file whose first record lacks the signature, or that
    // is not empty and shorter than one record, or that holds more than MaxNoteRecords records (no
    // notes file, whatever it is): Damaged with the damaged-file message. With PutAside (the
    // program's user is told by that message) the file is then copied beside itself with ".bak"
    // appended and, once that copy is safe, emptied; a file too large is moved to that name whole
    // (never read, never copied) and an empty one takes its place; a damaged file that is a symbolic
    // link: the link itself is moved to that name and a new empty file takes its place, so nothing
    // is written where it leads. Whatever is written is written under the file's write lock, and
    // only when the file still fails its check once the lock is held. With LeaveAlone the file stays
    // as it is. A file that cannot be opened (no permission): Unreadable with its message, and it is
    // left alone. A folder, pipe or device in its place: NotAFile with a message that says what is
    // there, and it is left alone. Otherwise Read when every whole record was read, ReadFailed when
    // a read failed (the records read so far are kept); the notes are sorted and the list refilled.
    NotesLoad load(DamagedFile damaged = DamagedFile::PutAside);
    // Drops expired notes, sorts, stamps the signature on every note and replaces the file
    // atomically: a failed save leaves the previous file whole. The file's write lock is held from
    // the read of the file to its replacement; when another writer holds it for more than a few
    // seconds, nothing is written and the error says so. False when the file was not written,
    // with the reason in error (Polish) when given. Another program may have changed the file since
    // it was last read or written here (an import from the command line): its notes are taken in
    // first, together with the changes made here (see takeInChangesOnDisk). A file that exists but
    // cannot be read is never replaced.
    bool save(QString *error = nullptr);
    // Sorts, stamps the signature on every note and replaces the file atomically, dropping nothing;
    // changes on disk are taken in as by save().
    bool write(QString *error = nullptr);

    int count() const { return int(m_notes.size()); }
    bool indexValid(int index) const { return index >= 0 && index < count(); }
    // The stored note, or null for an index that is not valid. An edit through it does not re-sort.
    NoteRecord *item(int index);
    const NoteRecord *item(int index) const;
    // Appends a copy with the signature stamped, sorts and refreshes the list.
    void insert(const NoteRecord &note);
    // Appends copies of many notes the same way, then sorts and refreshes the list once.
    void insert(const std::vector<NoteRecord> &notes);
    // Removes the note and refreshes the list; an index that is not valid changes nothing.
    void remove(int index);
    // Stable ascending sort by month, then day; the year takes no part.
    void sort();
    // Removes one-off notes dated before yesterday; recurring notes and notes whose stored date is
    // no calendar date stay. Refreshes the list once when anything went.
    void removeExpired();
    // Refills the list with the titles in store order and runs its click handler.
    void refreshList();
    // Mirrors the store into a list made later (null for none); it is filled at the next refresh.
    void setList(NotesList *list) { m_list = list; }
    // When the file holds other notes than it did after the last load or save here (another program
    // changed it: an import from the command line), makes the store the file's notes with this
    // store's own changes since then applied to them, sorted, and refreshes the list: notes added
    // or edited here are kept, notes deleted or edited here leave the file's notes where they are
    // still as they were. False (nothing changed) when the file is there but cannot be read; a
    // missing file or one that fails its check changes nothing either.
    bool takeInChangesOnDisk(QString *error = nullptr);
    // The notes block of today's notes for the info page; empty when no note falls on today.
    QString renderBlock() const;

    const std::vector<NoteRecord> &notes() const { return m_notes; }
    const QString &path() const { return m_path; }

private:
    bool putDamagedFileAside();
    bool setDamagedFileAside(NotesFileContents::Status status);
    QString backupPath() const;
    bool writeFile(QString *error);

    std::vector<NoteRecord> m_notes;
    // The notes as the file held them after the last load or save here, signatures stamped.
    std::vector<NoteRecord> m_onDisk;
    NotesList *m_list;
    QString m_path;
    const Clock &m_clock;
};

} // namespace rz
