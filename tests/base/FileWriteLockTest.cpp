/*
 * Checks that a FileWriteLock creates the folder it needs and a .lock file beside the target,
 * turns a second writer away with a message, and removes the lock file once its holder is
 * destroyed.
 */
#include "base/FileWriteLock.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace rz {
namespace {

using namespace std::chrono_literals;

TEST(FileWriteLock, SecondWriterWaitsThenSaysSoAndTheLockGoesWithItsHolder)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/new/calendar.dat");
    QString error;
    {
        FileWriteLock first(path);
        ASSERT_TRUE(first.lock(&error, 0ms)) << error.toStdString() << " (the folder is made for it)";
        EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".lock")));
        FileWriteLock second(path);
        // first is still in scope, so the whole 50 ms pass without success.
        EXPECT_FALSE(second.lock(&error, 50ms));
        EXPECT_EQ(error,
            QStringLiteral(
                "inny program zapisuje go w tej chwili (blokada %1.lock); spróbuj ponownie za chwilę")
                .arg(path));
    }
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    FileWriteLock later(path);
    EXPECT_TRUE(later.lock(&error, 0ms));
}

} // namespace
} // namespace rz
