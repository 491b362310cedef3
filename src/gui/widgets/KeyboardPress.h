#pragma once

#include <QObject>
#include <functional>

class QPainter;
class QWidget;

namespace rz {

// What the program's own controls (the picture button, the link label) do with the keyboard: Space,
// Return or Enter press the focused control, and its focus is drawn, as a dotted frame of black
// over white around it, only while the keyboard brought it there; a pointer press ends that, so the
// window looks to a mouse user as it always did. Focus that comes back with the window keeps being
// drawn or not. Lives as a child of the control and watches its events.
class KeyboardPress final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardPress)

public:
    KeyboardPress(QWidget &control, std::function<void()> press);
    ~KeyboardPress() override;

    // Whether the control has the focus and draws it.
    bool focusShown() const;
    // Draws the focus frame when it is shown; the control calls this last in its painting.
    void drawFocus(QPainter &painter) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_control;
    std::function<void()> m_press;
    bool m_shown = false;
};

} // namespace rz
