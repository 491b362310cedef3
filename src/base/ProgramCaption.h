#pragma once

#include <QString>

namespace rz {

// The program's name as its windows, message boxes, tray and pages show it.
inline QString programCaption()
{
    return QStringLiteral("Rozbudzik!");
}

} // namespace rz
