// Every program the build puts in build/bin answers --help on standard output with exit code 0 and
// leaves no file behind: not in the home and XDG folders, not in the temporary folder, not in the
// folder it was started in.
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One run of a program: its name under build/bin, its arguments and the text that proves it
// understood them. A program may have several rows, as rozbudzik does for --help, -h after another
// switch, and --version.
struct HelpCase
{
    const char *program;
    QStringList arguments;
    // Compared as UTF-8, because several of these texts hold Polish letters; the program name is
    // read as Latin-1 and has to stay ASCII.
    const char *says; // a piece of what it prints on standard output
};

// A new executable in the build needs a row here, or TheTableKnowsEveryProgramOfTheBuild fails. A
// row whose program was not built does no harm, since the help test passes over it.
const HelpCase helpCases[] = {
    { "rozbudzik", { "--help" }, "Użycie: rozbudzik" },
    { "rozbudzik", { "/auto", "-h" }, "/install_skin PLIK" },
    { "rozbudzik", { "--version" }, "rozbudzik 3." },
    { "startplan", { "--help" }, "Użycie: startplan /t=GG:MM" },
    { "content-server", { "--help" }, "--root" },
    { "rozbudzik-server", { "--help" }, "Użycie: rozbudzik-server" },
    { "rozbudzik-server", { "--version" }, "rozbudzik-server 3." },
    { "qxskin", { "--help" }, "usage: qxskin" },
    { "draw-default-skin", { "--help" }, "usage: draw-default-skin" },
    { "rozbudzik-draw-assets", { "--help" }, "usage: rozbudzik-draw-assets" },
    { "rozbudzik-desktop-files", { "--help" }, "usage: rozbudzik-desktop-files" },
    { "bare-qapplication", { "--help" }, "usage: bare-qapplication" },
    { "bare-webview", { "--help" }, "usage: bare-webview" },
    { "startup-memory", { "--help" }, "usage: startup-memory" },
    { "failover-cycles", { "--help" }, "usage: failover-cycles" },
    { "idle-cost", { "--help" }, "usage: idle-cost" },
    { "until-ready", { "--help" }, "usage: until-ready" },
    { "shaped-skin", { "--help" }, "usage: shaped-skin" },
    { "skin_read_bench", { "--help" }, "benchmark_filter" },
    { "notes_bench", { "--help" }, "benchmark_filter" },
    { "notes_page_bench", { "--help" }, "benchmark_filter" },
    { "config_open_bench", { "--help" }, "benchmark_filter" },
    { "outline_bench", { "--help" }, "benchmark_filter" },
    { "picker_fill_bench", { "--help" }, "benchmark_filter" },
    { "picker-shots", { "--help" }, "usage: picker-shots" },
};

// The files below a folder, with their paths relative to it.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    // Hidden brings in dot files, and System brings in what is not a regular file, such as
    // sockets, pipes and broken links. Without these flags a program could leave such an entry
    // behind and the list would still be empty.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// The folders below a folder, relative to it. They are sorted because a directory is read in no
// fixed order, and the lists from before and after a run are compared as joined strings.
QStringList foldersBelow(const QString &folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(folder).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// Runs the rows one after another, each in a sandbox of its own. The EXPECT checks let the
// remaining rows run after a failure, while a failed ASSERT ends the whole test, so ASSERT is kept
// for the setup and the start.
TEST(ProgramHelp, EveryProgramAnswersHelpAndWritesNothing)
{
    const QString bin = rz::test::binDir();
    ASSERT_FALSE(bin.isEmpty()) << "ROZBUDZIK_BIN_DIR not set";
    for (const HelpCase &c : helpCases) {
        const QString program = bin + u'/' + QString::fromLatin1(c.program);
        if (!QFileInfo(program).isExecutable())
            continue; // not built in this configuration (benchmarks off)
        const QString what = QStringLiteral("%1 %2").arg(program, c.arguments.join(u' '));

        // Made anew in each round and deleted at its end, so what one program leaves behind is not
        // counted against the next.
        QTemporaryDir sandbox;
        ASSERT_TRUE(sandbox.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Help has to work without a desktop session: with these removed, a program that first
        // connected to a display would find none named in its environment.
        for (const char *variable : { "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XAUTHORITY" })
            env.remove(QString::fromLatin1(variable));
        // The variable to set and the folder it points to. The last pair has no variable: that
        // folder is only created, to serve as the working directory below.
        const std::pair<const char *, const char *> folders[] = { { "HOME", "home" },
            { "XDG_CONFIG_HOME", "config" }, { "XDG_DATA_HOME", "data" }, { "XDG_CACHE_HOME", "cache" },
            { "XDG_STATE_HOME", "state" }, { "TMPDIR", "tmp" }, { nullptr, "cwd" } };
        for (const auto &[variable, name] : folders) {
            const QString path = sandbox.filePath(QString::fromLatin1(name));
            // The folders exist before the program starts, so a program that merely makes sure of
            // its XDG folders adds nothing to the list.
            ASSERT_TRUE(QDir().mkpath(path));
            if (variable)
                env.insert(QString::fromLatin1(variable), path);
        }
        // Taken after the seven folders are made and before the start, so a difference afterwards
        // comes from the run.
        const QStringList foldersBefore = foldersBelow(sandbox.path());

        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(sandbox.filePath(QStringLiteral("cwd")));
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForStarted(10000)) << what.toStdString();
        // A program that ignores --help and simply runs would stay here. It is killed and waited
        // for, so that it is gone before its sandbox is deleted, and the next row follows.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << what.toStdString() << ": still running after a minute";
            continue;
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // Checked apart from the exit code, which means something only after a normal exit and not
        // after a crash.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << what.toStdString() << "\n"
                                         << process.readAllStandardError().constData();
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.says))) << what.toStdString() << " printed:\n"
                                                             << out.toStdString();
        // Joined into one string so that a failure prints the names of the files left behind.
        EXPECT_EQ(filesBelow(sandbox.path()).join(u' ').toStdString(), "") << what.toStdString();
        // An empty folder does not show up in the list of files, so the folders are compared on
        // their own.
        EXPECT_EQ(
            foldersBelow(sandbox.path()).join(u' ').toStdString(), foldersBefore.join(u' ').toStdString())
            << what.toStdString();
    }
}

// Help that does not reach its reader is no help: a full disk (or a closed pipe) fails the run with
// exit code 1 instead of reporting success for text that went nowhere.
TEST(ProgramHelp, HelpThatCannotBeWrittenFails)
{
    // A Linux device that can be opened for writing but fails each write with "no space left on
    // device", which stands in for a full disk.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const QString bin = rz::test::binDir();
    ASSERT_FALSE(bin.isEmpty()) << "ROZBUDZIK_BIN_DIR not set";
    const std::pair<const char *, const char *> cases[] = { { "rozbudzik", "--help" },
        { "rozbudzik", "--version" }, { "startplan", "--help" }, { "content-server", "--help" },
        { "rozbudzik-server", "--help" }, { "rozbudzik-server", "--version" }, { "qxskin", "--help" } };
    for (const auto &[name, argument] : cases) {
        const QString what
            = QStringLiteral("%1 %2").arg(QString::fromLatin1(name), QString::fromLatin1(argument));
        QTemporaryDir sandbox;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), sandbox.path());
        QProcess process;
        process.setProcessEnvironment(env);
        // The program inherits the device as its standard output, so opening it succeeds and the
        // failure comes when the text is written or flushed.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(bin + u'/' + QString::fromLatin1(name), { QString::fromLatin1(argument) });
        // Also false when the program could not be started, so no separate wait for the start is
        // needed.
        ASSERT_TRUE(process.waitForFinished(60000)) << what.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what.toStdString();
        EXPECT_EQ(process.exitCode(), 1) << what.toStdString();
    }
}

// The reverse of the help test: that one goes from the table to the folder, this one from the
// folder to the table, so an executable added to the build cannot go untested.
TEST(ProgramHelp, TheTableKnowsEveryProgramOfTheBuild)
{
    QStringList known;
    for (const HelpCase &c : helpCases)
        known << QString::fromLatin1(c.program);
    const QDir bin(rz::test::binDir());
    for (const QFileInfo &file : bin.entryInfoList(QDir::Files | QDir::Executable))
        EXPECT_TRUE(known.contains(file.fileName()))
            << file.fileName().toStdString() << " has no --help case";
}

} // namespace
