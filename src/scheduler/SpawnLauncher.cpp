/*
 * Looks the program up afresh at each launch, in the folder given to the constructor, the current
 * folder and PATH, then hands it to posix_spawn with its signal state reset. A lookup that finds
 * nothing, or attributes that cannot be set up, end the launch silently. The caller gets no result
 * either way.
 */
#include "scheduler/SpawnLauncher.h"

#include "scheduler/ProgramLocator.h"

#include <climits>
#include <csignal>
#include <cstdlib>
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
    // A folder can pass the X_OK check as well, so S_ISREG is what keeps one named like the
    // program from being chosen.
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
    if (program.empty())
        return;

    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return;
    // Blocked and ignored signals are inherited across a spawn; without these attributes the new
    // program would start with SIGCHLD ignored after ignoreChildExits.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char *const argv[] = { const_cast<char *>(program.c_str()), const_cast<char *>(autoArgument), nullptr };
    pid_t pid = 0;
    posix_spawn(&pid, program.c_str(), nullptr, &attr, argv, environ); // a failed start is not retried
    posix_spawnattr_destroy(&attr);
}

std::string SpawnLauncher::executableFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so only the returned length bounds the path.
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
