#pragma once

#include "core/platform/SettingsStore.h"

#include <QString>

namespace rz {

// The settings record as a file of its own (Kalmora/QX/Config under the XDG config folder).
class FileSettingsStore final : public SettingsStore
{
public:
    explicit FileSettingsStore(QString path);
    std::optional<QByteArray> read() override;
    bool write(const QByteArray &bytes) override;
    bool remove() override;

private:
    QString m_path;
};

} // namespace rz
