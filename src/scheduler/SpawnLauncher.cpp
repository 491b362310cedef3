/*
 * Looks the main program up afresh at each launch and spawns it with signal settings of its own,
 * so the scheduler's blocked and ignored signals do not carry over. Failures end in a line on
 * standard error and a plain return, which leaves the scheduler loop running. ignoreChildExits has
 * to run before the first launch, since nothing here waits for the child.
 */
#include "scheduler/SpawnLauncher.h"

#include "scheduler/ErrorLine.h"
#include "scheduler/ProgramLocator.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace rz::scheduler {

namespace {

constexpr const char *programName = "rozbudzik";
constexpr const char *autoArgument = "/auto";

bool isExecutableFile(const std::string &path)
{
    struct stat st
    {
    };
    // A folder can pass the X_OK test too, hence the check for a regular file. stat follows
    // symbolic links, so a link to the program is accepted.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string currentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

} // namespace

SpawnLauncher::SpawnLauncher(std::string ownFolder)
    : m_ownFolder(std::move(ownFolder))
{
}

void SpawnLauncher::launch()
{
    const char *path = std::getenv("PATH");
    const std::string program = locateProgram(
        programName, m_ownFolder, currentFolder(), path != nullptr ? path : "", isExecutableFile);
    // The day counts as launched whatever happens here: a start that fails is not retried, and says
    // why.
    if (program.empty()) {
        sayOnStandardError("startplan: nie znaleziono programu rozbudzik (obok harmonogramu, w bieżącym "
                           "folderze ani w PATH); dzisiejszy start pominięto.\n");
        return;
    }
    const auto failed = [&](int error) {
        sayOnStandardError("startplan: nie można uruchomić " + program + ": " + std::strerror(error)
            + "; dzisiejszy start pominięto.\n");
    };

    posix_spawnattr_t attr;
    if (const int error = posix_spawnattr_init(&attr); error != 0) {
        failed(error);
        return;
    }
    // A blocked signal mask and ignored signals survive exec. Without these attributes the started
    // program would keep SIGTERM blocked and could not collect the exit status of its own
    // children.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The argument array type wants non-const pointers. The strings live in program and a
    // constant, both valid until the spawn returns.
    char *const argv[] = { const_cast<char *>(program.c_str()), const_cast<char *>(autoArgument), nullptr };
    pid_t pid = 0;
    // posix_spawn returns the error number itself instead of setting errno, so the result goes
    // straight to failed.
    const int error = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0)
        failed(error);
}

std::string SpawnLauncher::executableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the view is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    return std::string(folderOf(std::string_view(buffer, static_cast<std::size_t>(length))));
}

void SpawnLauncher::ignoreChildExits()
{
    std::signal(SIGCHLD, SIG_IGN);
}

} // namespace rz::scheduler
