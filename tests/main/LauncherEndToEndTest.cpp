// The program is a small launcher that runs the program's module from lib/rozbudzik/ beside the bin
// folder of its real file: started through a link from another folder it still finds it, and a
// copy without its modules says which file is missing and ends with exit code 1.
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LauncherEndToEnd, TheProgramFindsItsModuleBesideItsRealFileOrSaysItIsMissing)
{
    const QString program = rz::test::binDir() + QStringLiteral("/rozbudzik");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "rozbudzik not built";
    const rz::test::ScopedHome home;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString link = elsewhere.filePath(QStringLiteral("rozbudzik"));
    ASSERT_TRUE(QFile::link(program, link));
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath(QStringLiteral("bin")));
    const QString copy = elsewhere.filePath(QStringLiteral("bin/rozbudzik"));
    ASSERT_TRUE(QFile::copy(program, copy));

    struct Case
    {
        const char *name;
        QString started;
        int exitCode;
        const char *output; // how standard output begins
        QString errors; // how standard error begins
    };
    const Case cases[] = {
        { "through a link from another folder", link, 0, "rozbudzik 3.", {} },
        { "a copy without its modules", copy, 1, "",
            QStringLiteral("rozbudzik: %1: ")
                .arg(elsewhere.filePath(QStringLiteral("bin/../lib/rozbudzik/rozbudzik-app.so"))) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(c.started, { QStringLiteral("--version") });
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(c.output));
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_TRUE(c.errors.isEmpty() ? errors.isEmpty() : errors.startsWith(c.errors))
            << errors.toStdString();
    }
}

} // namespace
