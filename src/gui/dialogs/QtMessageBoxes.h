#pragma once

#include "core/platform/MessageBoxes.h"

namespace rz {

// Message boxes as QMessageBox dialogs.
class QtMessageBoxes final : public MessageBoxes
{
public:
    MessageAnswer show(const QString &text, const QString &caption, MessageIcon icon,
        MessageButtons buttons = MessageButtons::Ok, QWidget *owner = nullptr) override;
    // The program is ending (the session ends): the boxes open now close as if dismissed, and every
    // later box is answered at once without being shown: OK, or No to a question.
    void endSession();

private:
    bool m_ended = false;
};

// Closes every open modal dialog of the application as its Escape key would (a message box
// answers No); their exec() calls return.
void closeModalDialogs();

} // namespace rz
