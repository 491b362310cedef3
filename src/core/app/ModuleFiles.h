#pragma once

// The program's two modules, in lib/rozbudzik/ beside the bin folder of the program's real file, as
// the build and the package lay them out: rozbudzik-app.so, the program itself, which the rozbudzik
// launcher loads and runs, and rozbudzik-ui.so, the windows, which the program loads when a start
// needs them. Plain C++: the launcher links the C library alone.
namespace rz {

inline constexpr char ProgramModuleFromBin[] = "../lib/rozbudzik/rozbudzik-app.so";
inline constexpr char UiModuleFromBin[] = "../lib/rozbudzik/rozbudzik-ui.so";

// The program module's one exported function: the program's main().
using ProgramModuleEntry = int (*)(int argc, char **argv);
inline constexpr char ProgramModuleEntryName[] = "rozbudzik_main";

} // namespace rz
