#include "core/platform/ProgramPaths.h"

#include <QDir>

namespace rz {

QString ProgramPaths::ensureProgramFolder() const
{
    QDir().mkpath(programFolder);
    return programFolder;
}

} // namespace rz
