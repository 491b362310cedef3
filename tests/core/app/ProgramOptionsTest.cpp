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

// An option with a value, as the notes import will have one.
const QList<ProgramOption> &tableWithAValue()
{
    static const QList<ProgramOption> table = [] {
        QList<ProgramOption> t = programOptionTable();
        t.append({ QLatin1StringView("--import-notes"), {}, QLatin1StringView("PLIK"), "wczytuje notatki",
            [](ProgramOptions &o, const QString &value) {
                o.startArguments << QStringLiteral("import:") + value;
            } });
        return t;
    }();
    return table;
}

TEST(ProgramOptions, AnOptionWithAValueTakesTheNextWordOrTheTextAfterTheEqualsSign)
{
    EXPECT_EQ(parseProgramOptions({ "--import-notes", "n.txt", "/auto" }, tableWithAValue()).startArguments,
        QStringList({ "import:n.txt", "/auto" }));
    EXPECT_EQ(parseProgramOptions({ "--import-notes=--help" }, tableWithAValue()).startArguments,
        QStringList({ "import:--help" }));
    EXPECT_EQ(parseProgramOptions({ "--import-notes", "--help" }, tableWithAValue()).action, Action::Run)
        << "the value is the file, whatever it looks like";

    const ProgramOptions missing = parseProgramOptions({ "/auto", "--import-notes" }, tableWithAValue());
    EXPECT_TRUE(missing.error.contains(QStringLiteral("--import-notes"))) << missing.error.toStdString();
    const ProgramOptions unwanted = parseProgramOptions({ "--verbose=yes" });
    EXPECT_TRUE(unwanted.error.contains(QStringLiteral("--verbose"))) << unwanted.error.toStdString();
}

TEST(ProgramOptions, HelpListsEveryOptionAndTheStartParameters)
{
    const QString help = programHelpText(tableWithAValue());
    for (const char *text : { "-h, --help", "--version", "--verbose", "--import-notes PLIK", "/auto",
             "/install_skin PLIK", "ROZBUDZIK_SERVERS", "autostart/rozbudzik.desktop" })
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(help.endsWith(u'\n'));
    EXPECT_TRUE(help.contains(QStringLiteral("pokazuje tę pomoc")))
        << "descriptions keep their Polish letters";

    EXPECT_EQ(programVersionText(), QStringLiteral("rozbudzik %1\n").arg(programVersion()));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(programVersion()).hasMatch());
}

} // namespace
