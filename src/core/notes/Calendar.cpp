#include "core/notes/Calendar.h"

#include "base/FileWriteLock.h"
#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "core/notes/NotesBlock.h"
#include "core/notes/NotesFile.h"
#include "core/notes/NotesList.h"
#include "core/platform/Clock.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <type_traits>

namespace rz {

const QString TCalendar::DamagedFileText = QStringLiteral(
    "Dane kalendarza są uszkodzone lub pochodzą ze stareszej\r\nwersji programu. Zostaną onie usunięte.");
const QString TCalendar::DamagedFileCaption = QStringLiteral("Błąd");
const QString TCalendar::UnreadableFileText = QStringLiteral(
    "Nie można odczytać pliku notatek\r\n%1\r\n(%2). Plik pozostaje bez zmian; notatek nie można zapisać, "
    "dopóki nie będzie można go odczytać.");
const QString TCalendar::NotAFileText = QStringLiteral(
    "W miejscu pliku notatek\r\n%1\r\njest %2. Notatek nie można zapisać, dopóki się go stamtąd nie "
    "przeniesie lub nie usunie.");

QString TCalendar::notAFileWhat(const QString &path)
{
    return QFileInfo(path).isDir() ? QStringLiteral("folder")
                                   : QStringLiteral("plik specjalny (potok, gniazdo lub urządzenie)");
}

namespace {

QString unreadableReason(RegularFileOpen result)
{
    return result == RegularFileOpen::Denied ? QStringLiteral("brak uprawnień")
                                             : QStringLiteral("błąd odczytu");
}

QString unreadableOnDiskText(RegularFileOpen result)
{
    return QStringLiteral("nie można odczytać pliku, który jest na dysku (%1), a zapis zastąpiłby notatki, "
                          "których program nie zna")
        .arg(unreadableReason(result));
}

std::vector<NoteRecord> stamped(std::vector<NoteRecord> notes)
{
    for (NoteRecord &note : notes)
        note.stampSignature();
    return notes;
}

// The notes of theirs with what changed from base to mine applied: each note of base that mine no
// longer holds (deleted, or edited into another) leaves theirs when theirs still holds it as it
// was; each note of mine that base did not hold (added, or an edit's result) joins. So both sides'
// additions and edits are kept, and neither side's deletion removes what the other changed.
std::vector<NoteRecord> mergeNoteChanges(const std::vector<NoteRecord> &base,
    const std::vector<NoteRecord> &mine, const std::vector<NoteRecord> &theirs)
{
    QHash<QByteArray, int> unmatchedBase;
    for (const NoteRecord &note : base)
        ++unmatchedBase[note.toBytes()];
    std::vector<NoteRecord> added;
    for (const NoteRecord &note : mine) {
        int &left = unmatchedBase[note.toBytes()];
        if (left > 0)
            --left;
        else
            added.push_back(note);
    }
    // What is left of base is what went here.
    std::vector<NoteRecord> merged;
    merged.reserve(theirs.size() + added.size());
    for (const NoteRecord &note : theirs) {
        const auto gone = unmatchedBase.find(note.toBytes());
        if (gone != unmatchedBase.end() && *gone > 0)
            --*gone;
        else
            merged.push_back(note);
    }
    merged.insert(merged.end(), added.begin(), added.end());
    return merged;
}

} // namespace

TCalendar::TCalendar(NotesList *list, const QString &path, const Clock &clock)
    : m_list(list)
    , m_path(path)
    , m_clock(clock)
{
}

NotesLoad TCalendar::load(DamagedFile damaged)
{
    QFile file;
    const RegularFileOpen opened = openRegularFile(m_path, file);
    switch (opened) {
    case RegularFileOpen::Missing:
        return {};
    case RegularFileOpen::NotRegular:
        // A folder, pipe or device in the file's place cannot be read as notes: say what is there
        // and leave it alone.
        return { NotesLoad::NotAFile, false, NotAFileText.arg(displayPath(m_path), notAFileWhat(m_path)) };
    case RegularFileOpen::Denied:
    case RegularFileOpen::Failed:
        // Nothing is known about its notes: it is no damaged file, and it stays as it is.
        return { NotesLoad::Unreadable, false, UnreadableFileText.arg(m_path, unreadableReason(opened)) };
    case RegularFileOpen::Opened:
        break;
    }
    NotesFileContents contents = readNotesFile(file);
    file.close();
    switch (contents.status) {
    case NotesFileContents::TooLarge:
    case NotesFileContents::Damaged:
        return { NotesLoad::Damaged, damaged == DamagedFile::PutAside && putDamagedFileAside(),
            DamagedFileText };
    case NotesFileContents::Read:
    case NotesFileContents::ReadFailed:
        break;
    }
    m_notes = std::move(contents.notes);
    m_onDisk = stamped(m_notes);
    sort();
    refreshList();
    return { contents.status == NotesFileContents::Read ? NotesLoad::Read : NotesLoad::ReadFailed, false,
        QString() };
}

bool TCalendar::putDamagedFileAside()
{
    // Another writer may have replaced the file since it was read: only a file that still fails
    // its check goes aside.
    FileWriteLock lock(m_path);
    if (!lock.lock())
        return false;
    QFile file;
    if (openRegularFile(m_path, file) != RegularFileOpen::Opened)
        return false;
    const NotesFileContents::Status status = readNotesFile(file).status;
    file.close();
    return (status == NotesFileContents::Damaged || status == NotesFileContents::TooLarge)
        && setDamagedFileAside(status);
}

bool TCalendar::setDamagedFileAside(NotesFileContents::Status status)
{
    // A link goes aside itself: emptying the file would write where it leads, which may be any
    // file. A file too large to copy (it may claim gigabytes) goes aside whole.
    if (status == NotesFileContents::TooLarge || QFileInfo(m_path).isSymLink()) {
        // A rename moves a link, not what it leads to; the file stays where it is when it cannot
        // be moved.
        return moveFile(m_path, backupPath()) && saveFileAtomically(m_path, QByteArray());
    }
    // Empty the file only once its bytes are safe beside it, so the user's notes survive being put
    // aside.
    return copyFileAtomically(m_path, backupPath()) && saveFileAtomically(m_path, QByteArray());
}

QString TCalendar::backupPath() const
{
    return m_path + QStringLiteral(".bak");
}

bool TCalendar::save(QString *error)
{
    // Held from the read of what is on disk to the rename, so that a writer in another program
    // (an import) waits, then reads and keeps what this one wrote, and the other way round.
    FileWriteLock lock(m_path);
    if (!lock.lock(error) || !takeInChangesOnDisk(error))
        return false;
    removeExpired();
    return writeFile(error);
}

bool TCalendar::write(QString *error)
{
    FileWriteLock lock(m_path);
    return lock.lock(error) && takeInChangesOnDisk(error) && writeFile(error);
}

bool TCalendar::takeInChangesOnDisk(QString *error)
{
    QFile file;
    const RegularFileOpen opened = openRegularFile(m_path, file);
    switch (opened) {
    case RegularFileOpen::Missing:
    case RegularFileOpen::NotRegular:
        return true;
    case RegularFileOpen::Denied:
    case RegularFileOpen::Failed:
        if (error)
            *error = unreadableOnDiskText(opened);
        return false;
    case RegularFileOpen::Opened:
        break;
    }
    // Mostly the file is as this store last saw it: that is found without a copy of its notes.
    if (notesFileHolds(file, m_onDisk))
        return true;
    if (!file.seek(0)) {
        if (error)
            *error = unreadableOnDiskText(RegularFileOpen::Failed);
        return false;
    }
    NotesFileContents contents = readNotesFile(file);
    file.close();
    // A file that fails its check now is replaced by this store's notes, as before; a link to one
    // goes aside first, so that nothing is written where it leads.
    if (contents.status == NotesFileContents::Damaged || contents.status == NotesFileContents::TooLarge) {
        if (QFileInfo(m_path).isSymLink() && !moveFile(m_path, backupPath())) {
            if (error)
                *error = QStringLiteral("plik jest dowiązaniem do pliku, który nie jest plikiem notatek, "
                                        "i nie można go odsunąć");
            return false;
        }
        return true;
    }
    if (contents.status != NotesFileContents::Read)
        return true;
    std::vector<NoteRecord> theirs = stamped(std::move(contents.notes));
    if (theirs == m_onDisk)
        return true;
    m_notes = mergeNoteChanges(m_onDisk, stamped(m_notes), theirs);
    m_onDisk = std::move(theirs);
    sort();
    refreshList();
    return true;
}

bool TCalendar::writeFile(QString *error)
{
    // More records than the reader takes would make the next load put the whole file aside (the
    // notes taken in from disk may have brought the store past the limit).
    if (count() > MaxNoteRecords) {
        if (error)
            *error = QStringLiteral("za dużo notatek: %1, a plik mieści najwyżej %2")
                         .arg(count())
                         .arg(MaxNoteRecords);
        return false;
    }
    sort();
    // The file is checked by its first record only, and sorting may bring any note first: every
    // note written carries the signature, so a saved file always loads again.
    for (NoteRecord &note : m_notes)
        note.stampSignature();
    // The records lie back to back in memory as in the file: they are written from where they are,
    // without a copy of all of them (18 MB for a full file).
    static_assert(sizeof(NoteRecord) == NoteRecord::Size && std::is_trivially_copyable_v<NoteRecord>);
    const QByteArray records = QByteArray::fromRawData(
        reinterpret_cast<const char *>(m_notes.data()), qsizetype(m_notes.size() * NoteRecord::Size));
    if (!saveFileAtomically(m_path, records, error))
        return false;
    m_onDisk = m_notes;
    return true;
}

NoteRecord *TCalendar::item(int index)
{
    return indexValid(index) ? &m_notes[std::size_t(index)] : nullptr;
}

const NoteRecord *TCalendar::item(int index) const
{
    return indexValid(index) ? &m_notes[std::size_t(index)] : nullptr;
}

void TCalendar::insert(const NoteRecord &note)
{
    m_notes.push_back(note);
    m_notes.back().stampSignature();
    sort();
    refreshList();
}

void TCalendar::insert(const std::vector<NoteRecord> &notes)
{
    if (notes.empty())
        return;
    m_notes.reserve(m_notes.size() + notes.size());
    for (const NoteRecord &note : notes) {
        m_notes.push_back(note);
        m_notes.back().stampSignature();
    }
    sort();
    refreshList();
}

void TCalendar::remove(int index)
{
    if (!indexValid(index))
        return;
    m_notes.erase(m_notes.begin() + index);
    refreshList();
}

void TCalendar::sort()
{
    const auto earlier = [](const NoteRecord &a, const NoteRecord &b) {
        return a.month() != b.month() ? a.month() < b.month() : a.day() < b.day();
    };
    // Mostly the notes are in order already (a file this store saved, a save after a save) or
    // only the ones added at the end are not (an insert, an import): those are sorted alone and
    // merged in, which keeps the order a stable sort of all of them gives, without moving every
    // record through a buffer of half of them (9 MB for a full store) that the heap then keeps.
    const auto disordered = std::is_sorted_until(m_notes.begin(), m_notes.end(), earlier);
    if (disordered == m_notes.end())
        return;
    std::stable_sort(disordered, m_notes.end(), earlier);
    std::inplace_merge(m_notes.begin(), disordered, m_notes.end(), earlier);
}

void TCalendar::removeExpired()
{
    const QDate today = m_clock.now().date();
    const auto removed
        = std::erase_if(m_notes, [&today](const NoteRecord &note) { return isExpired(note, today); });
    if (removed > 0)
        refreshList();
}

void TCalendar::refreshList()
{
    if (!m_list)
        return;
    m_list->beginUpdate();
    m_list->clear();
    for (const NoteRecord &note : m_notes)
        m_list->append(note);
    m_list->endUpdate();
    m_list->runClickHandler(*this);
}

QString TCalendar::renderBlock() const
{
    return renderNotesBlock(m_notes, m_clock.now().date());
}

} // namespace rz
