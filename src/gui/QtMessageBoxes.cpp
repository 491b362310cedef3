/*
 * Shows a modal message box, waits for the user and turns the result into a MessageAnswer.
 */
#include "gui/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace rz {

MessageAnswer QtMessageBoxes::show(
    const QString &text, const QString &caption, MessageIcon icon, MessageButtons buttons, QWidget *owner)
{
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
        // button() finds these only because the standard buttons were set above. The ampersand
        // marks the shortcut letter.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Nie"));
        // Anything but Yes counts as No, so closing the box with Escape declines.
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    // A box without the Yes/No pair has a single button, so the answer is Ok however it is closed.
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

} // namespace rz
