#include "gui/widgets/GraphicButton.h"

#include "gui/widgets/AccessibleControls.h"
#include "gui/widgets/KeyboardPress.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace rz {

namespace {

class AccessibleGraphicButton final : public AccessiblePressable<TGraphicButton>
{
public:
    explicit AccessibleGraphicButton(TGraphicButton *button)
        : AccessiblePressable(button, QAccessible::Button, QStringLiteral("Space"))
    {
    }

    // The hint names the buttons that have one; the others are named by their owner.
    QString shownName() const override { return control()->toolTip(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (control()->isCheckable()) {
            state.checkable = true;
            state.checked = control()->state() == TGraphicButton::gbSelected;
        }
        state.pressed = control()->isPressed();
        state.hotTracked = control()->state() == TGraphicButton::gbHot;
        return state;
    }
};

} // namespace

TGraphicButton::TGraphicButton(QWidget *parent)
    : QWidget(parent)
    , m_keyboard(new KeyboardPress(*this, [this] { click(); }))
{
    // Not opaque: parts the picture leaves uncovered or transparent show the window behind.
    setGeometry(0, 0, DefaultSize, DefaultSize);
    // Tab reaches it; a left press gives it the focus itself (below), other buttons do not.
    setFocusPolicy(Qt::TabFocus);
    installAccessibleInterface<TGraphicButton, AccessibleGraphicButton>();
}

TGraphicButton::~TGraphicButton() = default;

void TGraphicButton::setPictureN(const QPixmap &picture)
{
    m_pictureN = picture;
    if (picture.width() > 0 && picture.height() > 0)
        resize(picture.width(), picture.height());
    else
        resize(DefaultSize, DefaultSize);
    update();
}

void TGraphicButton::setPictureS(const QPixmap &picture)
{
    m_pictureS = picture;
    update();
}

void TGraphicButton::setPictureH(const QPixmap &picture)
{
    m_pictureH = picture;
    update();
}

void TGraphicButton::setPictureD(const QPixmap &picture)
{
    m_pictureD = picture;
    update();
}

void TGraphicButton::setPictures(
    const QPixmap &normal, const QPixmap &selected, const QPixmap &hot, const QPixmap &disabled)
{
    m_pictureN = normal;
    m_pictureS = selected;
    m_pictureH = hot;
    m_pictureD = disabled;
    update();
}

void TGraphicButton::setState(TGBState state)
{
    const bool wasSelected = m_state == gbSelected;
    m_state = state;
    update();
    if (m_checkable && wasSelected != (state == gbSelected)) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

const QPixmap &TGraphicButton::currentPicture() const
{
    if (!isEnabled() && !m_pictureD.isNull())
        return m_pictureD;
    switch (m_state) {
    case gbSelected:
        return m_pictureS;
    case gbHot:
        return m_pictureH;
    case gbNormal:
        break;
    }
    return m_pictureN;
}

void TGraphicButton::click()
{
    Q_EMIT clicked();
}

void TGraphicButton::paintEvent(QPaintEvent *)
{
    const QPixmap &picture = currentPicture();
    if (picture.isNull() && !showsFocusFrame())
        return;
    QPainter painter(this);
    // Skin art is drawn 1:1 from the button's corner, never stretched to the button's size.
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
    m_keyboard->drawFocus(painter);
}

// QWidget hands the second press of a double click here too, so a double click gives two clicks.
void TGraphicButton::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled()) {
        m_pressed = true;
        setFocus(Qt::MouseFocusReason);
    }
    event->accept();
}

void TGraphicButton::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    // The press grabbed the mouse, so a release outside arrives here too; only one inside clicks.
    const QPointF at = event->position();
    if (at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height())
        click();
}

void TGraphicButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_pictureH.isNull() && m_state == gbNormal)
        setState(gbHot);
}

void TGraphicButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_pictureN.isNull() && m_state == gbHot)
        setState(gbNormal);
}

void TGraphicButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    // A disabled button sees no release, so a press it was holding must not click later.
    if (!isEnabled())
        m_pressed = false;
    update();
}

bool TGraphicButton::showsFocusFrame() const
{
    return m_keyboard->focusShown();
}

} // namespace rz
