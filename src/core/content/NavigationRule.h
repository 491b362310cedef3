#pragma once

#include <QUrl>

namespace rz {

// How a navigation of a web view's main frame came about, as far as the rule below cares.
enum class NavigationKind
{
    Typed, // the program's own request (navigate), and anything else not named here
    LinkClicked,
    Redirect,
    BackForward,
    Reload,
};

// What the view does with such a navigation.
enum class NavigationVerdict
{
    Load, // the view loads it and reports it
    Refuse, // back, forward or reload by the user: nothing happens
    HandOut, // a followed link, given to the view's link handler instead
    Drop, // a scheme the view does not show: the engine would hand it to the desktop
};

// Schemes of the documents a view shows itself (web, local files, data, about: and the program's
// resources); the engine hands a main-frame navigation of any other scheme to the desktop.
bool isViewScheme(const QUrl &url);

// The rule for one main-frame navigation: the user cannot go back, forward or reload; followed links
// go to the link handler when the view has one (linksGoOutside); any other scheme than the view's
// own is dropped; the rest loads in the view.
NavigationVerdict navigationVerdict(NavigationKind kind, const QUrl &url, bool linksGoOutside);

} // namespace rz
