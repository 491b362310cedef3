/*
 * Decides what a view does with a main-frame navigation, by testing its kind first and its scheme
 * last.
 */
#include "core/content/NavigationRule.h"

#include <algorithm>
#include <iterator>

namespace rz {

bool isViewScheme(const QUrl &url)
{
    static const QLatin1String schemes[] = { QLatin1String("http"), QLatin1String("https"),
        QLatin1String("file"), QLatin1String("data"), QLatin1String("about"), QLatin1String("qrc") };
    const QString scheme = url.scheme();
    // An address without a scheme matches none of these and so is not for the view.
    return std::any_of(std::begin(schemes), std::end(schemes), [&](QLatin1String s) { return scheme == s; });
}

NavigationVerdict navigationVerdict(NavigationKind kind, const QUrl &url, bool linksGoOutside)
{
    if (kind == NavigationKind::BackForward || kind == NavigationKind::Reload)
        return NavigationVerdict::Refuse;
    // Must stand before the scheme test: a clicked mailto link would otherwise be dropped instead
    // of reaching the link handler.
    if (linksGoOutside && kind == NavigationKind::LinkClicked)
        return NavigationVerdict::HandOut;
    if (!isViewScheme(url))
        return NavigationVerdict::Drop;
    return NavigationVerdict::Load;
}

} // namespace rz
