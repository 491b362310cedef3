#pragma once

#include "core/platform/MessageBoxes.h"

namespace rz {

// Message boxes as QMessageBox dialogs.
class QtMessageBoxes final : public MessageBoxes
{
public:
    MessageAnswer show(const QString &text, const QString &caption, MessageIcon icon,
        MessageButtons buttons = MessageButtons::Ok, QWidget *owner = nullptr) override;
};

} // namespace rz
