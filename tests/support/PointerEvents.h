#pragma once

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace rz::test {

// Pointer events sent straight to a widget, as the window system delivers them to the widget that
// holds the mouse: a release outside still reaches the widget that saw the press.
inline void sendMouse(
    QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

inline void press(
    QWidget *widget, QPointF at, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = {})
{
    sendMouse(widget, QEvent::MouseButtonPress, at, button, held | button);
}

inline void release(
    QWidget *widget, QPointF at, Qt::MouseButton button = Qt::LeftButton, Qt::MouseButtons held = {})
{
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, held);
}

// The second press of a double click arrives as a double-click event instead of a press.
inline void doubleClick(QWidget *widget, QPointF at)
{
    press(widget, at);
    release(widget, at);
    sendMouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    release(widget, at);
}

inline void enter(QWidget *widget)
{
    const QPointF at(1, 1);
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &event);
}

inline void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace rz::test
