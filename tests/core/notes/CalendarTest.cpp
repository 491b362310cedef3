/*
 * Drives TCalendar through loading, inserting, editing, removing and saving against a real file in
 * a temporary folder. The checks compare the bytes on disk, the .bak file beside them, the notes
 * in memory and the calls the notes list received. In the usual path writeFile() prepares the
 * file, load() reports a NotesLoad status, changes go in through insert(), remove() or item(), and
 * save() combines them with what the file holds by then. The fake clock stands at 10 May 2005, and
 * a save measures past notes against that date. Tests that need several starting states build
 * their own TCalendar on the same path instead of using the fixture's store.
 */
#include "core/notes/Calendar.h"

#include "NotesFakes.h"
#include "TestEnvironment.h"
#include "base/FileWriteLock.h"
#include "base/SaveFile.h"
#include "core/notes/NotesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace rz {
namespace {

using test::makeNote;
using test::readFile;
using test::writeFile;

class CalendarTest : public ::testing::Test
{
protected:
    // Relies on m_dir, so it gives a usable path only once that member has been built; the
    // initialiser of store calls it.
    QString path() const { return m_dir.path() + QStringLiteral("/calendar.dat"); }
    // The backup lies in the same folder as the notes file. A relative link moved from one name to
    // the other therefore still leads to the same target.
    QString backupPath() const { return path() + QStringLiteral(".bak"); }
    QStringList titles() const
    {
        QStringList out;
        for (const NoteRecord &note : store.notes())
            out << note.title();
        return out;
    }

    // Declaration order matters here: store is built last because its initialiser takes the list,
    // the folder's path and the clock. It is also destroyed first, while the objects it was given
    // still exist.
    QTemporaryDir m_dir;
    // With today at 10 May 2005, yesterday is 9 May, the oldest date a one-off note may carry and
    // still survive a save. Notes meant to be kept are dated later than that or are birthdays and
    // anniversaries.
    test::FakeClock clock { QDateTime(QDate(2005, 5, 10), QTime(15, 30)) };
    test::RecordingNotesList list;
    TCalendar store { &list, path(), clock };
};

// A missing file is not ok(), yet it comes without a message, so a caller must look at the status
// to tell it from a failure. Loading neither creates the file nor touches the list.
TEST_F(CalendarTest, MissingFileLoadsNothingSilently)
{
    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Missing);
    EXPECT_FALSE(loaded.ok());
    EXPECT_TRUE(loaded.message.isEmpty());
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(list.calls.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path()));
}

// Zero bytes are zero records, so the status is Read and not Damaged. This is also the state in
// which a damaged file is left once its bytes have been put aside.
TEST_F(CalendarTest, EmptyFileLoadsEmpty)
{
    ASSERT_TRUE(writeFile(path(), QByteArray()));
    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Read);
    EXPECT_TRUE(loaded.message.isEmpty());
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

// Bytes that are not even one record are no notes file: they are damaged like a file whose first
// record is unsigned, kept aside and emptied; nothing else of theirs is written.
TEST_F(CalendarTest, FilesShorterThanARecordAreDamaged)
{
    // A record takes 276 bytes, the last four being its signature at offsets 272 to 275. The sizes
    // 1 and 275 are thus the two ends of the range that holds something but no whole record.
    for (const qsizetype size : { 1, 275 }) {
        const QByteArray bytes(size, '\x7F');
        ASSERT_TRUE(writeFile(path(), bytes));
        // Clears the backup of the pass before, so that the bytes compared below can only come
        // from this load.
        QFile::remove(backupPath());
        TCalendar fresh(&list, path(), clock);
        const NotesLoad loaded = fresh.load();
        EXPECT_EQ(loaded.status, NotesLoad::Damaged) << size;
        EXPECT_TRUE(loaded.putAside) << size;
        EXPECT_EQ(fresh.count(), 0) << size;
        EXPECT_EQ(loaded.message, TCalendar::DamagedFileText);
        EXPECT_EQ(readFile(backupPath()), bytes) << size;
        EXPECT_EQ(QFileInfo(path()).size(), 0) << size;
    }
}

TEST_F(CalendarTest, IncompleteLastRecordIsIgnoredAndGoneAfterSave)
{
    const NoteRecord note = makeNote(ntMeeting, QStringLiteral("Jan"), QDate(2005, 6, 1));
    // The file is one whole record of 276 bytes and 24 stray ones, 300 in total. One complete
    // record with a signature is enough for the status Read; the remainder is passed over without
    // a message.
    ASSERT_TRUE(writeFile(path(), note.toBytes() + QByteArray(24, 'x')));

    EXPECT_EQ(store.load().status, NotesLoad::Read);
    ASSERT_EQ(store.count(), 1);
    EXPECT_EQ(*store.item(0), note);
    EXPECT_EQ(list.items, QStringList { QStringLiteral("Jan") });

    // The save writes whole records from memory, so the stray tail has no way back into the file.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(readFile(path()), note.toBytes());
}

TEST_F(CalendarTest, DamagedFileIsReportedKeptAsideAndEmptied)
{
    NoteRecord old = makeNote(ntTask, QStringLiteral("stara"), QDate(2005, 7, 1));
    QByteArray bytes = old.toBytes();
    // Offset 272 is the first byte of the first record's signature. Changing it condemns the whole
    // file, even though the second record appended below is signed and intact.
    bytes[272] = 2; // an older program's signature
    bytes += makeNote(ntTask, QStringLiteral("druga"), QDate(2005, 7, 2)).toBytes() + "tail";
    ASSERT_TRUE(writeFile(path(), bytes));

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Damaged);
    // putAside tells the caller whether the old bytes were kept. The backup must hold the file
    // byte for byte, the intact second record and the four bytes of tail included.
    EXPECT_TRUE(loaded.putAside);
    EXPECT_EQ(loaded.message,
        QStringLiteral("Dane kalendarza są uszkodzone lub pochodzą ze stareszej\r\n"
                       "wersji programu. Zostaną onie usunięte."));
    EXPECT_EQ(TCalendar::DamagedFileCaption, QStringLiteral("Błąd"));
    EXPECT_EQ(store.count(), 0);
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
    EXPECT_EQ(readFile(backupPath()), bytes);

    // The emptied file loads quietly from then on.
    TCalendar again(nullptr, path(), clock);
    // Loading again finds an empty file, which is Read. If the first load had left the damaged
    // bytes in place, the user would get the same warning at each start.
    EXPECT_EQ(again.load().status, NotesLoad::Read);
}

TEST_F(CalendarTest, DamagedFileStaysWholeWhenItCannotBeKeptAside)
{
    // One record's length exactly, so the size is acceptable and it is the signature that makes
    // the file damaged.
    const QByteArray bytes(276, '\0');
    ASSERT_TRUE(writeFile(path(), bytes));
    // A folder at the backup's name makes the copy fail. Emptying the notes file must therefore
    // depend on the copy having succeeded, or the bytes would be lost from both places.
    ASSERT_TRUE(QDir().mkpath(backupPath())); // nothing can be written there

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Damaged);
    EXPECT_FALSE(loaded.putAside);
    EXPECT_EQ(loaded.message, TCalendar::DamagedFileText);
    EXPECT_EQ(readFile(path()), bytes);
}

// Identifies a file independently of its name, which is how a rename is told from a copy. Links
// are followed, since stat() is used and not lstat(); 0 stands for a path that could not be
// examined.
ino_t inode(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A file past the limit is never read into memory: a sparse file claims the size without the disk.
TEST_F(CalendarTest, FileOverTheLimitIsReportedAndMovedAsideWhole)
{
    // One record too many: 65537 records of 276 bytes are 18,088,212 bytes. The second size, 30 <<
    // 30, is about 32 billion bytes and needs the qint64 cast because the shift would overflow an
    // int.
    const qint64 overLimit = (MaxNoteRecords + 1) * qint64(NoteRecord::Size);
    for (const qint64 size : { overLimit, qint64(30) << 30 }) {
        const QByteArray first = makeNote(ntTask, QStringLiteral("pierwsza"), QDate(2005, 7, 1)).toBytes();
        ASSERT_TRUE(writeFile(path(), first));
        // truncate() extends the file with a hole behind a valid, signed first record. Nothing but
        // the size can then be the reason for the status Damaged.
        ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), size), 0);
        // An older backup is already there, so moving the file aside has to replace it and not
        // stop at the occupied name.
        ASSERT_TRUE(writeFile(backupPath(), "an older copy"));
        // Taken before the load, because afterwards the path names a new, empty file. A renamed
        // file keeps its inode number, while a copy would have one of its own.
        const ino_t original = inode(path());
        TCalendar fresh(&list, path(), clock);

        const NotesLoad loaded = fresh.load();
        EXPECT_EQ(loaded.status, NotesLoad::Damaged) << size;
        EXPECT_TRUE(loaded.putAside) << size;
        EXPECT_EQ(loaded.message, TCalendar::DamagedFileText);
        EXPECT_EQ(fresh.count(), 0);
        EXPECT_EQ(inode(backupPath()), original) << "moved, not copied";
        EXPECT_EQ(QFileInfo(backupPath()).size(), size);
        QFile kept(backupPath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Reads back no more than the first record. Reading the whole backup would bring the full
        // claimed size into memory, which the test is meant to avoid.
        EXPECT_EQ(kept.read(first.size()), first);
        EXPECT_TRUE(QFileInfo(path()).isFile());
        EXPECT_EQ(QFileInfo(path()).size(), 0);
        // Removes the huge backup, so the next pass can write its small older copy into a file of
        // its own.
        QFile::remove(backupPath());
    }
}

// A damaged file reached through a link: the link goes aside and a new file takes its place;
// whatever the link leads to is never written, whether the user's notes elsewhere or any other file.
TEST_F(CalendarTest, DamagedFileBehindALinkIsNeverWrittenThrough)
{
    QByteArray bytes = makeNote(ntTask, QStringLiteral("stara"), QDate(2005, 7, 1)).toBytes();
    bytes[272] = 2;
    const QString target = m_dir.path() + QStringLiteral("/elsewhere/notes.dat");
    ASSERT_TRUE(writeFile(target, bytes));
    // A relative target is resolved from the folder the link stands in. The link moves from
    // calendar.dat to calendar.dat.bak within one folder, so it still reaches elsewhere/notes.dat
    // afterwards.
    ASSERT_TRUE(QFile::link(QStringLiteral("elsewhere/notes.dat"), path())); // relative, as users make them

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Damaged);
    EXPECT_TRUE(loaded.putAside);
    EXPECT_EQ(loaded.message, TCalendar::DamagedFileText);
    EXPECT_EQ(readFile(target), bytes) << "the link's target is untouched";
    EXPECT_TRUE(QFileInfo(backupPath()).isSymLink()) << "the link itself went aside";
    // Reading the backup goes through the moved link, so equal bytes show both that the link still
    // resolves and that its target was not emptied.
    EXPECT_EQ(readFile(backupPath()), bytes) << "and still leads to the notes";
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_TRUE(QFileInfo(path()).isFile());
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

// A notes file replaced, after it was loaded, by a link to a short file of something else: the save
// puts the link aside and writes a notes file of its own; the file the link leads to keeps its
// bytes. A link to an empty file or to none is an empty notes file, written through.
TEST_F(CalendarTest, SaveNeverWritesThroughALinkToAShortFile)
{
    // The store starts from an empty file and gains one note in memory. The swap to a link happens
    // afterwards, so the save meets a file it has not seen at load time.
    ASSERT_TRUE(writeFile(path(), QByteArray()));
    ASSERT_TRUE(store.load().ok());
    store.insert(makeNote(ntMeeting, QStringLiteral("nowa"), QDate(2005, 8, 1)));
    const QString precious = m_dir.path() + QStringLiteral("/precious.txt");
    // Nine bytes are too few for a record, so this cannot be a notes file. Writing through the
    // link would destroy them, which is why the save must look at the path anew and not trust what
    // load() found.
    ASSERT_TRUE(writeFile(precious, "precious\n"));
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::link(precious, path()));

    EXPECT_TRUE(store.save());
    EXPECT_EQ(readFile(precious), QByteArray("precious\n"));
    EXPECT_TRUE(QFileInfo(backupPath()).isSymLink()) << "the link went aside";
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    // One record, the note inserted above: the foreign bytes are put aside with the link and add
    // nothing to the store.
    EXPECT_EQ(readNoteRecords(readFile(path())).size(), 1u);

    // With true the link leads to an empty file, with false to a name that does not exist. There
    // are no bytes to lose in either case, so the link stays and the notes arrive at its target.
    for (const bool targetExists : { true, false }) {
        const QString target = m_dir.path() + QStringLiteral("/elsewhere.dat");
        QFile::remove(target);
        if (targetExists)
            ASSERT_TRUE(writeFile(target, QByteArray()));
        // QFile::remove() takes away the name itself. In the first pass that is the notes file
        // just saved, in the second the link made by the first pass; the link's target is not
        // affected.
        ASSERT_TRUE(QFile::remove(path()));
        ASSERT_TRUE(QFile::link(target, path()));
        // The notes the file no longer holds were deleted there; one added here is kept.
        store.insert(makeNote(ntMeeting, QStringLiteral("jeszcze"), QDate(2005, 9, 1)));
        EXPECT_TRUE(store.save()) << targetExists;
        EXPECT_TRUE(QFileInfo(path()).isSymLink()) << targetExists;
        EXPECT_FALSE(readNoteRecords(readFile(target)).empty()) << targetExists;
    }
}

// A read-only folder, or a read-only notes file in a folder that is not, is named as the reason
// in the program's words, and nothing is written. Checked as an ordinary user would be.
TEST_F(CalendarTest, ReadOnlyFolderOrFileIsTheReasonTheSaveGives)
{
    const QByteArray bytes = makeNote(ntTask, QStringLiteral("moja"), QDate(2005, 7, 1)).toBytes();
    ASSERT_TRUE(writeFile(path(), bytes));
    ASSERT_TRUE(store.load().ok());
    store.insert(makeNote(ntMeeting, QStringLiteral("nowa"), QDate(2005, 8, 1)));
    // Each case names the path whose write permission is taken away and the exact reason expected.
    // The file case matters because its folder is writable again: replacing the file by a rename
    // would work there, yet the save has to refuse.
    const struct
    {
        QString chmodPath;
        QString reason;
    } cases[] = {
        { m_dir.path(), QStringLiteral("folder %1 jest tylko do odczytu").arg(m_dir.path()) },
        { path(), QStringLiteral("plik %1 jest tylko do odczytu").arg(path()) },
    };
    for (const auto &c : cases) {
        // Mode 0500 leaves reading and, for the folder, passing through. The save can still look
        // at the current notes and fails only where it has to write.
        ASSERT_EQ(::chmod(QFile::encodeName(c.chmodPath).constData(), 0500), 0);
        QString error;
        // Starts as true so that the expectation below fails unless save() really returned false.
        bool saved = true;
        {
            test::ScopedPermissionChecks asAUser;
            // AT_EACCESS asks with the effective user, the one that opening and creating files go
            // by, whereas plain access() would ask with the real one. If writing is still allowed,
            // the case proves nothing and the test is skipped.
            if (::faccessat(AT_FDCWD, QFile::encodeName(c.chmodPath).constData(), W_OK, AT_EACCESS) == 0)
                GTEST_SKIP() << "this test's user writes without permission";
            saved = store.save(&error);
        }
        // Permissions come back before the expectations, so that the file can be read for
        // comparison, the next case starts from a writable folder and the temporary folder can be
        // deleted.
        ASSERT_EQ(::chmod(QFile::encodeName(c.chmodPath).constData(), 0700), 0);
        EXPECT_FALSE(saved) << c.reason.toStdString();
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(readFile(path()), bytes);
    }
}

// A notes file that is there but cannot be read (no permission) is no damaged file: it is reported
// as unreadable, left where it is with its bytes, and no save replaces it while it cannot be read.
// Root reads any file, so the checks are made as an ordinary user's would be.
TEST_F(CalendarTest, UnreadableFileIsReportedAndNeverReplaced)
{
    const QByteArray bytes = makeNote(ntTask, QStringLiteral("moja"), QDate(2005, 7, 1)).toBytes();
    const QString folder = m_dir.path() + QStringLiteral("/locked");
    // Mode 0200 allows writing but not reading, so a save that merely tried to write would succeed
    // and wipe the notes. Mode 0600 on a folder lacks the execute bit, so a file inside cannot be
    // reached although the folder may be listed.
    const struct
    {
        const char *what;
        QString file;
        QString chmodPath;
        mode_t mode;
    } cases[] = {
        { "file without read permission", path(), path(), 0200 },
        { "folder that cannot be passed", folder + QStringLiteral("/calendar.dat"), folder, 0600 },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(c.file, bytes));
        ASSERT_EQ(::chmod(QFile::encodeName(c.chmodPath).constData(), c.mode), 0);
        // The path differs from case to case, so each needs a store of its own; the fixture's
        // store is bound to path().
        TCalendar unreadable(&list, c.file, clock);
        NotesLoad loaded;
        bool saved = true;
        QString error;
        {
            test::ScopedPermissionChecks asAUser;
            // Tries the real open first. A user who can read the file in spite of its mode would
            // see an ordinary load, and the expectations below would not apply.
            QFile probe(c.file);
            if (probe.open(QIODevice::ReadOnly))
                GTEST_SKIP() << "this test's user reads files without permission";
            loaded = unreadable.load();
            // Gives the save something to write. The refusal must hold even with a new note
            // waiting in memory, because the notes on disk were never taken in.
            unreadable.insert(makeNote(ntMeeting, QStringLiteral("nowa"), QDate(2005, 8, 1)));
            saved = unreadable.save(&error);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(c.chmodPath).constData(), 0700), 0);
        EXPECT_EQ(loaded.status, NotesLoad::Unreadable) << c.what;
        EXPECT_EQ(loaded.message, TCalendar::UnreadableFileText.arg(c.file, QStringLiteral("brak uprawnień")))
            << c.what;
        EXPECT_FALSE(saved) << c.what;
        EXPECT_TRUE(error.contains(QStringLiteral("brak uprawnień"))) << c.what << error.toStdString();
        EXPECT_EQ(readFile(c.file), bytes) << c.what;
        // No backup may appear: putting aside belongs to damaged files, and moving this one would
        // hide notes that become readable again once the permission is restored.
        EXPECT_FALSE(QFileInfo::exists(c.file + QStringLiteral(".bak"))) << c.what;
    }
}

TEST_F(CalendarTest, FileOverTheLimitStaysWholeWhenItCannotBeMovedAside)
{
    const qint64 size = (MaxNoteRecords + 1) * qint64(NoteRecord::Size);
    const QByteArray first = makeNote(ntTask, QStringLiteral("pierwsza"), QDate(2005, 7, 1)).toBytes();
    ASSERT_TRUE(writeFile(path(), first));
    ASSERT_EQ(::truncate(QFile::encodeName(path()).constData(), size), 0);
    // A folder with something in it can neither be overwritten by a rename nor be deleted as an
    // empty one could. The move has to fail, and the notes file must keep its full size under its
    // own name.
    ASSERT_TRUE(writeFile(backupPath() + QStringLiteral("/inside"), "x")); // a folder that is not empty

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::Damaged);
    EXPECT_FALSE(loaded.putAside);
    EXPECT_EQ(QFileInfo(path()).size(), size);
    EXPECT_TRUE(QFileInfo(backupPath()).isDir());
}

TEST_F(CalendarTest, FileAtTheLimitLoadsWhole)
{
    const NoteRecord note = makeNote(ntBirthday, QStringLiteral("Ala"), QDate(1990, 2, 3));
    // The limit itself is allowed: 65536 records, or 18,087,936 bytes, load whole, and one record
    // more is the case put aside above.
    ASSERT_TRUE(writeFile(path(), note.toBytes().repeated(MaxNoteRecords)));

    EXPECT_EQ(store.load().status, NotesLoad::Read);
    EXPECT_EQ(store.count(), MaxNoteRecords);
}

TEST_F(CalendarTest, FolderInTheFilesPlaceIsReportedAndLeftAlone)
{
    // A folder is neither damaged nor unreadable and has its own status, NotAFile. Both load() and
    // save() must leave it in place, since it may hold files of the user's.
    ASSERT_TRUE(QDir().mkpath(path()));

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::NotAFile);
    EXPECT_EQ(loaded.message, TCalendar::NotAFileText.arg(path(), QStringLiteral("folder")));
    EXPECT_TRUE(QFileInfo(path()).isDir());
    QString error;
    EXPECT_FALSE(store.save(&error));
    EXPECT_EQ(error, QStringLiteral("w miejscu pliku jest folder"));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(CalendarTest, PipeInTheFilesPlaceDoesNotBlockTheLoad)
{
    // Opening a pipe for reading waits until something opens it for writing, and here nothing
    // does. The load must find out the kind of file without such an open, otherwise the test hangs
    // instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);

    const NotesLoad loaded = store.load();
    EXPECT_EQ(loaded.status, NotesLoad::NotAFile);
    EXPECT_EQ(loaded.message,
        TCalendar::NotAFileText.arg(
            path(), QStringLiteral("plik specjalny (potok, gniazdo lub urządzenie)")));
    EXPECT_FALSE(QFileInfo::exists(backupPath()));
}

TEST_F(CalendarTest, LaterWrongSignatureGoesUnnoticedAndTheSavedFileLoadsAgain)
{
    NoteRecord later = makeNote(ntAnniversary, QStringLiteral("Ślub"), QDate(1999, 1, 1));
    QByteArray bytes = makeNote(ntTask, QStringLiteral("Zadanie"), QDate(2005, 12, 31)).toBytes();
    QByteArray laterBytes = later.toBytes();
    // Overwrites the four signature bytes of the second record. The load judges the file by the
    // first record alone, so both notes come in and the status is Read.
    laterBytes.replace(272, 4, "ABCD");
    ASSERT_TRUE(writeFile(path(), bytes + laterBytes));

    EXPECT_EQ(store.load().status, NotesLoad::Read);
    EXPECT_EQ(titles(), (QStringList { QStringLiteral("Ślub"), QStringLiteral("Zadanie") }));
    // The anniversary on 1 January sorts before the task on 31 December, so the record without a
    // signature is now first. Written back as it is, it would make the next load report a damaged
    // file.
    EXPECT_FALSE(store.item(0)->hasSignature());

    // Sorting brought the unsigned note first; the saved file must not look damaged.
    EXPECT_TRUE(store.save());
    TCalendar again(nullptr, path(), clock);
    EXPECT_EQ(again.load().status, NotesLoad::Read);
    EXPECT_EQ(again.notes(), store.notes());
}

TEST_F(CalendarTest, InsertStampsAndSortsByMonthAndDayOnly)
{
    // Sorted by month and day, 2 January comes before 5 March whatever the year. The notes of 2006
    // and 2004 share 5 March and keep the order of insertion, so 2006 stays ahead.
    store.insert(makeNote(ntMeeting, QStringLiteral("2006"), QDate(2006, 3, 5)));
    store.insert(makeNote(ntMeeting, QStringLiteral("2007"), QDate(2007, 1, 2)));
    store.insert(makeNote(ntMeeting, QStringLiteral("2004"), QDate(2004, 3, 5)));

    EXPECT_EQ(
        titles(), (QStringList { QStringLiteral("2007"), QStringLiteral("2006"), QStringLiteral("2004") }));
    EXPECT_EQ(list.items, titles());
    for (const NoteRecord &note : store.notes())
        EXPECT_TRUE(note.hasSignature());
}

// Notes of the same month and day stay in the order they came in, whether the store was in order
// before (only the new notes are out of place) or not (an edit through item()).
TEST_F(CalendarTest, SortingKeepsTheOrderOfNotesOnTheSameDay)
{
    // In the first case c1 and c2 fall on 5 March like c0 and line up behind it in order of
    // insertion, though c2 has the earlier year. In the second, a1 moves from 2 January to 5 March
    // by an edit; it still stood before c0 when the save sorted, so it stays before c0.
    const struct
    {
        const char *what;
        std::function<void(TCalendar &)> change;
        QStringList expected;
    } cases[] = {
        { "notes added among notes in order",
            [](TCalendar &s) {
                s.insert({ makeNote(ntTask, QStringLiteral("c1"), QDate(2006, 3, 5)),
                    makeNote(ntTask, QStringLiteral("a2"), QDate(2006, 1, 2)),
                    makeNote(ntTask, QStringLiteral("d1"), QDate(2006, 12, 31)),
                    makeNote(ntTask, QStringLiteral("c2"), QDate(2004, 3, 5)) });
            },
            { "a1", "a2", "b", "c0", "c1", "c2", "d0", "d1" } },
        { "a note moved by an edit, then saved",
            [](TCalendar &s) {
                s.item(0)->setDate(QDate(2007, 3, 5));
                s.save();
            },
            { "b", "a1", "c0", "d0" } },
    };
    for (const auto &c : cases) {
        std::vector<NoteRecord> notes;
        // The first element spells out std::pair, and the braced ones after it take their type
        // from it.
        for (const auto &[title, date] : { std::pair { "a1", QDate(2006, 1, 2) }, { "b", QDate(2006, 2, 1) },
                 { "c0", QDate(2006, 3, 5) }, { "d0", QDate(2006, 12, 31) } })
            notes.push_back(makeNote(ntTask, QString::fromLatin1(title), date));
        ASSERT_TRUE(writeFile(path(), writeNoteRecords(notes)));
        TCalendar sorted(&list, path(), clock);
        sorted.load();
        c.change(sorted);
        QStringList shown;
        for (const NoteRecord &note : sorted.notes())
            shown << note.title();
        EXPECT_EQ(shown, c.expected) << c.what;
    }
}

TEST_F(CalendarTest, InsertStampsTheSignatureOnAnUnsignedRecord)
{
    // Nothing but the title is set on this record, so the signature expected below has to come
    // from insert().
    NoteRecord note;
    note.setTitle(QStringLiteral("x"));
    store.insert(note);
    EXPECT_TRUE(store.item(0)->hasSignature());
}

TEST_F(CalendarTest, SaveDropsOnlyOneOffNotesDatedBeforeYesterday)
{
    // Today is 10 May 2005.
    store.insert(makeNote(ntMeeting, QStringLiteral("wczoraj"), QDate(2005, 5, 9)));
    store.insert(makeNote(ntTask, QStringLiteral("przedwczoraj"), QDate(2005, 5, 8)));
    store.insert(makeNote(ntBirthday, QStringLiteral("urodziny"), QDate(1980, 5, 1)));
    store.insert(makeNote(ntAnniversary, QStringLiteral("rocznica"), QDate(1990, 1, 1)));
    store.insert(makeNote(ntEvent, QStringLiteral("dawno"), QDate(1999, 12, 31)));
    NoteRecord noDate = makeNote(ntEvent, QStringLiteral("bez daty"), QDate(2000, 1, 1));
    // Month and day are set one at a time to make 30 February, a combination no QDate can hold.
    // With no valid date the note cannot count as past, so the save keeps it.
    noDate.setMonth(2);
    noDate.setDay(30);
    store.insert(noDate);
    // Type 9 is none of the named kinds and is treated as a one-off note: dated 2001, it is
    // dropped like the old event.
    store.insert(makeNote(9, QStringLiteral("nieznany typ"), QDate(2001, 1, 1)));
    // Forgets the calls made by the inserts, so the single click counted below belongs to the
    // save.
    list.calls.clear();

    EXPECT_TRUE(store.save());
    // Kept are 1 January, 30 February, 1 May and 9 May, in that order. The task of 8 May is one
    // day too old; yesterday's meeting is just within the bound.
    EXPECT_EQ(titles(),
        (QStringList { QStringLiteral("rocznica"), QStringLiteral("bez daty"), QStringLiteral("urodziny"),
            QStringLiteral("wczoraj") }));
    EXPECT_EQ(list.items, titles());
    EXPECT_EQ(list.calls.count(QStringLiteral("click")), 1);
    EXPECT_EQ(readNoteRecords(readFile(path())), store.notes());
}

TEST_F(CalendarTest, EmptyStoreSavesAnEmptyFile)
{
    ASSERT_TRUE(writeFile(path(), makeNote(ntTask, QStringLiteral("stare"), QDate(2001, 1, 1)).toBytes()));
    // The load takes in the task of 2001 without regard to its age; it is the save that drops it.
    // The store is then empty, and the file must stay in place with no bytes instead of being
    // deleted.
    ASSERT_TRUE(store.load().ok());
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(CalendarTest, DeleteOutsideTheStoreChangesNothing)
{
    store.insert(makeNote(ntTask, QStringLiteral("a"), QDate(2005, 6, 1)));
    store.insert(makeNote(ntTask, QStringLiteral("b"), QDate(2005, 6, 2)));
    list.calls.clear();

    // With two notes the valid indexes are 0 and 1. The value 2 tests the upper bound itself, -1
    // the lower one, and 1000 an index far out.
    for (const int index : { -1, 2, 1000 }) {
        store.remove(index);
        EXPECT_EQ(store.count(), 2) << index;
        EXPECT_EQ(store.item(index), nullptr) << index;
        EXPECT_FALSE(store.indexValid(index)) << index;
    }
    // A refused removal must not refill the list either, because that would run the click handler
    // for no change.
    EXPECT_TRUE(list.calls.isEmpty());

    store.remove(0);
    EXPECT_EQ(titles(), QStringList { QStringLiteral("b") });
    EXPECT_EQ(list.items, titles());
}

TEST_F(CalendarTest, EditThroughItemStaysUnsortedUntilSave)
{
    store.insert(makeNote(ntMeeting, QStringLiteral("a"), QDate(2005, 6, 1)));
    store.insert(makeNote(ntMeeting, QStringLiteral("b"), QDate(2005, 7, 1)));
    // item() hands out the stored note itself, so the store does not learn of the new date. The
    // note of 1 August stays ahead of the one of 1 July until save() sorts them.
    store.item(0)->setDate(QDate(2005, 8, 1));
    EXPECT_EQ(titles(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));

    EXPECT_TRUE(store.save());
    EXPECT_EQ(titles(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    EXPECT_EQ(readNoteRecords(readFile(path())), store.notes());
}

TEST_F(CalendarTest, RefreshListRefillsInOneBatchThenRunsTheClickHandler)
{
    store.insert(makeNote(ntMeeting, QStringLiteral("Ala"), QDate(2005, 6, 1)));
    list.calls.clear();
    // A leftover entry shows that the refill clears the list instead of adding to it.
    list.items = QStringList { QStringLiteral("stale") };

    store.refreshList();
    // The click comes after the end of the batch, so the handler sees the finished list and not a
    // half-filled one.
    EXPECT_EQ(list.calls,
        (QStringList { QStringLiteral("begin"), QStringLiteral("clear"), QStringLiteral("end"),
            QStringLiteral("click") }));
    EXPECT_EQ(list.items, QStringList { QStringLiteral("Ala") });
    EXPECT_EQ(list.clickSender, &store);
}

// Another program (an import from the command line) changed the notes file while this store held
// its notes: a save takes the file's notes in, together with what was changed here since the last
// load or save. Notes added or edited on either side are kept; a deletion or edit removes a note
// only where it is still as it was.
// The window's save while another program (an import) writes the file: the save waits for that
// writer's lock, then takes in what it wrote, so neither loses its notes.
TEST_F(CalendarTest, SaveWaitsForAnotherWriterAndKeepsWhatItWrote)
{
    ASSERT_TRUE(writeFile(path(), QByteArray()));
    ASSERT_TRUE(store.load().ok());
    store.insert(makeNote(ntMeeting, QStringLiteral("z okna"), QDate(2005, 8, 1)));
    // Tells the main thread that the importer holds the lock. Without this signal the save could
    // run first and the test would pass or fail by chance.
    std::promise<void> locked;
    std::thread importer([&] {
        FileWriteLock lock(path());
        ASSERT_TRUE(lock.lock());
        locked.set_value();
        // Holds the lock long enough for the save to run into it. A save that did not wait would
        // write first, and the importer's file would then replace it, losing the note from the
        // window.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(saveFileAtomically(
            path(), makeNote(ntBirthday, QStringLiteral("z importu"), QDate(1990, 2, 3)).toBytes()));
    });
    locked.get_future().wait();
    QString error;
    const bool saved = store.save(&error);
    // The thread uses locals of this function by reference, so it must have ended before they go.
    // The file is read only afterwards.
    importer.join();

    EXPECT_TRUE(saved) << error.toStdString();
    QStringList stored;
    for (const NoteRecord &note : readNoteRecords(readFile(path())))
        stored << note.title();
    EXPECT_EQ(stored, (QStringList { QStringLiteral("z importu"), QStringLiteral("z okna") }));
}

TEST_F(CalendarTest, SaveTakesInNotesChangedOnDiskAndKeepsItsOwnChanges)
{
    const NoteRecord a = makeNote(ntMeeting, QStringLiteral("a"), QDate(2005, 6, 1));
    const NoteRecord b = makeNote(ntMeeting, QStringLiteral("b"), QDate(2005, 6, 2));
    const NoteRecord imported = makeNote(ntTask, QStringLiteral("z importu"), QDate(2005, 6, 3));
    using Change = std::function<void(TCalendar &)>;
    const Change nothing = [](TCalendar &) {};
    // These helpers return functions kept in the table and run later, so they capture their
    // arguments by value; a reference would outlive the temporary it names.
    const auto add = [](const NoteRecord &note) { return [note](TCalendar &s) { s.insert(note); }; };
    const auto remove = [](const QString &title) {
        return [title](TCalendar &s) {
            for (int i = 0; i < s.count(); ++i) {
                if (s.item(i)->title() == title) {
                    s.remove(i);
                    // Leaves after the first match, because a removal shifts the later indexes and
                    // the loop would skip a note.
                    return;
                }
            }
        };
    };
    const auto retitle = [](const QString &title, const QString &to) {
        return [title, to](TCalendar &s) {
            for (int i = 0; i < s.count(); ++i) {
                if (s.item(i)->title() == title)
                    s.item(i)->setTitle(to);
            }
        };
    };
    // An edit acts as removing the old note and adding a new one. Edited on both sides, the note
    // "a" is gone from the file, which holds "a stamtąd", and "a tutaj" joins it, so both stay.
    // Deleted here but edited there, the old "a" is no longer found, so "a stamtąd" survives.
    const struct
    {
        const char *what;
        Change here;
        Change there;
        QStringList expected;
    } cases[] = {
        { "no change here", nothing, add(imported), { "a", "b", "z importu" } },
        { "both added", add(makeNote(ntEvent, "moja", QDate(2005, 6, 4))), add(imported),
            { "a", "b", "z importu", "moja" } },
        { "deleted here, added there", remove("a"), add(imported), { "b", "z importu" } },
        { "edited here, deleted there", retitle("a", "a zmieniona"), remove("a"), { "a zmieniona", "b" } },
        { "deleted here, edited there", remove("a"), retitle("a", "a stamtąd"), { "a stamtąd", "b" } },
        { "edited on both sides", retitle("a", "a tutaj"), retitle("a", "a stamtąd"),
            { "a tutaj", "a stamtąd", "b" } },
        { "deleted on both sides", remove("a"), remove("a"), { "b" } },
        { "no change there", add(imported), nothing, { "a", "b", "z importu" } },
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(path(), a.toBytes() + b.toBytes()));
        TCalendar mine(&list, path(), clock);
        // Both stores must load the same two notes before either changes them. Those notes are
        // what the save compares against to tell a change made here from one made in the file.
        ASSERT_TRUE(mine.load().ok());
        c.here(mine);

        TCalendar other(nullptr, path(), clock);
        ASSERT_TRUE(other.load().ok());
        c.there(other);
        ASSERT_TRUE(other.write());

        QString error;
        EXPECT_TRUE(mine.save(&error)) << c.what << error.toStdString();
        QStringList saved;
        for (const NoteRecord &note : readNoteRecords(readFile(path())))
            saved << note.title();
        QStringList expected = c.expected;
        // Titles are compared as a set. The order is covered by comparing the whole file with
        // mine.notes() below.
        saved.sort();
        expected.sort();
        EXPECT_EQ(saved, expected) << c.what;
        EXPECT_EQ(readNoteRecords(readFile(path())), mine.notes())
            << c.what << ": the store is what it wrote";
        EXPECT_EQ(list.items.size(), mine.count()) << c.what << ": the list shows them";

        // Saved again with no change on either side: nothing comes back or goes.
        EXPECT_TRUE(mine.save()) << c.what;
        QStringList again;
        for (const NoteRecord &note : readNoteRecords(readFile(path())))
            again << note.title();
        again.sort();
        EXPECT_EQ(again, expected) << c.what;
    }
}

// A store of more notes than the reader takes (notes taken in from disk may bring it there) is not
// written: the file would be put aside whole at the next start.
TEST_F(CalendarTest, MoreNotesThanTheFileHoldsAreNotWritten)
{
    const NoteRecord note = makeNote(ntBirthday, QStringLiteral("Ala"), QDate(1990, 2, 3));
    ASSERT_TRUE(writeFile(path(), note.toBytes()));
    ASSERT_TRUE(store.load().ok());
    // One loaded note and 65536 inserted ones make 65537; insert() itself sets no bound. They are
    // birthdays, so the save cannot get below the limit by dropping past notes.
    store.insert(std::vector<NoteRecord>(std::size_t(MaxNoteRecords), note));
    QString error;
    EXPECT_FALSE(store.save(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("65536"))) << error.toStdString();
    EXPECT_EQ(readFile(path()), note.toBytes());

    // One note fewer is exactly the limit, and the same store can now be written. The refused save
    // has therefore not spoiled its state.
    store.remove(0);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(QFileInfo(path()).size(), MaxNoteRecords * qint64(NoteRecord::Size));
}

TEST_F(CalendarTest, StoreWithoutListWorks)
{
    // Without a list, inserting, removing, refreshing, saving and loading must still work. The
    // save creates the file although no notes are left, which the load needs: a missing file would
    // not be ok().
    TCalendar bare(nullptr, path(), clock);
    bare.insert(makeNote(ntMeeting, QStringLiteral("a"), QDate(2005, 6, 1)));
    bare.remove(0);
    bare.refreshList();
    EXPECT_TRUE(bare.save());
    EXPECT_TRUE(bare.load().ok());
    EXPECT_EQ(bare.count(), 0);
}

} // namespace
} // namespace rz
