#pragma once

#include "TestEnvironment.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace rz::test {

// Tests that run the built rozbudzik in a PID namespace of its own (unshare --pid --fork
// --mount-proc rozbudzik ...): its exit tasks end every scheduler of this user, and there they see
// only the processes of the test. Skipped when the program is not built or there is no namespace.
class IsolatedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = binDir() + QStringLiteral("/rozbudzik");
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "rozbudzik not built";
        unshare = pidNamespaceRunner();
        if (unshare.isEmpty())
            GTEST_SKIP() << "no PID namespace here: the program would see other users' schedulers";
    }

    QStringList isolated(const QStringList &arguments) const
    {
        return QStringList { QStringLiteral("--pid"), QStringLiteral("--fork"),
            QStringLiteral("--mount-proc"), program }
        + arguments;
    }

    QString program;
    QString unshare;
};

} // namespace rz::test
