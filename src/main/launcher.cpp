// rozbudzik: loads the program's module and runs it.
//
// The launcher links the C library alone, and the module, with Qt Core and the rest of what it
// needs, is loaded as a library of its own. Every symbol the libraries look up as they are loaded
// (Qt Core's, and for a window the web engine's many) is searched for in the program's global
// libraries first: three here instead of Qt Core's twenty or so, which makes a start with a window
// about a millisecond shorter.
#include "core/app/ModuleFiles.h"

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace {

// lib/rozbudzik/ beside the bin folder of the program's real file (a link to it is resolved), so the
// module is found wherever the program is started from; false when that folder is unknown.
bool findModule(char *path, std::size_t size)
{
    const std::size_t room = size - sizeof rz::ProgramModuleFromBin;
    const ssize_t length = ::readlink("/proc/self/exe", path, room);
    if (length <= 0 || std::size_t(length) >= room)
        return false;
    path[length] = '\0';
    char *folderEnd = std::strrchr(path, '/');
    if (!folderEnd)
        return false;
    std::memcpy(folderEnd + 1, rz::ProgramModuleFromBin, sizeof rz::ProgramModuleFromBin);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    char path[PATH_MAX + sizeof rz::ProgramModuleFromBin];
    if (!findModule(path, sizeof path)) {
        std::fputs("rozbudzik: /proc/self/exe: nie można ustalić folderu programu\n", stderr);
        return 1;
    }
    // Local: the module's symbols and its libraries stay out of the global scope, so the user
    // interface module it loads later searches the same three libraries first.
    void *module = ::dlopen(path, RTLD_LAZY | RTLD_LOCAL);
    const auto entry = module
        ? reinterpret_cast<rz::ProgramModuleEntry>(::dlsym(module, rz::ProgramModuleEntryName))
        : nullptr;
    if (!entry) {
        std::fprintf(stderr, "rozbudzik: %s\n", ::dlerror());
        return 1;
    }
    return entry(argc, argv);
}
