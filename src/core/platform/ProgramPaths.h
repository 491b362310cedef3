#pragma once

#include <QString>

namespace rz {

// Where the program keeps its files. Built once at start from the environment; tests build their own.
struct ProgramPaths
{
    QString configFile; // the settings record (XDG_CONFIG_HOME/Kalmora/QX/Config)
    QString autostartFile; // XDG_CONFIG_HOME/autostart/rozbudzik.desktop
    QString programFolder; // per-user data folder with a trailing "/": notes file, skin files
    QString executableFolder; // folder of the running executable with a trailing "/": startplan, licencja.txt
    QString executableFile; // the running program file itself
    QString dataHome; // XDG_DATA_HOME (mime packages, desktop entries)
    QString configHome; // XDG_CONFIG_HOME (mimeapps.list)

    // From XDG_CONFIG_HOME and XDG_DATA_HOME (defaults ~/.config and ~/.local/share) and the
    // executable's folder (from /proc/self/exe, so no application object is needed).
    static ProgramPaths fromEnvironment();
    // Creates the program folder when missing; returns it.
    QString ensureProgramFolder() const;
};

} // namespace rz
