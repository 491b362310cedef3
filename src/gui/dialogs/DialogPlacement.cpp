#include "gui/dialogs/DialogPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace rz {

namespace {

// Over the main window behind a dialog shown inside it: takes every press, release and turn of the
// wheel, so nothing of the window behind reacts, and it is not dragged either.
class DialogCover final : public QWidget
{
public:
    explicit DialogCover(QWidget &window)
        : QWidget(&window)
    {
        setObjectName(QStringLiteral("dialogCover"));
        setGeometry(window.rect());
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }
};

const QString InsideModalityName = QStringLiteral("insideModality");

// Keeps a dialog shown inside its main window modal: the cover goes up when the dialog shows and
// down when it hides, and the keyboard focus that leaves the dialog meanwhile comes back to it.
class InsideModality final : public QObject
{
public:
    explicit InsideModality(QDialog &dialog)
        : QObject(&dialog)
        , m_dialog(dialog)
    {
        setObjectName(InsideModalityName);
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_dialog)
            return false;
        if (event->type() == QEvent::Show)
            coverWindow();
        else if (event->type() == QEvent::Hide)
            uncoverWindow();
        return false;
    }

private:
    void coverWindow()
    {
        QWidget *window = m_dialog.parentWidget();
        if (!window || m_cover)
            return;
        m_cover = new DialogCover(*window);
        m_cover->show();
        m_dialog.raise();
        // The control the dialog was prepared with, else its first one.
        QWidget *wanted = m_dialog.focusWidget();
        if (wanted && m_dialog.isAncestorOf(wanted))
            wanted->setFocus(Qt::OtherFocusReason);
        else
            focusFirstControl();
        m_focusGuard = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now != &m_dialog && !m_dialog.isAncestorOf(now))
                focusFirstControl();
        });
    }

    void uncoverWindow()
    {
        disconnect(m_focusGuard);
        delete m_cover;
    }

    // The first control of the dialog that takes the focus by the Tab key, so Tab goes round the
    // dialog's controls.
    void focusFirstControl()
    {
        for (QWidget *w = m_dialog.nextInFocusChain(); w && w != &m_dialog; w = w->nextInFocusChain()) {
            if (m_dialog.isAncestorOf(w) && w->isVisibleTo(&m_dialog) && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
        m_dialog.setFocus();
    }

    QDialog &m_dialog;
    QPointer<DialogCover> m_cover;
    QMetaObject::Connection m_focusGuard;
};

const char *const WindowFlagsProperty = "rozbudzikWindowFlags";

// A new parent makes a widget forget the control it was prepared to focus: it is told again.
void setParentKeepingFocus(QDialog &dialog, QWidget *parent, Qt::WindowFlags flags)
{
    const QPointer<QWidget> focus = dialog.focusWidget();
    dialog.setParent(parent, flags);
    if (focus)
        focus->setFocus();
}

} // namespace

bool programPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void placeDialog(QDialog &dialog, QWidget &mainWindow, QPoint offset, bool inside)
{
    if (!inside) {
        // A dialog shown inside before becomes a window of its own again, with its own flags.
        if (!dialog.isWindow()) {
            const auto flags = Qt::WindowFlags::fromInt(dialog.property(WindowFlagsProperty).toInt());
            setParentKeepingFocus(dialog, dialog.parentWidget(), flags);
        }
        dialog.move(mainWindow.pos() + offset);
        return;
    }
    if (dialog.isWindow() || dialog.parentWidget() != &mainWindow) {
        dialog.setProperty(WindowFlagsProperty, dialog.windowFlags().toInt());
        setParentKeepingFocus(dialog, &mainWindow, Qt::Widget);
    }
    if (!dialog.findChild<QObject *>(InsideModalityName, Qt::FindDirectChildrenOnly))
        new InsideModality(dialog);
    dialog.move(offset);
}

} // namespace rz
