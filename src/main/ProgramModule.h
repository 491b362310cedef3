#pragma once

// The program's code lives in a module (rozbudzik-app.so in lib/rozbudzik/, beside the programs'
// bin folder, as the build and the package lay it out) that the rozbudzik launcher loads and runs.
// Plain C++: the launcher links the C library alone.
namespace rz {

// The module's one exported function: the program's main().
using ProgramModuleEntry = int (*)(int argc, char **argv);
inline constexpr char ProgramModuleEntryName[] = "rozbudzik_main";
// Where the module is, from the launcher's own folder.
inline constexpr char ProgramModuleFromBin[] = "../lib/rozbudzik/rozbudzik-app.so";

} // namespace rz
