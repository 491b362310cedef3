#pragma once

#include <QString>

class QTextStream;

namespace rz {

class Clock;
struct ProgramPaths;

// "--import-notes FILE.ics" (import) or "--export-notes FILE.ics" for scripts that move notes
// between the notes file and iCalendar files. It works on the notes file in the program folder
// alone: no settings are read or written, no autostart entry is touched, no window is needed. A
// notes file that fails its check is left as it is and nothing is done; an import that adds nothing
// leaves the file untouched, one that adds notes replaces it atomically without dropping anything
// already in it. file is a command-line argument as argumentFromNative gives it. Prints what it did to out
// and what went wrong to err. Returns the exit code (0 done, 1 failed with nothing changed, 2 no file named).
int runNotesCommand(bool import, const QString &file, const ProgramPaths &paths, const Clock &clock,
    QTextStream &out, QTextStream &err);

} // namespace rz
