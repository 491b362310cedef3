#include "core/platform/linux/DesktopUrlOpener.h"

#include "base/Logging.h"
#include "core/platform/PlatformServices.h"

#include <QDesktopServices>

namespace rz {

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    // Most callers are clicks that have nothing to show for it: the log says what was not opened.
    if (url.isValid())
        qCWarning(lcLinks) << "the desktop did not open" << url.toDisplayString();
    else
        qCWarning(lcLinks) << "the desktop did not open an invalid address:" << url.errorString();
    return false;
}

// Apart from the other services: only what opens addresses needs Qt Gui.
std::unique_ptr<UrlOpener> createUrlOpener()
{
    return std::make_unique<DesktopUrlOpener>();
}

} // namespace rz
