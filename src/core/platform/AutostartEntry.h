#pragma once

#include <QString>
#include <QStringList>

namespace rz {

// The entry that starts a program when the user logs on. setCommand() replaces it with one that runs
// program with arguments; remove() deletes it (no entry is not an error). Both report success.
class AutostartEntry
{
public:
    virtual ~AutostartEntry() = default;
    virtual bool setCommand(const QString &program, const QStringList &arguments) = 0;
    virtual bool remove() = 0;
};

} // namespace rz
