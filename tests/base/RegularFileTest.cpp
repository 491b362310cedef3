#include "base/RegularFile.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rz;

// A file is read whole up to the limit and a byte past it, into a buffer of about the file's size:
// a small file under a large limit must not cost the limit's worth of memory.
TEST(RegularFileTest, BoundedReadsTakeTheFileUpToTheLimitIntoABufferOfItsSize)
{
    constexpr qint64 Limit = 1 << 20;
    const struct
    {
        const char *what;
        qint64 size;
        qint64 expected;
    } cases[] = {
        { "empty", 0, 0 },
        { "small", 10, 10 },
        { "at the limit", Limit, Limit },
        { "a byte over", Limit + 1, Limit + 1 },
        { "far over", 3 * Limit, Limit + 1 },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what));
        ASSERT_TRUE(test::writeFile(path, QByteArray(c.size, 'x'))) << c.what;
        QFile file;
        ASSERT_EQ(openRegularFile(path, file), RegularFileOpen::Opened) << c.what;
        const QByteArray bytes = readBounded(file, Limit);
        EXPECT_EQ(bytes.size(), c.expected) << c.what;
        // Qt may grow the buffer as it reads (twice what it holds at most), never to the limit.
        if (c.size > 0) {
            EXPECT_LE(bytes.capacity(), 2 * (std::min(c.size, Limit) + 1) + 64) << c.what;
        }
    }
}

TEST(RegularFileTest, BoundedReadsGoOnWhereTheSizeIsWrong)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("growing"));
    ASSERT_TRUE(test::writeFile(path, "abc"));
    QFile file;
    ASSERT_EQ(openRegularFile(path, file), RegularFileOpen::Opened);
    // The file grows after it was opened (its size as seen at the open no longer holds).
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    writer.write(QByteArray(200, 'y'));
    writer.close();
    EXPECT_EQ(readBounded(file, 100).size(), 101);

    // A file of /proc says it holds nothing and still has lines to read.
    QFile status;
    ASSERT_EQ(openRegularFile(QStringLiteral("/proc/self/status"), status), RegularFileOpen::Opened);
    EXPECT_TRUE(readBounded(status, 1 << 16).contains("Pid:"));
}
