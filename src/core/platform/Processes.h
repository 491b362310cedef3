#pragma once

#include <QString>
#include <QStringList>

namespace rz {

// Other processes of the current user.
class Processes
{
public:
    virtual ~Processes() = default;
    // Ends every process of this user (never this one) whose executable's file name equals name,
    // letter case ignored. Returns whether the last attempted termination succeeded (false if none).
    virtual bool terminateByName(const QString &name) = 0;
    // Starts program with arguments directly (no shell), detached and not waited for.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

} // namespace rz
