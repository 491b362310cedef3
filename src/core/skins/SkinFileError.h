#pragma once

#include <QString>
#include <stdexcept>
#include <utility>

namespace rz {

// A skin file that cannot be read or written. The message is the text shown to the user as it
// stands. It is thrown only inside the skins module (its readers stop at the first fault from deep
// inside); the module's public functions catch it and return their outcome as a value.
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

// Runs work that throws SkinFileError and returns its outcome as the module's public functions do:
// true, or false with the message in *error (which may be null).
template <typename Work> bool catchSkinFileError(Work &&work, QString *error)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const SkinFileError &failure) {
        if (error)
            *error = failure.message();
        return false;
    }
}

} // namespace rz
