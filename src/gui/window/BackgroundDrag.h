#pragma once

#include <QObject>
#include <QPointF>
#include <optional>

class QMouseEvent;
class QWidget;

namespace rz {

// Moves a borderless window by its background: installed on the window, it sees the left-button
// presses and moves that the window's controls leave to it. The window manager's move starts once
// the pointer has gone a few pixels (the desktop's drag distance) with the button held: started at
// the press, a window manager that takes it after a quick tap is over keeps moving the window with
// the pointer until the next click.
class BackgroundDrag final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundDrag)

public:
    // Installs itself on the window, whose child it becomes.
    explicit BackgroundDrag(QWidget &window);

Q_SIGNALS:
    // The window manager was asked to move the window.
    void moveStarted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool press(QMouseEvent &event);
    bool move(QMouseEvent &event);
    void release(const QMouseEvent &event);

    QWidget &m_window;
    // Where the left button went down on the background, until it is up or the move has begun.
    std::optional<QPointF> m_press;
};

} // namespace rz
