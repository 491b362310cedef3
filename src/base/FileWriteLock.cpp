/*
 * Makes writers take turns through a QLockFile beside the file: lock() makes the parent folder,
 * waits for the lock, and on failure turns the QLockFile error into a Polish message if the caller
 * gave a place for one.
 */
#include "base/FileWriteLock.h"

#include "base/NativePath.h"
#include "base/SaveFile.h"

#include <QDir>
#include <QFileInfo>

namespace rz {

FileWriteLock::FileWriteLock(const QString &path)
    : m_lock(path + QStringLiteral(".lock"))
{
}

bool FileWriteLock::lock(QString *error, std::chrono::milliseconds wait)
{
    // The first save of a file may be the one that makes its folder.
    QDir().mkpath(QFileInfo(m_lock.fileName()).absolutePath());
    if (m_lock.tryLock(wait))
        return true;
    if (error) {
        const QString lockFile = displayPath(m_lock.fileName());
        switch (m_lock.error()) {
        case QLockFile::LockFailedError:
            *error = QStringLiteral("inny program zapisuje go w tej chwili (blokada %1); spróbuj ponownie za "
                                    "chwilę")
                         .arg(lockFile);
            break;
        case QLockFile::PermissionError: {
            // An empty reason falls back to the message that names the lock file.
            const QString why = unwritableReason(m_lock.fileName());
            *error = why.isEmpty() ? QStringLiteral("brak uprawnień do utworzenia blokady %1").arg(lockFile)
                                   : why;
            break;
        }
        // No specific cause is known in these cases, so they share the general message.
        case QLockFile::UnknownError:
        case QLockFile::NoError:
            *error = QStringLiteral("nie można utworzyć blokady %1").arg(lockFile);
            break;
        }
    }
    return false;
}

} // namespace rz
