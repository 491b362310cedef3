#pragma once

#include <QString>

class QWidget;

namespace rz {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question
};
enum class MessageButtons
{
    Ok,
    YesNo
};
enum class MessageAnswer
{
    Ok,
    Yes,
    No
};

// Modal message boxes. The Qt form shows a QMessageBox; tests pass a fake that records and answers.
class MessageBoxes
{
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const QString &text, const QString &caption, MessageIcon icon,
        MessageButtons buttons = MessageButtons::Ok, QWidget *owner = nullptr)
        = 0;
};

} // namespace rz
