// The one save helper: atomic saves and copies that leave the old file whole when they fail, files
// the user names that are no regular files, stale temporary files of killed saves, and the rename.
#include "base/SaveFile.h"

#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace rz;

namespace {

TEST(SaveFile, FolderThatCannotBeCreatedIsAnError)
{
    test::ScopedHome home;
    // A file where the folder should be: cannot be created, by root either.
    ASSERT_TRUE(test::writeFile(home.root() + "/blocker", "x"));
    QString error;
    EXPECT_FALSE(saveFileAtomically(home.root() + "/blocker/sub/file", "data", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(SaveFile, ReplacesTheWholeFile)
{
    test::ScopedHome home;
    const QString path = home.root() + "/f";
    ASSERT_TRUE(saveFileAtomically(path, QByteArray(1000, 'a')));
    ASSERT_TRUE(saveFileAtomically(path, "short"));
    EXPECT_EQ(test::readFile(path), QByteArray("short"));
}

// Makes every file this process writes fail once it would grow past limit bytes (EFBIG), as a full
// disk fails a write: the files Qt opens are real files that fail after that many bytes, also for
// root. SIGXFSZ, which would end the process, is ignored meanwhile.
class ScopedFileSizeLimit final
{
public:
    explicit ScopedFileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limited { limit, m_previous.rlim_max };
        m_active = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

// A write that fails part of the way (a full disk) fails the save and leaves the old file as it
// was, whether the bytes still sat in Qt's write buffer when the save was committed (small files)
// or went out while writing (large ones), and for copies too.
TEST(SaveFile, AWriteThatFailsOnTheWayLeavesTheOldFileWhole)
{
    const struct
    {
        const char *what;
        int size;
        rlim_t limit;
    } cases[] = {
        { "small file, nothing fits", 157, 0 },
        { "small file, part fits", 1000, 100 },
        { "file larger than Qt's buffer", 100000, 50000 },
    };
    for (const auto &c : cases) {
        for (const bool copying : { false, true }) {
            QTemporaryDir dir;
            const QString target = dir.filePath("calendar.dat");
            const QString source = dir.filePath("source");
            ASSERT_TRUE(test::writeFile(target, "old notes"));
            const QByteArray bytes(c.size, 'n');
            ASSERT_TRUE(test::writeFile(source, bytes));
            QString error;
            bool saved = true;
            {
                ScopedFileSizeLimit limit(c.limit);
                ASSERT_TRUE(limit.active());
                saved = copying ? copyFileAtomically(source, target)
                                : saveFileAtomically(target, bytes, &error);
            }
            const char *how = copying ? " (copy)" : " (save)";
            EXPECT_FALSE(saved) << c.what << how;
            EXPECT_EQ(test::readFile(target), "old notes") << c.what << how;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "calendar.dat", "source" }))
                << c.what << how << ": no temporary file left";
            if (!copying) {
                EXPECT_EQ(error, QStringLiteral("plik przekroczyłby dozwolony rozmiar")) << c.what;
            }
        }
    }
}

// A file the user names for an export may be a pipe, a device or a link to one: it is written
// nowhere rather than replaced by a regular file. The device is a node of the test's own (a copy of
// the null device, where the test may make one): a test of this must never point at the system's.
TEST(SaveFile, AUserFileThatIsNoRegularFileIsNeverReplaced)
{
    QTemporaryDir dir;
    QStringList targets;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    targets << fifo;
    const QString device = dir.filePath("device");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        targets << device;
    for (const QString &target : QStringList(targets)) {
        ASSERT_TRUE(QFile::link(target, target + "-link"));
        targets << target + "-link";
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    targets << dir.filePath("folder");
    for (const QString &path : targets) {
        QString error;
        EXPECT_FALSE(saveUserFile(path, "BEGIN:VCALENDAR", &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo(path).isFile()) << path.toStdString();
    }
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (targets.contains(device)) {
        ASSERT_EQ(::lstat(QFile::encodeName(device).constData(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
    }

    // A regular file, and a link to one, are replaced as by any save (the link's target is).
    ASSERT_TRUE(test::writeFile(dir.filePath("plain.ics"), "old"));
    ASSERT_TRUE(QFile::link(dir.filePath("plain.ics"), dir.filePath("link.ics")));
    EXPECT_TRUE(saveUserFile(dir.filePath("link.ics"), "new"));
    EXPECT_EQ(test::readFile(dir.filePath("plain.ics")), "new");
    EXPECT_TRUE(saveUserFile(dir.filePath("fresh.ics"), "fresh"));
    EXPECT_EQ(test::readFile(dir.filePath("fresh.ics")), "fresh");
}

// A save that is killed between writing its temporary file and renaming it over the target leaves
// the temporary file behind: QSaveFile names it after the target, a dot and six random ASCII
// letters. The next save of that target removes such files once nobody has written them for ten
// minutes, and nothing else.
TEST(SaveFile, TheNextSaveRemovesStaleTemporaryFilesOfItsTarget)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct
    {
        const char *name;
        QDateTime modified;
        bool removed;
    } entries[] = {
        { "calendar.dat.AbCdEf", now.addSecs(-3600), true },
        { "calendar.dat.qwerty", now.addSecs(-11 * 60), true },
        { "calendar.dat.QwErTy", now.addSecs(-9 * 60), false }, // may still be written
        { "calendar.dat.XyZwVu", now, false },
        { "calendar.dat.bak", now.addSecs(-3600), false },
        { "calendar.dat.abcdefg", now.addSecs(-3600), false },
        { "calendar.dat.abc12f", now.addSecs(-3600), false },
        { "calendar.datXAbCdEf", now.addSecs(-3600), false },
        { "calendar.AbCdEf", now.addSecs(-3600), false },
        { "zima.qxskin.AbCdEf", now.addSecs(-3600), false },
    };
    for (const bool copying : { false, true }) {
        QTemporaryDir dir;
        const QString target = dir.filePath("calendar.dat");
        for (const auto &e : entries) {
            QFile file(dir.filePath(e.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.write("x") == 1 && file.flush());
            ASSERT_TRUE(file.setFileTime(e.modified, QFileDevice::FileModificationTime));
        }
        // A folder and a link of the same shape are no files of a save.
        ASSERT_TRUE(QDir(dir.path()).mkdir("calendar.dat.FoLdEr"));
        ASSERT_TRUE(QFile::link(dir.filePath("calendar.dat.AbCdEf"), dir.filePath("calendar.dat.LiNkEd")));
        ::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath("calendar.dat.LiNkEd")).constData(),
            std::array<timespec, 2> { timespec { 0, 0 }, timespec { 0, 0 } }.data(), AT_SYMLINK_NOFOLLOW);

        if (copying) {
            ASSERT_TRUE(test::writeFile(dir.filePath("source"), "notes"));
            ASSERT_TRUE(copyFileAtomically(dir.filePath("source"), target));
        } else {
            ASSERT_TRUE(saveFileAtomically(target, "notes"));
        }
        EXPECT_EQ(test::readFile(target), "notes");
        for (const auto &e : entries)
            EXPECT_EQ(QFileInfo::exists(dir.filePath(e.name)), !e.removed)
                << e.name << (copying ? " (copy)" : "");
        EXPECT_TRUE(QFileInfo(dir.filePath("calendar.dat.FoLdEr")).isDir());
        EXPECT_TRUE(QFileInfo(dir.filePath("calendar.dat.LiNkEd")).isSymLink());
    }
}

TEST(SaveFile, MoveReplacesTheTargetAndFailsWithoutASource)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("calendar.dat");
    const QString target = dir.filePath("calendar.dat.bak");
    ASSERT_TRUE(test::writeFile(source, "new"));
    ASSERT_TRUE(test::writeFile(target, "old"));
    EXPECT_TRUE(moveFile(source, target));
    EXPECT_EQ(test::readFile(target), "new");
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_FALSE(moveFile(source, target)) << "nothing left to move";
    EXPECT_EQ(test::readFile(target), "new");
}

} // namespace
