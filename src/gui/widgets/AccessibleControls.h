#pragma once

#include <QAccessibleWidget>

// What assistive technology (screen readers, through AT-SPI on Linux) is told of the program's own
// controls, which it cannot tell from their pictures. Each control defines its accessible interface
// on the template below and installs its factory once, from its constructor.

namespace rz {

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

// The factory of a control's accessible interface: Accessible for every Control, nothing for others.
template <typename Control, typename Accessible>
QAccessibleInterface *accessibleInterface(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<Control *>(object))
        return new Accessible(control);
    return nullptr;
}

// Installs, the first time it is called for that pair, the factory that gives every Control the
// accessible interface Accessible, for the whole program; later calls do nothing.
template <typename Control, typename Accessible> void installAccessibleInterface()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleInterface<Control, Accessible>);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace rz
