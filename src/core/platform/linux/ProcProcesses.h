#pragma once

#include "core/platform/Processes.h"

namespace rz {

// Processes through /proc and signals. Only processes of the same real user are ever touched.
class ProcProcesses final : public Processes
{
public:
    bool terminateByName(const QString &name) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

} // namespace rz
