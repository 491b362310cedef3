/*
 * Turns a text label into a link that mouse, keyboard and assistive technology can reach. A left
 * press released inside and a key press caught by KeyboardPress both end in click(), which emits
 * clicked(). The pointer's entry and exit switch the colour and underline through the label's
 * palette and font.
 */
#include "gui/widgets/URLLabel.h"

#include "gui/widgets/AccessibleControls.h"
#include "gui/widgets/KeyboardPress.h"

#include <QMouseEvent>
#include <QPainter>

namespace rz {

namespace {

class AccessibleLinkLabel final : public AccessiblePressable<TURLLabel>
{
public:
    explicit AccessibleLinkLabel(TURLLabel *label)
        : AccessiblePressable(label, QAccessible::Link, QStringLiteral("Return"))
    {
    }

    QString shownName() const override { return control()->text(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
};

} // namespace

TURLLabel::TURLLabel(QWidget *parent)
    : TURLLabel(QString(), parent)
{
}

TURLLabel::TURLLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
    , m_keyboard(new KeyboardPress(*this, [this] { click(); }))
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a mouse press does not take the focus.
    setFocusPolicy(Qt::TabFocus);
    installAccessibleInterface<TURLLabel, AccessibleLinkLabel>();
}

TURLLabel::~TURLLabel() = default;

// Colours the text even while the pointer is over the label; the hot colour returns at the next
// entry.
void TURLLabel::setColorCold(const QColor &color)
{
    m_colorCold = color;
    setTextColor(color);
}

void TURLLabel::setTextColor(const QColor &color)
{
    QPalette colours = palette();
    // The role the label draws its text with, whichever that is; the other colours stay.
    colours.setColor(foregroundRole(), color);
    setPalette(colours);
}

void TURLLabel::setUnderline(bool underline)
{
    QFont lettering = font();
    lettering.setUnderline(underline);
    setFont(lettering);
}

void TURLLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    // Comes after the base call, which may ignore the event: an ignored press would go on to the
    // parent, and the main window starts a drag from a left press.
    event->accept();
}

void TURLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    event->accept();
    // Another button's release leaves m_pressed set, so the held left press can still complete.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before the position test, so a release outside drops the press too.
    m_pressed = false;
    const QPointF at = event->position();
    // The far edges are outside: at width 100, x = 99.5 counts and x = 100 does not.
    if (at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height())
        click();
}

void TURLLabel::click()
{
    Q_EMIT clicked();
}

void TURLLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_keyboard->focusShown())
        return;
    QPainter painter(this);
    m_keyboard->drawFocus(painter);
}

void TURLLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    setTextColor(m_colorHot);
    // Must be read before the hot underline is set, or leaveEvent would restore the hot look.
    m_savedUnderline = font().underline();
    setUnderline(m_underlineHot);
}

void TURLLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    setTextColor(m_colorCold);
    setUnderline(m_savedUnderline);
}

void setLinkLook(TURLLabel &label)
{
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
    // Shows at once, while the hot colour waits for the pointer.
    label.setColorCold(QColor(0x6B, 0x6B, 0x6B));
    label.setColorHot(Qt::red);
    label.setUnderlineHot(true);
}

} // namespace rz
