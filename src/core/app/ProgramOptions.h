#pragma once

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

namespace rz {

// The program's own command-line options, written GNU style ("--help", "-h"). They may stand
// anywhere on the line and are taken out before the start sequence reads its parameters ("/auto",
// "/install_skin FILE" and anything else, which it ignores), so those keep their order. The word
// after "/install_skin" is always its file, and "--" ends the options: everything after it goes to
// the start sequence as it is.
struct ProgramOptions
{
    // What this start does: the program's usual run, or only printing a text and ending.
    enum class Action
    {
        Run,
        Help,
        Version,
        // Notes to or from an iCalendar file, then the end: nothing else is read or written.
        ImportNotes,
        ExportNotes,
    };

    Action action = Action::Run;
    // --verbose: Qt's and the web engine's own diagnostics and the program's debug messages too.
    bool verbose = false;
    // The iCalendar file of --import-notes or --export-notes.
    QString notesFile;
    // The parameters the start sequence reads.
    QStringList startArguments;
    // Set when the line cannot be used (an option without its value); the run does not start.
    QString error;
};

// One option of the table the parser and the help text are made from. An option with a value name
// takes the next word as its value ("--import-notes FILE") or the text after "=".
struct ProgramOption
{
    QLatin1StringView name; // "--help"
    QLatin1StringView shortName; // "-h", or empty
    QLatin1StringView valueName; // "PLIK", or empty for an option without a value
    const char *description; // UTF-8, one line for the help text
    void (*apply)(ProgramOptions &options, const QString &value);
};

// The options of rozbudzik.
const QList<ProgramOption> &programOptionTable();

// Reads the arguments after the program name. The first of several actions wins.
ProgramOptions parseProgramOptions(
    const QStringList &argumentsAfterProgram, const QList<ProgramOption> &table = programOptionTable());

// What --help and --version print, each ending with a line break.
QString programHelpText(const QList<ProgramOption> &table = programOptionTable());
QString programVersionText();
// The version alone: "3.0.2".
QString programVersion();

} // namespace rz
