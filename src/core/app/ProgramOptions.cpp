/*
 * Splits the command line into the program's own options and the words left for the start
 * sequence, and prints the help and version texts. One table drives both the parser and the help:
 * the parser handles only the syntax, while each row's apply function writes the result into
 * ProgramOptions. A new row is therefore parsed and listed without further changes. Words the
 * table does not know are passed on in their order, not refused.
 */
#include "core/app/ProgramOptions.h"

using namespace Qt::StringLiterals;

namespace rz {

namespace {

// Changes the action only while it is still Run, which is how the first one wins: "--help
// --version" stays Help.
void setAction(ProgramOptions &options, ProgramOptions::Action action)
{
    if (options.action == ProgramOptions::Action::Run)
        options.action = action;
}

// Compares whole words, case included. An empty short name is skipped, or an empty argument would
// match the first option that has none. The pointer returned points into the table and is valid
// only as long as the table is.
const ProgramOption *findOption(const QList<ProgramOption> &table, const QString &name)
{
    for (const ProgramOption &option : table) {
        if (name == option.name || (!option.shortName.isEmpty() && name == option.shortName))
            return &option;
    }
    return nullptr;
}

} // namespace

const QList<ProgramOption> &programOptionTable()
{
    // Built once, on the first call. The lambdas capture nothing, which lets them convert to the
    // plain function pointer in apply; one with a capture would not compile here.
    static const QList<ProgramOption> table = {
        { "--help"_L1, "-h"_L1, {}, "pokazuje tę pomoc i kończy działanie",
            [](ProgramOptions &o, const QString &) { setAction(o, ProgramOptions::Action::Help); } },
        { "--version"_L1, {}, {}, "pokazuje wersję programu i kończy działanie",
            [](ProgramOptions &o, const QString &) { setAction(o, ProgramOptions::Action::Version); } },
        { "--verbose"_L1, {}, {}, "wypisuje komunikaty diagnostyczne programu, Qt i przeglądarki",
            [](ProgramOptions &o, const QString &) { o.verbose = true; } },
        { "--import-notes"_L1, {}, "PLIK"_L1, "dodaje do notatek wydarzenia z pliku iCalendar (.ics)",
            [](ProgramOptions &o, const QString &file) {
                setAction(o, ProgramOptions::Action::ImportNotes);
                o.notesFile = file;
            } },
        { "--export-notes"_L1, {}, "PLIK"_L1, "zapisuje notatki w pliku iCalendar (.ics)",
            [](ProgramOptions &o, const QString &file) {
                setAction(o, ProgramOptions::Action::ExportNotes);
                o.notesFile = file;
            } },
    };
    return table;
}

// Walks by index because some words use up the one after them. On an error it returns at once with
// the options read so far still set, so a caller has to look at error before acting on the rest.
ProgramOptions parseProgramOptions(
    const QStringList &argumentsAfterProgram, const QList<ProgramOption> &table)
{
    ProgramOptions options;
    for (qsizetype i = 0; i < argumentsAfterProgram.size(); ++i) {
        const QString &argument = argumentsAfterProgram.at(i);
        if (argument == "--"_L1) {
            // The "--" itself is dropped. When it is the last word, mid() gives an empty list and
            // nothing is added.
            options.startArguments += argumentsAfterProgram.mid(i + 1);
            break;
        }
        if (argument == "/install_skin"_L1) {
            // The skin file may be named like an option; it belongs to the switch all the same.
            options.startArguments += argumentsAfterProgram.mid(i, 2);
            // Together with the loop's own step this passes both words. If the switch stands last,
            // mid() took it alone and the index merely runs past the end.
            ++i;
            continue;
        }
        // Only long options are split, at the first "=": "--import-notes=a=b.ics" gives the name
        // "--import-notes" and the value "a=b.ics". "-h=x" stays whole, matches no row and goes to
        // the start sequence.
        const qsizetype equals = argument.startsWith("--"_L1) ? argument.indexOf(u'=') : -1;
        const ProgramOption *option = findOption(table, equals > 0 ? argument.left(equals) : argument);
        if (!option) {
            // Not ours: the start sequence decides, and ignores what it does not know.
            options.startArguments << argument;
            continue;
        }
        QString value;
        if (!option->valueName.isEmpty()) {
            if (equals > 0) {
                value = argument.mid(equals + 1);
            } else if (i + 1 < argumentsAfterProgram.size()) {
                // The next word is taken whatever it looks like, so in "--import-notes --verbose"
                // the second word is the file and does not switch on verbose. The step keeps it
                // from being read again as an option.
                value = argumentsAfterProgram.at(++i);
            } else {
                options.error
                    = QStringLiteral("opcja %1 wymaga wartości %2").arg(option->name, option->valueName);
                return options;
            }
        } else if (equals > 0) {
            // A value given to an option without one is an error, so "--verbose=0" does not
            // quietly turn verbose on.
            options.error = QStringLiteral("opcja %1 nie przyjmuje wartości").arg(option->name);
            return options;
        }
        // Reached only once the value fits the option; value is empty for an option that takes
        // none.
        option->apply(options, value);
    }
    return options;
}

QString programHelpText(const QList<ProgramOption> &table)
{
    QString text = QStringLiteral(
        "Użycie: rozbudzik [OPCJE] [/auto | /install_skin PLIK]\n"
        "\n"
        "Rozbudzik! co rano pobiera dowcipy albo wiadomości dnia i pokazuje je w swoim oknie;\n"
        "czeka w obszarze powiadomień.\n"
        "\n"
        "  /auto               start automatyczny: okno pojawia się tylko przy pierwszym\n"
        "                      uruchomieniu dnia (po 4:00)\n"
        "  /install_skin PLIK  instaluje powłokę z pliku .qxskin\n"
        "\n"
        "Opcje:\n");
    for (const ProgramOption &option : table) {
        // Four blanks take the place of "-h, ", so the long names start in one column with or
        // without a short form.
        QString names = option.shortName.isEmpty() ? QStringLiteral("    ") : option.shortName + ", "_L1;
        names += option.name;
        if (!option.valueName.isEmpty())
            names += u' ' + option.valueName;
        // The descriptions keep one column; names too long for it stand on a line of their own.
        constexpr int NamesWidth = 19;
        // "    --import-notes PLIK" has 23 characters, more than 19, so a line break and 21 blanks
        // follow it. With the blank added below, the description starts after 22 columns, just as
        // it does after a short name (2 + 19 + 1) and in the fixed lines above for "/auto". A
        // change of the width has to be matched in those lines.
        if (names.size() > NamesWidth)
            names += u'\n' + QString(NamesWidth + 2, u' ');
        // leftJustified() pads short names and leaves longer ones uncut. The description is a
        // plain char string with Polish letters, hence the explicit UTF-8 conversion.
        text += "  "_L1 + names.leftJustified(NamesWidth) + u' ' + QString::fromUtf8(option.description)
            + u'\n';
    }
    text += QStringLiteral(
        "\n"
        "Inne argumenty są pomijane.\n"
        "\n"
        "Środowisko:\n"
        "  ROZBUDZIK_SERVERS   adresy serwerów treści, oddzielone przecinkami, zamiast\n"
        "                      nazwanych w konfiguracji (np. 127.0.0.1:8701/,\n"
        "                      https://serwer.example/)\n"
        "  QT_LOGGING_RULES    wybór komunikatów diagnostycznych (np. \"rozbudzik.*=true\")\n"
        "\n"
        "Pliki (bez zmiennych XDG: ~/.config i ~/.local/share):\n"
        "  $XDG_CONFIG_HOME/Kalmora/QX/Config\n"
        "      ustawienia\n"
        "  $XDG_CONFIG_HOME/Kalmora/QX/Servers\n"
        "      serwery treści (strona \"Serwery\" konfiguracji), jeden adres w wierszu;\n"
        "      bez nich treść przygotowuje sam program\n"
        "  $XDG_CONFIG_HOME/autostart/rozbudzik.desktop\n"
        "      start razem z pulpitem albo o ustalonej godzinie\n"
        "  $XDG_DATA_HOME/rozbudzik/\n"
        "      notatki i zainstalowane powłoki\n"
        "  $XDG_DATA_HOME/mime/packages/rozbudzik-qxskin.xml,\n"
        "  $XDG_DATA_HOME/applications/rozbudzik-qxskin.desktop, $XDG_CONFIG_HOME/mimeapps.list\n"
        "      typ plików powłok (.qxskin)\n");
    return text;
}

QString programVersion()
{
    // QStringLiteral takes only a literal, so ROZBUDZIK_VERSION has to be defined as a quoted
    // string.
    return QStringLiteral(ROZBUDZIK_VERSION);
}

QString programVersionText()
{
    return QStringLiteral("rozbudzik %1\n").arg(programVersion());
}

} // namespace rz
