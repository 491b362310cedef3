#include "core/platform/linux/DesktopUrlOpener.h"

#include "core/platform/PlatformServices.h"

#include <QDesktopServices>

namespace rz {

bool DesktopUrlOpener::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

// Apart from the other services: only what opens addresses needs Qt Gui.
std::unique_ptr<UrlOpener> createUrlOpener()
{
    return std::make_unique<DesktopUrlOpener>();
}

} // namespace rz
