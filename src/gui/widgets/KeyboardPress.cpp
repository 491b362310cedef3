/*
 * Filters a control's events so that a fresh Space, Return or Enter calls the press function it
 * was given, and tracks whether the focus should be drawn. Focus events and left presses update
 * one flag, m_shown, which the control's painting reads through drawFocus. Handled keys stop here;
 * focus and mouse events still reach the control.
 */
#include "gui/widgets/KeyboardPress.h"

#include "gui/widgets/WidgetHelpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace rz {

namespace {

bool isPressKey(const QKeyEvent &event)
{
    const int key = event.key();
    // A held key sends repeats, which are refused here: holding Space down presses once.
    return !event.isAutoRepeat() && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

// Focus reached by the keyboard is drawn, focus given by a pointer press is not, focus coming back
// with the window (or given by the program) keeps what was drawn before.
bool showsFocus(Qt::FocusReason reason, bool shownBefore)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    case Qt::MouseFocusReason:
        return false;
    default:
        return shownBefore;
    }
}

} // namespace

KeyboardPress::KeyboardPress(QWidget &control, std::function<void()> press)
    : QObject(&control)
    , m_control(control)
    , m_press(std::move(press))
{
    control.installEventFilter(this);
}

KeyboardPress::~KeyboardPress() = default;

bool KeyboardPress::focusShown() const
{
    // m_shown outlives the loss of focus, so that focus returning with the window can restore the
    // frame; the real focus must therefore be checked too.
    return m_shown && m_control.hasFocus();
}

void KeyboardPress::drawFocus(QPainter &painter) const
{
    if (!focusShown())
        return;
    drawFocusFrame(painter, m_control.rect().adjusted(0, 0, -1, -1));
}

bool KeyboardPress::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_control)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!isPressKey(*static_cast<QKeyEvent *>(event)))
            return false;
        // A disabled control does nothing, but the key is still consumed.
        if (m_control.isEnabled())
            m_press();
        return true;
    case QEvent::FocusIn:
        m_shown = showsFocus(static_cast<QFocusEvent *>(event)->reason(), m_shown);
        m_control.update();
        return false;
    case QEvent::FocusOut:
        // Repaints without the frame; m_shown stays as it was for the next FocusIn to read.
        m_control.update();
        return false;
    case QEvent::MouseButtonPress:
        // The pointer took over.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_shown) {
            m_shown = false;
            m_control.update();
        }
        return false;
    default:
        return false;
    }
}

} // namespace rz
