#pragma once

#include <QLockFile>
#include <QString>
#include <chrono>

namespace rz {

// The lock that every writer of one file holds across its read, merge and replace, so that two
// programs writing the file at once take turns and the second one reads what the first one wrote.
// It is a lock file beside the file (the file's name with ".lock" appended): advisory, between
// processes of this program, and left behind by a killed process only until the next writer finds
// that process gone. Released when the object goes.
class FileWriteLock final
{
public:
    explicit FileWriteLock(const QString &path);
    FileWriteLock(const FileWriteLock &) = delete;
    FileWriteLock &operator=(const FileWriteLock &) = delete;

    // Waits up to wait for the lock. False when another writer held it all that time or the lock
    // file cannot be made, with the reason in error (Polish) when given; then nothing may be written.
    bool lock(QString *error = nullptr, std::chrono::milliseconds wait = std::chrono::seconds(5));

private:
    QLockFile m_lock;
};

} // namespace rz
