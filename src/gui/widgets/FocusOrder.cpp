/*
 * focusNextStop() moves the focus by index within the list it is given, such as the one tabStops()
 * collects from the window's focus chain.
 */
#include "gui/widgets/FocusOrder.h"

#include <QApplication>
#include <QWidget>

namespace rz {

bool isTabStop(const QWidget &widget)
{
    return widget.isVisible() && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && !widget.focusProxy();
}

QList<QWidget *> tabStops(const QWidget &container)
{
    QList<QWidget *> stops;
    QWidget *window = container.window();
    // The chain is a ring, so coming back to the window ends the walk; the window itself is never
    // listed.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (container.isAncestorOf(w) && isTabStop(*w))
            stops.append(w);
    }
    return stops;
}

bool focusNextStop(const QList<QWidget *> &stops, bool next)
{
    if (stops.isEmpty())
        return false;
    QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; focus && i < stops.size(); ++i) {
        if (stops[i] == focus || stops[i]->isAncestorOf(focus)) {
            at = i;
            break;
        }
    }
    // Going back adds count - 1 so that the index cannot turn negative: with 3 stops, from 0 it
    // gives (0 + 2) % 3 = 2, the last.
    const qsizetype count = stops.size();
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : count - 1;
    else
        to = (at + (next ? 1 : count - 1)) % count;
    Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    if (focus && !focus->isVisible())
        reason = Qt::OtherFocusReason;
    stops[to]->setFocus(reason);
    return true;
}

} // namespace rz
