#pragma once

#include "core/platform/MachineFacts.h"

namespace rz {

// /etc/machine-id, the host name, the size of the file system that holds the home folder, the
// login name and the kernel's version. The machine-id path can be changed for tests.
class LinuxMachineFacts final : public MachineFacts
{
public:
    explicit LinuxMachineFacts(QString machineIdPath = QStringLiteral("/etc/machine-id"));
    QByteArray productId() const override;
    QString hostName() const override;
    qint64 systemVolumeSize() const override;
    QString userName() const override;
    int versionMajor() const override;
    int versionMinor() const override;

private:
    QString m_machineIdPath;
};

} // namespace rz
