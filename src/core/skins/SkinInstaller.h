#pragma once

#include "core/app/AppState.h"
#include "core/platform/FileTypeRegistration.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/TItemsCollection.h"

namespace rz {

// Installing a skin file opened from the desktop ("/install_skin FILE") takes two calls, with the
// question between them for the user interface to ask: askSkinInstall says whether and what to ask;
// after the answer, answerSkinInstall copies the file (on a yes) into the program folder under its
// own file name, with ".qxskin" appended when the name lacks that ending, and ends the run without
// the user interface (the skin is listed from the next start on). A file that already lies in the
// program folder under that name is not asked about nor copied: its first skin becomes the chosen
// one and the user interface starts as usual.
// The copy replaces the target atomically, and only when the target is a skin file itself; a file
// that is not a readable skin file, or a name that would lead out of the program folder, is not
// installed.
struct SkinInstallQuestion
{
    // False for a file already in the program folder (nothing to ask; its first skin is chosen).
    bool ask = false;
    // The question, for a Yes/No box captioned programCaption().
    QString text;
    // The file and the name it is shown by; the copy's path in the program folder.
    QString source;
    QString name;
    QString target;
};
SkinInstallQuestion askSkinInstall(const QString &path, AppState &state);

// What a yes brought, for the boxes the user sees after it, captioned programCaption().
struct SkinInstallResult
{
    bool installed = false;
    // The skin reader's words when the file is no readable skin file: an error box before message.
    QString readerError;
    // The outcome (information when installed, a warning when not); empty after a no.
    QString message;
};
// The answer to the question of askSkinInstall: a yes installs the file; either way the run ends
// without the user interface.
SkinInstallResult answerSkinInstall(const SkinInstallQuestion &question, bool yes, AppState &state);

// Skin files larger than this are not installed (the reader refuses them as well).
constexpr qint64 MaxInstalledSkinSize = TItemsCollection::MaxFileSize;

// The skin file type as the desktop is to know it: "*.qxskin" files installed by the program at
// programPath with "/install_skin".
FileTypeInfo skinFileType(const QString &programPath);

// Registers the skin file type for the running program, when the platform offers a registration.
// The main window calls it each time the tray turns ready on the first day of use.
void registerSkinFileType(PlatformServices &services, const ProgramPaths &paths);

} // namespace rz
