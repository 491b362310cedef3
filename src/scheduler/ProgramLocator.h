#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rz::scheduler {

// Finds the program to start by its file name: first in the folder of the scheduler's own
// executable, then in the current folder, then in each folder of the search path (the PATH
// value, folders separated by ":"; empty entries are skipped, the current folder has had its
// turn). Returns the first candidate for which isExecutable holds, or an empty string.
std::string locateProgram(std::string_view name, std::string_view ownFolder, std::string_view currentFolder,
    std::string_view searchPath, const std::function<bool(const std::string &path)> &isExecutable);

// Folder part of a path ("/opt/app/startplan" gives "/opt/app"; "/startplan" gives "/"), empty
// when the path has no "/".
std::string_view folderOf(std::string_view path);

} // namespace rz::scheduler
