#pragma once

#include <QList>

class QWidget;

namespace rz {

// The order in which Tab and Shift+Tab walk a window whose parts are made or swapped while it lives
// (pages shown in turn, a web view whose control comes later): the window lists its stops in
// reading order each time a key asks.

// Whether Tab stops at the widget now: shown, enabled, taking the focus by Tab, and not handing it
// on to a focus proxy (the proxy is the stop).
bool isTabStop(const QWidget &widget);

// The tab stops inside the container, in the order of the window's focus chain.
QList<QWidget *> tabStops(const QWidget &container);

// Gives the focus to the stop after (next) or before the one that holds it or contains it, going
// round at the ends; from outside the stops, to the first or the last. A focus widget that is no
// longer shown (Qt moves the focus on when it hides) hands it on without the reason of a key, so
// the control that gets it draws it only when the keyboard brought it there before. False when
// there are no stops.
bool focusNextStop(const QList<QWidget *> &stops, bool next);

} // namespace rz
