/*
 * Checks that paths whose bytes are not valid UTF-8 survive the trip into Qt strings and still
 * reach the right files. Arguments are converted to a QString and back, paths from pathFromNative
 * go to QFile and QSaveFile, and saveUserFileNative is given the raw bytes. The helpers open files
 * and list folders by their bytes through POSIX calls, so what they report does not depend on the
 * conversions under test.
 */
#include "base/NativePath.h"

#include "base/SaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rz {
namespace {

// Opens by bytes and hands the descriptor to QFile, which closes it through AutoCloseHandle. A
// file that cannot be opened gives "<missing>", which differs from an empty file's result.
QByteArray bytesAt(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return "<missing>";
    return file.readAll();
}

// Creates or truncates the file, but not its folder, which must exist already.
bool writeAt(const QByteArray &path, const QByteArray &bytes)
{
    QFile file;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)
        && file.write(bytes) == bytes.size();
}

// The names in a folder as bytes, sorted; Qt's listing cannot show them.
QList<QByteArray> namesAt(const QByteArray &folder)
{
    QList<QByteArray> names;
    DIR *entries = ::opendir(folder.constData());
    // If opendir fails, entry is null at once and the result is an empty list.
    while (const dirent *entry = entries ? ::readdir(entries) : nullptr) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            names << entry->d_name;
    }
    if (entries)
        ::closedir(entries);
    // readdir promises no order, so the lists can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(NativePath, ArgumentsKeepEveryByte)
{
    // \377 and \376 are the bytes 0xFF and 0xFE, which never occur in UTF-8; each sample must come
    // back byte for byte.
    const QByteArray cases[] = {
        "",
        "--import-notes=plik.ics",
        "zażółć gęślą jaźń",
        "e\377.ics",
        "h\377\376",
        "\xC3", // a sequence cut short at the end
        "\xC3(", // a lead byte without its continuation
        "\x80\xBF", // continuation bytes alone
        "\xED\xB2\x80", // a surrogate written as UTF-8
        "\xF0\x90\x82\x80", // U+10080: its low surrogate is one of the escapes
        "\xEF\xBF\xBD", // U+FFFD itself
        "a\377b\xC4\x85c\376",
    };
    for (const QByteArray &bytes : cases) {
        const QString argument = argumentFromNative(bytes);
        EXPECT_EQ(nativeFromArgument(argument), bytes) << bytes.toHex().constData();
    }
    EXPECT_EQ(argumentFromNative("--import-notes=plik.ics"), QStringLiteral("--import-notes=plik.ics"));
    EXPECT_EQ(argumentFromNative("zażółć"), QStringLiteral("zażółć"));
    // Decoding that replaces a bad byte with U+FFFD would make both names the same string, and one
    // file could then be taken for the other.
    EXPECT_NE(argumentFromNative("e\377.ics"), argumentFromNative("e\xEF\xBF\xBD.ics"));
}

// Real files whose names hold bytes that are no UTF-8, read and written through Qt's own classes.
TEST(NativePath, QtReachesTheFilesOfTheBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir(root + "/d\377", 0700), 0);
    ASSERT_TRUE(writeAt(root + "/d\377/x.txt", "w folderze"));
    ASSERT_TRUE(writeAt(root + "/f\376.txt", "plik"));
    // A decoy: its name is what d\377 becomes when the bad byte is replaced by U+FFFD. It must
    // keep its content through the save below.
    ASSERT_TRUE(writeAt(root + "/d\xEF\xBF\xBD", "inny plik, o nazwie jak u Qt"));

    QFile inFolder(pathFromNative(root + "/d\377/x.txt"));
    ASSERT_TRUE(inFolder.open(QIODevice::ReadOnly));
    EXPECT_EQ(inFolder.readAll(), QByteArray("w folderze"));
    QFile named(pathFromNative(root + "/f\376.txt"));
    ASSERT_TRUE(named.open(QIODevice::ReadOnly));
    EXPECT_EQ(named.readAll(), QByteArray("plik"));

    // QSaveFile writes a temporary file beside the target and renames it on commit, so the
    // converted path must work for creating and renaming too, not just for opening.
    QSaveFile saved(pathFromNative(root + "/d\377/nowy.txt"));
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
    saved.write("zapisany");
    ASSERT_TRUE(saved.commit());
    EXPECT_EQ(bytesAt(root + "/d\377/nowy.txt"), QByteArray("zapisany"));
    EXPECT_EQ(bytesAt(root + "/d\xEF\xBF\xBD"), QByteArray("inny plik, o nazwie jak u Qt"));

    const QString utf8 = dir.path() + QStringLiteral("/zwykły/plik");
    EXPECT_EQ(pathFromNative(QFile::encodeName(utf8)), utf8) << "UTF-8 stays as it is";
    EXPECT_EQ(pathFromNative(root + "/brak\377/x"), QFile::decodeName(root + "/brak\377/x"))
        << "what does not exist is left as Qt reads it";

    // Both levels are missing and both hold a bad byte; stat with the raw bytes shows that the
    // folders got exactly these names.
    const QString made = pathFromNative(root + "/n\377/m\376", MissingFolders::Create);
    struct stat status;
    ASSERT_EQ(::stat(root + "/n\377/m\376", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(displayPath(made), QFile::decodeName(root + "/n\377/m\376"));
    // A file name appended to the converted path must not stop displayPath from giving the
    // readable form.
    EXPECT_EQ(displayPath(made + QStringLiteral("/calendar.dat")),
        QFile::decodeName(root + "/n\377/m\376/calendar.dat"));
    EXPECT_EQ(displayPath(utf8), utf8);
}

TEST(NativePath, ExportKeepsANameThatIsNoUtf8)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir(root + "/d\377", 0700), 0);
    // The bad byte stands in the file name, in both parts, then in the folder alone. Each name is
    // saved twice, so creating and replacing are both covered.
    for (const QByteArray &name :
        { QByteArray("/o\377.ics"), QByteArray("/d\377/o\376.ics"), QByteArray("/d\377/zwykły.ics") }) {
        QString error;
        EXPECT_TRUE(saveUserFileNative(root + name, "BEGIN:VCALENDAR", &error)) << error.toStdString();
        EXPECT_EQ(bytesAt(root + name), QByteArray("BEGIN:VCALENDAR")) << name.constData();
        EXPECT_TRUE(saveUserFileNative(root + name, "drugi raz", &error)) << error.toStdString();
        EXPECT_EQ(bytesAt(root + name), QByteArray("drugi raz")) << name.constData();
    }
    ASSERT_EQ(::mkdir(root + "/k\377.ics", 0700), 0);
    QString error;
    EXPECT_FALSE(saveUserFileNative(root + "/k\377.ics", "x", &error));
    EXPECT_EQ(error, QStringLiteral("w miejscu pliku jest folder"));
    // The files and folders, and nothing left of the saves.
    EXPECT_EQ(namesAt(root), (QList<QByteArray> { "d\377", "k\377.ics", "o\377.ics" }));
    // An exact list also catches a temporary file left behind by one of the saves.
    EXPECT_EQ(namesAt(root + "/d\377"), (QList<QByteArray> { "o\376.ics", "zwykły.ics" }));
}

} // namespace
} // namespace rz
