/*
 * Looks for an executable by trying one folder after another and stopping at the first hit.
 * Whether a candidate counts is left to the isExecutable callback, so the code here only splits
 * and joins strings.
 */
#include "scheduler/ProgramLocator.h"

namespace rz::scheduler {

namespace {

std::string joinPath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

} // namespace

std::string locateProgram(std::string_view name, std::string_view ownFolder, std::string_view currentFolder,
    std::string_view searchPath, const std::function<bool(const std::string &path)> &isExecutable)
{
    auto tryFolder = [&](std::string_view folder) -> std::string {
        // Without this check an empty folder would be joined to "/name" and looked up in the root.
        if (folder.empty())
            return {};
        std::string candidate = joinPath(folder, name);
        return isExecutable(candidate) ? candidate : std::string();
    };
    if (std::string found = tryFolder(ownFolder); !found.empty())
        return found;
    if (std::string found = tryFolder(currentFolder); !found.empty())
        return found;
    while (!searchPath.empty()) {
        const std::size_t colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        // "/usr/bin::/bin" yields "/usr/bin", an empty entry that is skipped, then "/bin"; the
        // last entry has no colon and empties the view, which ends the loop.
        searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
        if (std::string found = tryFolder(folder); !found.empty())
            return found;
    }
    return {};
}

std::string_view folderOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

} // namespace rz::scheduler
