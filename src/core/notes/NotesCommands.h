#pragma once

#include <QStringList>
#include <optional>

class QTextStream;

namespace rz {

class Clock;
struct ProgramPaths;

// Command-line options for scripts that move notes between the notes file and iCalendar files.
inline constexpr char ImportNotesOption[] = "--import-notes";
inline constexpr char ExportNotesOption[] = "--export-notes";

// Runs "--import-notes FILE.ics" or "--export-notes FILE.ics" when the arguments begin with one.
// It works on the notes file in the program folder alone: no settings are read or written, no
// autostart entry is touched, no window is needed. A notes file that fails its check is left as it
// is and nothing is done; an import that adds nothing leaves the file untouched, one that adds
// notes replaces it atomically without dropping anything already in it. Prints what it did to out
// and what went wrong to err. Returns the exit code (0 done, 1 failed with nothing changed, 2 the
// option without its one file), or nothing when the arguments ask for something else.
std::optional<int> runNotesCommand(const QStringList &argumentsAfterProgram, const ProgramPaths &paths,
    const Clock &clock, QTextStream &out, QTextStream &err);

// The same for main(): the arguments as given, this system's paths and clock, the standard streams.
// Looks at nothing else unless the first argument is one of the options.
std::optional<int> runNotesCommand(int argc, char **argv);

} // namespace rz
