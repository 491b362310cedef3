#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTime>
#include <string>

namespace rz::test {

// The user's own scheduler beside a test that runs the program's exit tasks, which end every
// scheduler of the user they can see. Started with "/auto", it counts today as started, so its next
// start is tomorrow, an hour before now: it never starts a program during the test. It keeps to the
// environment it is given, with a runtime folder of its session for its lock; it is killed when the
// object goes.
class UserScheduler final
{
public:
    ~UserScheduler()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    bool start(const QString &binDir, QProcessEnvironment env, const QString &sessionFolder)
    {
        if (!QDir().mkpath(sessionFolder))
            return false;
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sessionFolder);
        m_process.setProcessEnvironment(env);
        const QString startTime = QTime::currentTime().addSecs(-3600).toString(QStringLiteral("HH:mm"));
        m_process.start(binDir + QStringLiteral("/startplan"),
            { QStringLiteral("/t=") + startTime, QStringLiteral("/auto") });
        return m_process.waitForStarted(10000);
    }

    // Still running a second from now; else how it ended, in whyEnded.
    bool stillRunning(std::string *whyEnded)
    {
        if (!m_process.waitForFinished(1000))
            return true;
        *whyEnded = "status " + std::to_string(int(m_process.exitStatus())) + ", code "
            + std::to_string(m_process.exitCode()) + ": " + m_process.readAllStandardError().toStdString();
        return false;
    }

private:
    QProcess m_process;
};

} // namespace rz::test
