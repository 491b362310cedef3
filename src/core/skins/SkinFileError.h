#pragma once

#include <QString>
#include <stdexcept>

namespace rz {

// A skin file that cannot be read. The message is the text shown to the user as it stands.
class SkinFileError final : public std::runtime_error
{
public:
    explicit SkinFileError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace rz
