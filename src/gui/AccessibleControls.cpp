#include "gui/AccessibleControls.h"

#include "gui/GraphicButton.h"
#include "gui/URLLabel.h"

#include <QAccessibleWidget>

namespace rz {

namespace {

// A control of the program that a press acts on (Qt's clicked() of a button): assistive technology
// can press it while it is enabled. The press runs later from the event loop, as with Qt's own
// buttons, so that the tool's call returns at once even when the press opens a modal dialog.
template <typename Control> class AccessiblePressable : public QAccessibleWidget
{
public:
    AccessiblePressable(Control *control, QAccessible::Role role, QString key)
        : QAccessibleWidget(control, role)
        , m_key(std::move(key))
    {
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (control()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name != pressAction())
            QAccessibleWidget::doAction(name);
        else if (control()->isEnabled())
            QMetaObject::invokeMethod(control(), &Control::click, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction())
            return { m_key };
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    // The name the owner gave, else the one the control shows; the description only as given (a
    // hint that names the control is not read twice).
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return control()->accessibleName().isEmpty() ? shownName() : control()->accessibleName();
        case QAccessible::Description:
            return control()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

protected:
    Control *control() const { return static_cast<Control *>(widget()); }
    virtual QString shownName() const = 0;

private:
    QString m_key;
};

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

QAccessibleInterface *accessibleControl(const QString &, QObject *object)
{
    if (auto *button = qobject_cast<TGraphicButton *>(object))
        return new AccessibleGraphicButton(button);
    if (auto *label = qobject_cast<TURLLabel *>(object))
        return new AccessibleLinkLabel(label);
    return nullptr;
}

} // namespace

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace rz
