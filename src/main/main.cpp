// The program's module, run by the rozbudzik launcher: reads the program's own options, loads the
// settings, handles the command line, runs the windows when this start asks for them, and performs
// the exit tasks.
#include "base/Logging.h"
#include "base/NativePath.h"
#include "base/StreamOutput.h"
#include "core/app/Diagnostics.h"
#include "core/app/Lifecycle.h"
#include "core/app/ModuleFiles.h"
#include "core/app/ProgramOptions.h"
#include "core/app/ServerChoice.h"
#include "core/app/UiModule.h"
#include "core/notes/NotesCommands.h"
#include "core/platform/Clock.h"

#include <QLibrary>
#include <QTextStream>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <unistd.h>

namespace {

// False when the text did not all get there (see writeAndFlush).
bool print(std::FILE *stream, const QString &text)
{
    return rz::writeAndFlush(stream, text.toUtf8());
}

// The user interface module's calls; null (said in one line) when it cannot be loaded. The module
// stays loaded until the program ends.
const rz::UiModule *loadUiModule(const rz::ProgramPaths &paths, int *argc, char **argv)
{
    QLibrary library(rz::uiModulePath(paths.executableFolder));
    const auto entry = reinterpret_cast<rz::UiModuleEntry>(library.resolve(rz::UiModuleEntryName));
    if (!entry) {
        print(stderr, QStringLiteral("rozbudzik: %1\n").arg(library.errorString()));
        return nullptr;
    }
    return entry(argc, argv);
}

// Says so in one line when the web engine cannot start for this user.
bool webEngineCanStart()
{
    const QString problem = rz::webEngineStartProblem(::geteuid(),
        qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
    if (!problem.isEmpty())
        print(stderr, problem + u'\n');
    return problem.isEmpty();
}

// Says so in one line when there is no graphical desktop to open a window on (Qt would abort).
bool desktopFound(const QStringList &arguments)
{
    const QString problem
        = rz::displayStartProblem(rz::requestedPlatform(arguments, qgetenv("QT_QPA_PLATFORM")),
            qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (!problem.isEmpty())
        print(stderr, problem + u'\n');
    return problem.isEmpty();
}

} // namespace

extern "C" Q_DECL_EXPORT int rozbudzik_main(int argc, char **argv)
{
    // Read here rather than from QCoreApplication::arguments(), which turns bytes that are no UTF-8
    // into U+FFFD: a file named on the line is the file of those bytes.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << rz::argumentFromNative(argv[i]);

    // The program's own options come first: what only prints ends here, before any file is read
    // or written.
    const rz::ProgramOptions options = rz::parseProgramOptions(arguments);
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("rozbudzik: %1 (rozbudzik --help pokazuje opcje)\n").arg(options.error));
        return 2;
    }
    switch (options.action) {
    case rz::ProgramOptions::Action::Help:
        return print(stdout, rz::programHelpText()) ? 0 : 1;
    case rz::ProgramOptions::Action::Version:
        return print(stdout, rz::programVersionText()) ? 0 : 1;
    case rz::ProgramOptions::Action::ImportNotes:
    case rz::ProgramOptions::Action::ExportNotes: {
        // Scripts move notes to and from iCalendar files: the notes file alone, nothing else runs.
        const rz::ProgramPaths paths = rz::ProgramPaths::fromEnvironment();
        const rz::PlatformServices services = rz::createPlatformServices(paths);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return rz::runNotesCommand(options.action == rz::ProgramOptions::Action::ImportNotes,
            options.notesFile, paths, *services.clock, out, err);
    }
    case rz::ProgramOptions::Action::Run:
        break;
    }
    rz::applyDiagnostics(options.verbose);

    // A start that is sure to show a window stops here when there is no desktop for it or the
    // engine cannot run, before the settings and the autostart entry are written; an automatic
    // start finds out when it gets there (on a day already begun it needs neither).
    const rz::CommandLine line = rz::CommandLine::fromArguments(options.startArguments);
    if (!line.isAuto() && !desktopFound(arguments))
        return 1;
    if (!line.isAuto() && !line.isInstallSkin() && !webEngineCanStart())
        return 1;

    rz::AppState state;
    state.paths = rz::ProgramPaths::fromEnvironment();
    // The servers the configuration names, unless ROZBUDZIK_SERVERS names others; with none named
    // the local content fills every place once the window's start gives its root.
    QString serversProblem;
    const std::optional<QStringList> named = rz::readServersFile(state.paths.serversFile, &serversProblem);
    if (!named)
        qCWarning(rz::lcApp) << serversProblem;
    state.servers.setNamedServers(named.value_or(QStringList()));
    state.servers.setEnvironmentRoots(rz::environmentServerRoots());
    state.useServers();
    rz::PlatformServices services = rz::createPlatformServices(state.paths);

    // The windows, the web engine and the message boxes come with the user interface module, loaded
    // only when a window or message box is needed: an automatic start that is not the first of the
    // day shows nothing, loads Qt Core alone and ends at once.
    const rz::UiModule *ui = nullptr;
    bool uiMissing = false;
    bool uiRefused = false;
    auto ensureUi = [&] {
        if (!ui && !uiMissing) {
            ui = loadUiModule(state.paths, &argc, argv);
            uiMissing = !ui;
        }
        return ui != nullptr;
    };
    rz::StartHooks hooks;
    hooks.installSkin = [&](const QString &file) {
        if (ensureUi())
            ui->installSkin(state, services, rz::pathFromNative(rz::nativeFromArgument(file)));
    };
    hooks.runUserInterface = [&] {
        if (!desktopFound(arguments) || !webEngineCanStart()) {
            uiRefused = true;
            return;
        }
        if (ensureUi())
            ui->runUserInterface(state, services);
    };
    const int status = rz::runProgram(options.startArguments, state, services, hooks);
    if (ui)
        ui->finish();
    return uiRefused || uiMissing ? 1 : status;
}

static_assert(std::is_same_v<decltype(&rozbudzik_main), rz::ProgramModuleEntry>);
