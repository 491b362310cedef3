#pragma once

#include "core/app/AppState.h"
#include "core/platform/FileTypeRegistration.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/TItemsCollection.h"

namespace rz {

// Installs a skin file opened from the desktop ("/install_skin FILE"): asks, copies it into the
// program folder under its own file name, with ".qxskin" appended when the name lacks that ending,
// and ends the run without the user interface (the skin is listed from the next start on). A file
// that already lies in the program folder under that name is not copied: its first skin becomes
// the chosen one and the user interface starts as usual.
// The copy replaces the target atomically, and only when the target is a skin file itself; a file
// that is not a readable skin file, or a name that would lead out of the program folder, is not
// installed.
void installSkinFile(const QString &path, AppState &state, MessageBoxes &messages);

// Skin files larger than this are not installed (the reader refuses them as well).
constexpr qint64 MaxInstalledSkinSize = TItemsCollection::MaxFileSize;

// The skin file type as the desktop is to know it: "*.qxskin" files installed by the program at
// programPath with "/install_skin".
FileTypeInfo skinFileType(const QString &programPath);

// Registers the skin file type for the running program, when the platform offers a registration.
// The main window calls it each time the tray turns ready on the first day of use.
void registerSkinFileType(PlatformServices &services, const ProgramPaths &paths);

} // namespace rz
