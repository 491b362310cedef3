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
    QStringList startArguments;
};

TEST(ProgramOptions, TakeOutTheProgramsOwnOptionsAndPassTheRestOnInOrder)
{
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
        EXPECT_TRUE(options.error.isEmpty()) << c.name << " " << options.error.toStdString();
        EXPECT_EQ(options.startArguments, c.startArguments) << c.name;
    }
}

TEST(ProgramOptions, AnOptionWithAValueTakesTheNextWordOrTheTextAfterTheEqualsSign)
{
    const ProgramOptions next = parseProgramOptions({ "--import-notes", "n.ics", "/auto" });
    EXPECT_EQ(next.action, Action::ImportNotes);
    EXPECT_EQ(next.notesFile, QStringLiteral("n.ics"));
    EXPECT_EQ(next.startArguments, QStringList({ "/auto" }));
    const ProgramOptions equals = parseProgramOptions({ "--export-notes=--help" });
    EXPECT_EQ(equals.action, Action::ExportNotes);
    EXPECT_EQ(equals.notesFile, QStringLiteral("--help"));
    EXPECT_EQ(parseProgramOptions({ "--import-notes", "--help" }).action, Action::ImportNotes)
        << "the value is the file, whatever it looks like";

    const ProgramOptions missing = parseProgramOptions({ "/auto", "--import-notes" });
    EXPECT_TRUE(missing.error.contains(QStringLiteral("--import-notes"))) << missing.error.toStdString();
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
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch());
}

} // namespace
