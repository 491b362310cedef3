// Fortune files read from small files the test writes: entries, separators, damage.
#include "server/site/FortuneFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using rz::server::readFortuneFile;

namespace {

// Returns the path so that it can be used directly as an argument. It reports trouble with
// ADD_FAILURE because the ASSERT macros work only in functions that return void.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

TEST(FortuneFileTest, SplitsEntriesAtLinesHoldingAPercentSign)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QStringList entries;
    };
    // Only a line that is exactly "%" separates entries: "100% prawdy" and "%%" remain text.
    // Entries holding nothing but blank space are dropped, and blank lines around an entry are
    // cut, while indentation inside it is kept.
    const QList<Case> cases = {
        { "two entries", "Pierwszy\ndowcip\n%\nDrugi\n%\n", { "Pierwszy\ndowcip", "Drugi" } },
        { "no separator at the end", "Jeden\n%\nDwa", { "Jeden", "Dwa" } },
        { "CR LF lines", "Jeden\r\n%\r\nDwa\r\n", { "Jeden", "Dwa" } },
        { "empty entries and blank lines go", "%\n\n\nŻółw\n\n%\n%\n  \n%\n", { QStringLiteral("Żółw") } },
        { "a percent sign inside a line stays", "100% prawdy\n%%\n%\nKoniec",
            { "100% prawdy\n%%", "Koniec" } },
        { "indentation inside an entry stays", "Pytanie:\n  - odpowiedź\n%\n",
            { QStringLiteral("Pytanie:\n  - odpowiedź") } },
        { "an entry that is not UTF-8 is left out", "Dobre\n%\nZ\xb3y bajt\n%\nTe\xc5\xbc dobre\n",
            { "Dobre", QStringLiteral("Też dobre") } },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses the name "f"; opening it with WriteOnly empties the file first.
        const auto file = readFortuneFile(write(dir, QStringLiteral("f"), c.bytes));
        // An entry with bad bytes costs only that entry. The file still counts as readable and its
        // other entries are returned.
        EXPECT_TRUE(file.ok()) << file.error.toStdString();
        EXPECT_EQ(file.entries, c.entries);
    }
}

TEST(FortuneFileTest, MissingDamagedAndOversizedFilesAreErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char *what;
        QString path;
        qint64 maxBytes;
    };
    // The files are written while this list is built, so they all exist before the loop starts.
    // The binary case passes its length explicitly because the data contains a zero byte.
    const QList<Case> cases = {
        { "missing", dir.filePath(QStringLiteral("brak")), 1024 },
        { "a folder", dir.path(), 1024 },
        { "empty", write(dir, QStringLiteral("pusty"), QByteArray()), 1024 },
        { "only separators", write(dir, QStringLiteral("procenty"), "%\n%\n\n%\n"), 1024 },
        { "binary",
            write(dir, QStringLiteral("binarny"), QByteArray("\x89PNG\r\n\x1a\n\xff\xfe\x00\x01", 12)),
            1024 },
        { "too big", write(dir, QStringLiteral("duzy"), QByteArray(2000, 'a')), 1024 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The limit is 1024 bytes, so the file of 2000 is refused for its size alone. A readable
        // file without a single entry is an error too, not an empty success.
        const auto file = readFortuneFile(c.path, c.maxBytes);
        EXPECT_FALSE(file.ok());
        EXPECT_TRUE(file.entries.isEmpty() || !file.ok());
        EXPECT_FALSE(file.error.isEmpty());
    }
}

} // namespace
