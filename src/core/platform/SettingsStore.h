#pragma once

#include <QByteArray>
#include <optional>

namespace rz {

// The single stored value that holds the settings record. read() gives the stored bytes as they are
// (any size) or nothing when there is no value or it cannot be read. write() replaces the value whole
// or leaves the previous one untouched; remove() deletes it. Both report success.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<QByteArray> read() = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    virtual bool remove() = 0;
};

} // namespace rz
