/*
 * Runs one notes import or export from the command line and turns its outcome into an exit code.
 * runNotesCommand checks the argument, builds a TCalendar on the notes file and hands it to
 * importNotes or exportNotes, which both start with loadNotes because they work on the store's
 * loaded contents. An import changes the store in memory first and writes the notes file last, so
 * a failure before that point leaves the file alone; an export writes the user's file only.
 */
#include "core/notes/NotesCommands.h"

#include "base/NativePath.h"
#include "base/SaveFile.h"
#include "core/notes/Calendar.h"
#include "core/notes/ICalendar.h"
#include "core/notes/NotesFile.h"
#include "core/platform/ProgramPaths.h"

#include <QFile>
#include <QTextStream>

namespace rz {

namespace {

// Loads the store, but never puts a damaged notes file aside: that answer is for the program's
// user, who sees the message; here the file is left as it is and nothing is done. Says on err what
// stands in the way.
bool loadNotes(TCalendar &store, QTextStream &err)
{
    const NotesLoad loaded = store.load(TCalendar::DamagedFile::LeaveAlone);
    const QString path = displayPath(store.path());
    switch (loaded.status) {
    // A missing notes file is no obstacle: the command goes on with the store as load() left it,
    // and an import that adds notes then writes the file.
    case NotesLoad::Read:
    case NotesLoad::Missing:
        return true;
    case NotesLoad::Unreadable:
        err << loaded.message << Qt::endl;
        return false;
    case NotesLoad::NotAFile:
        err << QStringLiteral("W miejscu pliku notatek %1 jest %2; nic nie zmieniono.")
                   .arg(path, TCalendar::notAFileWhat(store.path()))
            << Qt::endl;
        return false;
    case NotesLoad::Damaged:
        err << QStringLiteral("Plik notatek %1 jest uszkodzony lub pochodzi ze starszej wersji programu; "
                              "nic nie zmieniono.")
                   .arg(path)
            << Qt::endl;
        return false;
    // Leaves the switch for the message below it, where a status that matches no case would end as
    // well.
    case NotesLoad::ReadFailed:
        break;
    }
    err << QStringLiteral("Nie można odczytać pliku notatek %1; nic nie zmieniono.").arg(path) << Qt::endl;
    return false;
}

// Gives only the reasons whose count is not zero, in one pair of brackets: undated 2 and past 3
// give " (bez daty: 2, minione: 3)". Without a reason the text is empty, so the caller can append
// it unconditionally.
QString skippedDetails(const ICalendarImport &result)
{
    QStringList parts;
    if (result.undated)
        parts << QStringLiteral("bez daty: %1").arg(result.undated);
    if (result.outsideYears)
        parts << QStringLiteral("z datą spoza lat 1–9999: %1").arg(result.outsideYears);
    if (result.past)
        parts << QStringLiteral("minione: %1").arg(result.past);
    if (result.other)
        parts << QStringLiteral("odwołane lub zmienione wystąpienia: %1").arg(result.other);
    if (result.overLimit)
        parts << QStringLiteral("ponad limit %1 notatek: %2").arg(MaxNoteRecords).arg(result.overLimit);
    return parts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(parts.join(QStringLiteral(", ")));
}

int importNotes(
    TCalendar &store, const QByteArray &file, const Clock &clock, QTextStream &out, QTextStream &err)
{
    if (!loadNotes(store, err))
        return 1;
    const ICalendarImport result = importICalendarFile(store, pathFromNative(file), clock);
    if (!result.ok) {
        err << result.error << QStringLiteral(" Nic nie zmieniono.") << Qt::endl;
        return 1;
    }
    QString reason;
    // The count is tested first: with nothing added, write() is not called and the command still
    // prints its counts and returns 0.
    if (result.added > 0 && !store.write(&reason)) {
        // Path and reason go into one arg() call, which fills both places at once; with chained
        // calls a "%2" inside the path would be taken for a placeholder.
        err << QStringLiteral("Nie można zapisać pliku notatek %1 (%2); nic nie zmieniono.")
                   .arg(displayPath(store.path()), reason)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Dodane notatki: %1").arg(result.added) << Qt::endl;
    out << QStringLiteral("Już były w notatkach: %1").arg(result.alreadyPresent) << Qt::endl;
    out << QStringLiteral("Pominięte: %1%2").arg(result.skipped()).arg(skippedDetails(result)) << Qt::endl;
    out << QStringLiteral("Plik notatek: %1").arg(displayPath(store.path())) << Qt::endl;
    return 0;
}

int exportNotes(
    TCalendar &store, const QByteArray &file, const Clock &clock, QTextStream &out, QTextStream &err)
{
    if (!loadNotes(store, err))
        return 1;
    // The whole calendar text is built before the target is touched, so only the save itself can
    // fail from here on.
    const ICalendarExport result = exportICalendar(store, clock);
    QString reason;
    if (!saveUserFileNative(file, result.text, &reason)) {
        err << QStringLiteral("Nie można zapisać pliku %1: %2").arg(QFile::decodeName(file), reason)
            << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Wyeksportowane notatki: %1").arg(result.exported) << Qt::endl;
    if (result.skipped)
        out << QStringLiteral("Pominięte (bez poprawnej daty): %1").arg(result.skipped) << Qt::endl;
    out << QStringLiteral("Plik iCalendar: %1").arg(QFile::decodeName(file)) << Qt::endl;
    return 0;
}

} // namespace

int runNotesCommand(bool import, const QString &file, const ProgramPaths &paths, const Clock &clock,
    QTextStream &out, QTextStream &err)
{
    if (file.isEmpty()) {
        err << QStringLiteral("Użycie: rozbudzik %1 PLIK.ics")
                   .arg(import ? QStringLiteral("--import-notes") : QStringLiteral("--export-notes"))
            << Qt::endl;
        return 2;
    }
    TCalendar store(nullptr, notesFilePath(paths.programFolder), clock);
    // The file is named by the bytes the user gave, also where they are no UTF-8.
    const QByteArray native = nativeFromArgument(file);
    return import ? importNotes(store, native, clock, out, err) : exportNotes(store, native, clock, out, err);
}

} // namespace rz
