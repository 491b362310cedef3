#pragma once

#include <QByteArray>
#include <optional>

namespace rz {

// The single stored value that holds the settings record. read() gives the stored bytes as they are
// (any size) or nothing when there is no value or it cannot be read. write() replaces the value whole
// or leaves the previous one untouched; remove() deletes it. Both report success.
// writeInBackground() is write() for a caller that does not wait for the result: the store may do it
// on another thread, and finishes it before its next call and before it goes away, so calls still
// take effect in the order they were made.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<QByteArray> read() = 0;
    virtual bool write(const QByteArray &bytes) = 0;
    virtual bool remove() = 0;
    virtual void writeInBackground(const QByteArray &bytes) { write(bytes); }
};

} // namespace rz
