/*
 * Shows each message as a modal box and waits for its answer, until the session ends. From then on
 * a flag answers later requests at once, and the dialogs still open are rejected so that their
 * callers can go on.
 */
#include "gui/dialogs/QtMessageBoxes.h"

#include "base/Logging.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace rz {

MessageAnswer QtMessageBoxes::show(
    const QString &text, const QString &caption, MessageIcon icon, MessageButtons buttons, QWidget *owner)
{
    if (m_ended)
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    qCInfo(lcApp) << "message box open:" << caption;
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        // The buttons exist only once setStandardButtons() has made them, so their texts are
        // replaced afterwards.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
        // Any result but Yes counts as No, including a box closed by reject().
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

void QtMessageBoxes::endSession()
{
    // Set before the dialogs close, so a caller that resumes and asks again gets an answer without
    // a new box.
    m_ended = true;
    closeModalDialogs();
}

void closeModalDialogs()
{
    // Collected before any is rejected, because closing dialogs can change the set of top-level
    // widgets.
    QList<QPointer<QDialog>> open;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        if (dialog && dialog->isVisible() && dialog->isModal())
            open << dialog;
    }
    // Each reject ends that dialog's own event loop; a dialog may go with another one.
    for (const QPointer<QDialog> &dialog : open) {
        if (dialog)
            dialog->reject();
    }
}

} // namespace rz
