#include "core/notes/Calendar.h"

#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "core/notes/NotesBlock.h"
#include "core/notes/NotesFile.h"
#include "core/notes/NotesList.h"
#include "core/platform/Clock.h"
#include "core/platform/MessageBoxes.h"

#include <QFile>
#include <algorithm>

namespace rz {

const QString TCalendar::DamagedFileText = QStringLiteral(
    "Dane kalendarza są uszkodzone lub pochodzą ze stareszej\r\nwersji programu. Zostaną onie usunięte.");
const QString TCalendar::DamagedFileCaption = QStringLiteral("Błąd");

TCalendar::TCalendar(NotesList *list, const QString &path, const Clock &clock, MessageBoxes &messageBoxes)
    : m_list(list)
    , m_path(path)
    , m_clock(clock)
    , m_messageBoxes(messageBoxes)
{
}

bool TCalendar::load()
{
    QFile file;
    switch (openRegularFile(m_path, file)) {
    case RegularFileOpen::Missing:
        return false;
    case RegularFileOpen::NotRegular:
        // A folder, pipe or device in the file's place cannot be read as notes: report it and
        // leave it alone.
        m_messageBoxes.show(DamagedFileText, DamagedFileCaption, MessageIcon::Error);
        return false;
    case RegularFileOpen::Failed:
        handleDamagedFile();
        return false;
    case RegularFileOpen::Opened:
        break;
    }
    NotesFileContents contents = readNotesFile(file);
    file.close();
    switch (contents.status) {
    case NotesFileContents::TooLarge:
        handleOversizedFile();
        return false;
    case NotesFileContents::Damaged:
        handleDamagedFile();
        return false;
    case NotesFileContents::Read:
    case NotesFileContents::ReadFailed:
        break;
    }
    m_notes = std::move(contents.notes);
    sort();
    refreshList();
    return contents.status == NotesFileContents::Read;
}

void TCalendar::handleDamagedFile()
{
    m_messageBoxes.show(DamagedFileText, DamagedFileCaption, MessageIcon::Error);
    // Empty the file only once its bytes are safe beside it, so the user's notes survive a message
    // they cannot refuse.
    if (copyFileAtomically(m_path, backupPath()))
        saveFileAtomically(m_path, QByteArray());
}

void TCalendar::handleOversizedFile()
{
    m_messageBoxes.show(DamagedFileText, DamagedFileCaption, MessageIcon::Error);
    // Too large to copy (it may claim gigabytes): the file itself goes aside, and is left where it
    // is when it cannot be moved.
    if (moveFile(m_path, backupPath()))
        saveFileAtomically(m_path, QByteArray());
}

QString TCalendar::backupPath() const
{
    return m_path + QStringLiteral(".bak");
}

bool TCalendar::save()
{
    removeExpired();
    return write();
}

bool TCalendar::write()
{
    sort();
    // The file is checked by its first record only, and sorting may bring any note first: every
    // note written carries the signature, so a saved file always loads again.
    for (NoteRecord &note : m_notes)
        note.stampSignature();
    return saveFileAtomically(m_path, writeNoteRecords(m_notes));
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
    std::stable_sort(m_notes.begin(), m_notes.end(), [](const NoteRecord &a, const NoteRecord &b) {
        return a.month() != b.month() ? a.month() < b.month() : a.day() < b.day();
    });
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
        m_list->append(note.title());
    m_list->endUpdate();
    m_list->runClickHandler(*this);
}

QString TCalendar::renderBlock() const
{
    return renderNotesBlock(m_notes, m_clock.now().date());
}

} // namespace rz
