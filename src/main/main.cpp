// rozbudzik: loads the settings, handles the command line, runs the windows when this start asks
// for them, and performs the exit tasks.
#include "core/app/Lifecycle.h"
#include "core/content/Tools.h"
#include "core/notes/NotesCommands.h"
#include "core/skins/SkinInstaller.h"
#include "gui/QtMessageBoxes.h"
#include "gui/UserInterface.h"

#include <QApplication>
#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    // Scripts import and export notes: that works on the notes file alone, and nothing else runs.
    if (const std::optional<int> exitCode = rz::runNotesCommand(argc, argv))
        return *exitCode;

    rz::AppState state;
    state.paths = rz::ProgramPaths::fromEnvironment();
    state.serverList = rz::serverListFromEnvironment();
    rz::PlatformServices services = rz::createPlatformServices(state.paths);
    rz::QtMessageBoxes messages;

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // The application object is created only when a window or message box is needed: an automatic
    // start that is not the first of the day shows nothing and ends at once.
    std::unique_ptr<QApplication> application;
    auto ensureApplication = [&] {
        if (application)
            return;
        application = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName(QStringLiteral("rozbudzik"));
        QApplication::setApplicationDisplayName(QStringLiteral("Rozbudzik!"));
    };

    rz::StartHooks hooks;
    hooks.installSkin = [&](const QString &file) {
        ensureApplication();
        rz::installSkinFile(file, state, messages);
    };
    hooks.runUserInterface = [&] {
        ensureApplication();
        rz::runUserInterface(state, services, messages);
    };
    return rz::runProgram(arguments, state, services, hooks);
}
