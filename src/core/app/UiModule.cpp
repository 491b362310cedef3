/*
 * Builds the cleaned path of the user interface module from the program's folder.
 */
#include "core/app/UiModule.h"

#include "core/app/ModuleFiles.h"

#include <QDir>

namespace rz {

QString uiModulePath(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QString::fromLatin1(UiModuleFromBin));
}

} // namespace rz
