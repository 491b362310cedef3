#include "gui/window/BackgroundDrag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace rz {

BackgroundDrag::BackgroundDrag(QWidget &window)
    : QObject(&window)
    , m_window(window)
{
    window.installEventFilter(this);
}

bool BackgroundDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Only the window's own events: a press a control took never reaches it.
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    // The second press of a double click is a press too.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return press(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return move(*static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        release(*static_cast<QMouseEvent *>(event));
        return false;
    default:
        return false;
    }
}

bool BackgroundDrag::press(QMouseEvent &event)
{
    // The left button only; the others go on to the window.
    if (event.button() != Qt::LeftButton)
        return false;
    m_press = event.globalPosition();
    event.accept();
    return true;
}

bool BackgroundDrag::move(QMouseEvent &event)
{
    if (!m_press || !(event.buttons() & Qt::LeftButton)) {
        m_press.reset();
        return false;
    }
    event.accept();
    if ((event.globalPosition() - *m_press).manhattanLength() < QApplication::startDragDistance())
        return true;
    m_press.reset();
    if (QWindow *handle = m_window.windowHandle())
        handle->startSystemMove();
    Q_EMIT moveStarted();
    return true;
}

void BackgroundDrag::release(const QMouseEvent &event)
{
    if (event.button() == Qt::LeftButton)
        m_press.reset();
}

} // namespace rz
