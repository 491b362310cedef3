/*
 * Steps from the bin folder, given with its closing slash, to the module: "/usr/bin/" gives
 * "/usr/lib/rozbudzik/rozbudzik-ui.so".
 */
#include "core/app/UiModule.h"

#include <QDir>

namespace rz {

QString uiModulePath(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("../lib/rozbudzik/rozbudzik-ui.so"));
}

} // namespace rz
