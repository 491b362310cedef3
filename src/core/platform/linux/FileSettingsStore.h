#pragma once

#include "core/platform/SettingsStore.h"

#include <QString>
#include <future>
#include <optional>

namespace rz {

// The settings record as a file of its own (Kalmora/QX/Config under the XDG config folder). Every
// write is synced to the disk before it replaces the file, which takes a millisecond or more: a write
// in the background does that on a thread of its own.
class FileSettingsStore final : public SettingsStore
{
public:
    explicit FileSettingsStore(QString path);
    ~FileSettingsStore() override;
    std::optional<QByteArray> read() override;
    bool write(const QByteArray &bytes) override;
    bool remove() override;
    void writeInBackground(const QByteArray &bytes) override;

private:
    void finishBackgroundWrite();

    QString m_path;
    // The background write's reason for failing; nothing when it succeeded.
    std::future<std::optional<QString>> m_backgroundWrite;
};

} // namespace rz
