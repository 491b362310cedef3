#pragma once

#include <QByteArray>
#include <QString>

namespace rz {

// Facts about this machine and user that identify it to the content servers. Each piece is empty
// (or -1 for the size) when the system does not give it.
class MachineFacts
{
public:
    virtual ~MachineFacts() = default;
    virtual QByteArray productId() const = 0;
    virtual QString hostName() const = 0;
    virtual qint64 systemVolumeSize() const = 0;
    virtual QString userName() const = 0;
    // Major and minor number of the operating system's version (the kernel's on Linux).
    virtual int versionMajor() const = 0;
    virtual int versionMinor() const = 0;
};

} // namespace rz
