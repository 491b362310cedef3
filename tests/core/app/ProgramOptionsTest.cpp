/*
 * Checks how the command line is divided between the program's own options and the words meant for
 * the start, and that the help describes both. parseProgramOptions goes through the words in order
 * and returns one ProgramOptions with the action, the verbose flag, a file or an error, and the
 * remaining words. The help tests search the finished text and compare the columns of its
 * descriptions with the option table.
 */
#include "core/app/ProgramOptions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rz;
using Action = ProgramOptions::Action;

namespace {

struct OptionsCase
{
    const char *name;
    QStringList arguments;
    Action action;
    bool verbose;
    // What is passed on, in its old order. The order matters because the start looks for "/auto"
    // in the first place: "--verbose /auto" must leave "/auto" there.
    QStringList startArguments;
};

TEST(ProgramOptions, TakeOutTheProgramsOwnOptionsAndPassTheRestOnInOrder)
{
    // The first action stays, so "--version --help" asks for the version. The word behind
    // "/install_skin" is its file even if it reads "--help", and options are recognised again
    // after it. A "--" is itself dropped, and all that follows goes on unread.
    const OptionsCase cases[] = {
        { "nothing", {}, Action::Run, false, {} },
        { "help", { "--help" }, Action::Help, false, {} },
        { "short help", { "-h" }, Action::Help, false, {} },
        { "version", { "--version" }, Action::Version, false, {} },
        { "help anywhere", { "/auto", "--help" }, Action::Help, false, { "/auto" } },
        { "first action wins", { "--version", "--help" }, Action::Version, false, {} },
        { "verbose before auto", { "--verbose", "/auto" }, Action::Run, true, { "/auto" } },
        { "verbose between", { "/install_skin", "a.qxskin", "--verbose" }, Action::Run, true,
            { "/install_skin", "a.qxskin" } },
        { "skin file named like an option", { "/install_skin", "--help" }, Action::Run, false,
            { "/install_skin", "--help" } },
        { "install switch at the end", { "--verbose", "/install_skin" }, Action::Run, true,
            { "/install_skin" } },
        { "unknown options go on", { "--frobnicate", "/AUTO", "x" }, Action::Run, false,
            { "--frobnicate", "/AUTO", "x" } },
        { "double dash ends the options", { "--", "--help", "/auto" }, Action::Run, false,
            { "--help", "/auto" } },
    };
    for (const OptionsCase &c : cases) {
        const ProgramOptions options = parseProgramOptions(c.arguments);
        EXPECT_EQ(options.action, c.action) << c.name;
        EXPECT_EQ(options.verbose, c.verbose) << c.name;
        // Holds for unknown words too: "--frobnicate" is passed on and not refused.
        EXPECT_TRUE(options.error.isEmpty()) << c.name << " " << options.error.toStdString();
        EXPECT_EQ(options.startArguments, c.startArguments) << c.name;
    }
}

TEST(ProgramOptions, AnOptionWithAValueTakesTheNextWordOrTheTextAfterTheEqualsSign)
{
    // The value is used up with its option: "n.ics" does not appear among the start arguments, and
    // "/auto" behind it does.
    const ProgramOptions next = parseProgramOptions({ "--import-notes", "n.ics", "/auto" });
    EXPECT_EQ(next.action, Action::ImportNotes);
    EXPECT_EQ(next.notesFile, QStringLiteral("n.ics"));
    EXPECT_EQ(next.startArguments, QStringList({ "/auto" }));
    const ProgramOptions equals = parseProgramOptions({ "--export-notes=--help" });
    EXPECT_EQ(equals.action, Action::ExportNotes);
    EXPECT_EQ(equals.notesFile, QStringLiteral("--help"));
    EXPECT_EQ(parseProgramOptions({ "--import-notes", "--help" }).action, Action::ImportNotes)
        << "the value is the file, whatever it looks like";

    // An option at the end of the line has no next word to take, so the error names it.
    const ProgramOptions missing = parseProgramOptions({ "/auto", "--import-notes" });
    EXPECT_TRUE(missing.error.contains(QStringLiteral("--import-notes"))) << missing.error.toStdString();
    // The opposite mistake, a value for an option that takes none, is an error as well and does
    // not simply turn verbose on.
    const ProgramOptions unwanted = parseProgramOptions({ "--verbose=yes" });
    EXPECT_TRUE(unwanted.error.contains(QStringLiteral("--verbose"))) << unwanted.error.toStdString();
}

TEST(ProgramOptions, HelpListsEveryOptionAndTheStartParameters)
{
    const QString help = programHelpText();
    for (const char *text :
        { "-h, --help", "--version", "--verbose", "--import-notes PLIK", "--export-notes PLIK", "/auto",
            "/install_skin PLIK", "ROZBUDZIK_SERVERS", "Kalmora/QX/Servers", "autostart/rozbudzik.desktop" })
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(help.endsWith(u'\n'));
    EXPECT_TRUE(help.contains(QStringLiteral("pokazuje tę pomoc")))
        << "descriptions keep their Polish letters";

    EXPECT_EQ(programVersionText(), QStringLiteral("rozbudzik %1\n").arg(programVersion()));
    // Three numbers with dots between them and nothing around them, such as 1.2.3.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch());
}

// Every description of the start parameters, the options and the environment starts in the column
// of the first option's, also under names too long for that column (they get a line of their own).
TEST(ProgramOptions, HelpDescriptionsStandInOneColumn)
{
    const QStringList lines = programHelpText().split(u'\n');
    // Gives the position of a text in the first line that contains it, or -1 if no line does.
    // QString counts characters and not UTF-8 bytes, so a Polish letter before the text does not
    // shift the column.
    const auto columnOf = [&lines](const QString &text) {
        for (const QString &line : lines) {
            if (line.contains(text))
                return int(line.indexOf(text));
        }
        return -1;
    };
    const QList<ProgramOption> &table = programOptionTable();
    const int column = columnOf(QString::fromUtf8(table.first().description));
    // Needed before the comparisons: if the first description were not found, column would be -1
    // and every other missing text would seem to match it.
    ASSERT_GT(column, 0);
    // Pieces of the help that are not in the option table. Each must begin its part of the line,
    // since the position of its first letter is what gets compared.
    QStringList descriptions { QStringLiteral("start automatyczny"), QStringLiteral("uruchomieniu dnia"),
        QStringLiteral("instaluje powłokę"), QStringLiteral("adresy serwerów"),
        QStringLiteral("nazwanych w konfiguracji (np."), QStringLiteral("wybór komunikatów") };
    // The rest comes from the table itself, so an option added there is checked without a change
    // here.
    for (const ProgramOption &option : table)
        descriptions << QString::fromUtf8(option.description);
    for (const QString &text : descriptions)
        EXPECT_EQ(columnOf(text), column) << text.toStdString();
}

} // namespace
