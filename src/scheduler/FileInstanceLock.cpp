/*
 * Claims the one scheduler slot for a user and display by building a lock file path from
 * environment variables and taking an exclusive flock on it. The display key goes into the file
 * name, so schedulers on different displays do not compete. The descriptor stays open in the
 * object, and closing it in the destructor gives the claim up, so the object must outlive the
 * scheduler loop. Only a lock still held by another process after the wait makes the claim fail.
 */
#include "scheduler/FileInstanceLock.h"

#include "scheduler/ErrorLine.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rz::scheduler {

namespace {

// How long a new scheduler waits for one that is ending, in steps of LockStepMs.
constexpr int LockWaitMs = 1000;
constexpr int LockStepMs = 20;

// A relative or empty value counts as unset, so the choice of folder falls through to the next
// variable.
bool isSet(const char *value)
{
    return value != nullptr && value[0] == '/';
}

// Creates each missing folder of path (an absolute path), only for the user.
bool makeFolders(const std::string &path)
{
    // For "/run/user/7" this makes "/run", "/run/user" and then the whole path, where find returns
    // npos. Starting at index 1 skips the root slash.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

FileInstanceLock::~FileInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string FileInstanceLock::displayKey(const char *display, const char *waylandDisplay)
{
    std::string key;
    if (display != nullptr && display[0] != '\0') {
        key = display;
        // host:number.screen: every screen of a display is the same session
        const std::size_t colon = key.rfind(':');
        // Looking for the dot after the colon spares dots in a host name: "my.host:0.1" becomes
        // "my.host:0".
        const std::size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
        if (colon != std::string::npos && dot != std::string::npos)
            key.erase(dot);
    } else if (waylandDisplay != nullptr) {
        key = waylandDisplay;
    }
    for (char &c : key) {
        if (c == '/')
            c = '_';
    }
    return key;
}

std::string FileInstanceLock::lockFilePath(
    const char *runtimeDir, const char *stateHome, const char *home, std::string_view displayKey)
{
    std::string folder;
    if (isSet(runtimeDir))
        folder = runtimeDir;
    else if (isSet(stateHome))
        folder = std::string(stateHome) + "/rozbudzik";
    else if (isSet(home))
        folder = std::string(home) + "/.local/state/rozbudzik";
    else
        return {};
    std::string name
        = displayKey.empty() ? "startplan.lock" : "startplan-" + std::string(displayKey) + ".lock";
    return folder + '/' + name;
}

bool FileInstanceLock::acquire()
{
    const std::string key = displayKey(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    const std::string path = lockFilePath(
        std::getenv("XDG_RUNTIME_DIR"), std::getenv("XDG_STATE_HOME"), std::getenv("HOME"), key);
    if (path.empty() || !makeFolders(path.substr(0, path.rfind('/'))))
        return true;
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return true;
    // Tries at 0, 20, up to 1000 ms: 51 attempts with 50 sleeps between them.
    for (int waited = 0;; waited += LockStepMs) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= LockWaitMs)
            break;
        const std::timespec step { 0, LockStepMs * 1'000'000L };
        ::nanosleep(&step, nullptr);
    }
    // errno still comes from the last flock, as no call follows it before the break. Errors other
    // than a held lock let the scheduler run unguarded.
    if (errno != EWOULDBLOCK)
        return true;
    sayOnStandardError("startplan: harmonogram już działa dla tego użytkownika i ekranu ("
        + (key.empty() ? std::string("brak") : key) + "); ten kończy pracę.\n");
    return false;
}

} // namespace rz::scheduler
