// The content servers the program uses: the addresses a user may type, the order of the
// environment, the named servers and the local content, and the servers file.
#include "core/app/ServerChoice.h"

#include "EndsWithoutWaiting.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace rz {
namespace {

TEST(ServerRoot, TakesHostPortPathAndHttpUrls)
{
    const struct
    {
        const char *address;
        const char *root; // nullptr: refused
    } cases[] = {
        // A host name in Polish letters becomes its ASCII form, as DNS and the Host field need it.
        { "treści.example", "xn--treci-wcb.example/" },
        { "  content.example:8080/rz  ", "content.example:8080/rz/" },
        { "content.example/a/b/", "content.example/a/b/" },
        { "127.0.0.1:8701/", "127.0.0.1:8701/" },
        { "http://content.example/rz", "content.example/rz/" },
        { "HTTP://content.example", "content.example/" },
        { "https://content.example", "https://content.example/" },
        { "https://content.example:8443/rz/", "https://content.example:8443/rz/" },
        { "[::1]:8080", "[::1]:8080/" },
        { "", nullptr },
        { "   ", nullptr },
        { "ftp://content.example/", nullptr },
        { "http://", nullptr },
        { "https:///rz", nullptr },
        { "content.example:99999", nullptr },
        { "content.example:0", nullptr },
        { "content.example:port", nullptr },
        { "user@content.example", nullptr },
        { "content.example/?p=x", nullptr },
        { "content.example/#top", nullptr },
        { "content example", nullptr },
    };
    for (const auto &c : cases) {
        const std::optional<QString> root = serverRootFromAddress(QString::fromUtf8(c.address));
        if (c.root)
            EXPECT_EQ(root, std::optional(QString::fromUtf8(c.root))) << c.address;
        else
            EXPECT_FALSE(root) << c.address << " gave " << root.value_or(QString()).toStdString();
    }
}

TEST(ServerChoice, EnvironmentThenNamedServersThenTheLocalContent)
{
    ServerChoice choice;
    // Nothing named and no local content yet: three places with nothing to ask.
    EXPECT_TRUE(choice.usesLocalContent());
    EXPECT_EQ(choice.roots(), QStringList({ "", "", "" }));
    choice.setLocalContentRoot("127.0.0.1:4711/");
    EXPECT_EQ(choice.roots(), QStringList({ "127.0.0.1:4711/", "127.0.0.1:4711/", "127.0.0.1:4711/" }));

    // Only addresses count, at most three; a list of no address leaves the local content.
    choice.setNamedServers(
        { "a.example", "not an address", "https://b.example/rz", "c.example:81", "d.example" });
    EXPECT_EQ(choice.roots(), QStringList({ "a.example/", "https://b.example/rz/", "c.example:81/" }));
    EXPECT_FALSE(choice.usesLocalContent());
    choice.setNamedServers({ "ftp://x.example" });
    EXPECT_TRUE(choice.usesLocalContent());
    EXPECT_EQ(choice.roots().size(), 3);
    EXPECT_EQ(choice.roots().first(), "127.0.0.1:4711/");

    choice.setNamedServers({ "a.example" });
    choice.setEnvironmentRoots({ "127.0.0.1:8701/" });
    EXPECT_TRUE(choice.environmentOverrides());
    EXPECT_FALSE(choice.usesLocalContent());
    EXPECT_EQ(choice.roots(), QStringList({ "127.0.0.1:8701/" }));
    EXPECT_EQ(choice.namedServers(), QStringList({ "a.example" })) << "kept for the configuration";
}

TEST(ServerChoice, RootsOfTheEnvironment)
{
    const struct
    {
        const char *value; // nullptr: unset
        QStringList roots;
    } cases[] = {
        { nullptr, {} },
        { " , ", {} },
        { " 127.0.0.1:8701/ ,127.0.0.1:8702,, 127.0.0.1:8703/dir/",
            { "127.0.0.1:8701/", "127.0.0.1:8702/", "127.0.0.1:8703/dir/" } },
        { "https://a.example:8443,bad address,http://b.example",
            { "https://a.example:8443/", "b.example/" } },
    };
    for (const auto &c : cases) {
        if (c.value)
            qputenv("ROZBUDZIK_SERVERS", c.value);
        else
            qunsetenv("ROZBUDZIK_SERVERS");
        EXPECT_EQ(environmentServerRoots(), c.roots) << (c.value ? c.value : "unset");
    }
    qunsetenv("ROZBUDZIK_SERVERS");
}

TEST(ServersFile, OneAddressALineInUtf8)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Kalmora/QX/Servers");
    EXPECT_EQ(readServersFile(path), QStringList()) << "a missing file names none";

    const QStringList addresses { "treści.example:8080/rz", "https://b.example/" };
    QString why;
    ASSERT_TRUE(writeServersFile(path, addresses, &why)) << why.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
        QByteArray("tre\xC5\x9B"
                   "ci.example:8080/rz\nhttps://b.example/\n"));
    EXPECT_EQ(readServersFile(path), addresses);

    // Written by hand: blank lines, blanks around, a CR LF line end.
    QFile hand(dir.filePath("hand"));
    ASSERT_TRUE(hand.open(QIODevice::WriteOnly));
    hand.write("\n  a.example  \r\n\n\tb.example\n");
    hand.close();
    EXPECT_EQ(readServersFile(hand.fileName()), QStringList({ "a.example", "b.example" }));

    // Nothing named: an empty file.
    ASSERT_TRUE(writeServersFile(path, { "", "  " }));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(ServersFile, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const test::ScopedPermissionChecks permissions;
    const QString path = dir.filePath("Servers");
    ASSERT_TRUE(writeServersFile(path, { "a.example" }));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QString why;
    EXPECT_FALSE(writeServersFile(path, { "b.example" }, &why));
    EXPECT_FALSE(why.isEmpty());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(readServersFile(path), QStringList({ "a.example" }));
}

// A servers file that is there but cannot be read names none, as a missing one does, but says why,
// and a pipe in its place does not hold the start: before, the start waited on the pipe for ever
// and an unreadable file was taken for no file.
TEST(ServersFile, AFileThatCannotBeReadSaysWhyWithoutWaiting)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> make;
    } cases[] = {
        { "pipe", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; } },
        { "folder", [](const QString &p) { return QDir().mkdir(p); } },
        { "no permission",
            [](const QString &p) {
                return test::writeFile(p, "a.example\n") && QFile::setPermissions(p, {});
            } },
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("Servers");
        ASSERT_TRUE(c.make(path)) << c.what;
        std::optional<QStringList> named;
        QString why;
        EXPECT_TRUE(test::endsWithoutWaiting(
            [&] {
                const test::ScopedPermissionChecks permissions;
                named = readServersFile(path, &why);
            },
            path))
            << c.what;
        EXPECT_FALSE(named.has_value()) << c.what;
        EXPECT_TRUE(why.contains(path)) << c.what << ": " << why.toStdString();
    }
    QTemporaryDir dir;
    QString why;
    EXPECT_EQ(readServersFile(dir.filePath("Servers"), &why), QStringList()) << "a missing file names none";
    EXPECT_TRUE(why.isEmpty());
}

} // namespace
} // namespace rz
