#include "core/content/DesktopLinks.h"

namespace rz {

bool mayGoToDesktop(const QUrl &url)
{
    if (!url.isValid())
        return false;
    // QUrl keeps the scheme in lower case.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    return scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

} // namespace rz
