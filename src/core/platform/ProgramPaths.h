#pragma once

#include <QString>
#include <functional>

namespace rz {

// Where the program keeps its files. Built once at start from the environment; tests build their own.
struct ProgramPaths
{
    QString configFile; // the settings record (XDG_CONFIG_HOME/Kalmora/QX/Config)
    QString serversFile; // the content servers the user named, beside it (Kalmora/QX/Servers)
    QString newsListFile; // the user's list of news sources (XDG_CONFIG_HOME/rozbudzik/news.opml)
    QString cacheFolder; // the program's cache: feeds' copies, the skin list (XDG_CACHE_HOME/rozbudzik)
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

    // The licence text licencja.txt: beside the program file (a build tree, a folder of its own),
    // else where the install put the documentation (share/doc/rozbudzik beside the program's bin
    // folder, /usr/share/doc/rozbudzik for /usr/bin/rozbudzik), else in the system's documentation
    // folder (/usr/share/doc/rozbudzik). When none exists, the first, so that opening it fails as
    // it would have.
    using FileExists = std::function<bool(const QString &path)>;
    QString licenceFile(const FileExists &exists) const;
    QString licenceFile() const;
};

} // namespace rz
