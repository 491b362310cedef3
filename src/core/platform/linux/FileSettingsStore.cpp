#include "core/platform/linux/FileSettingsStore.h"

#include "base/Logging.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"

#include <QFile>
#include <QThread>

namespace rz {

namespace {
// Far more than the record: a file this large is not ours and is not read into memory.
constexpr qint64 MaxStoredSize = 64 * 1024;
} // namespace

FileSettingsStore::FileSettingsStore(QString path)
    : m_path(std::move(path))
{
}

FileSettingsStore::~FileSettingsStore()
{
    finishBackgroundWrite();
}

void FileSettingsStore::finishBackgroundWrite()
{
    if (!m_backgroundWrite.valid())
        return;
    // Nobody waits for this write's outcome: a failure can only be logged.
    if (const std::optional<QString> error = m_backgroundWrite.get())
        qCWarning(lcApp) << "the settings could not be stored in" << m_path << ":" << *error;
}

std::optional<QByteArray> FileSettingsStore::read()
{
    finishBackgroundWrite();
    // Anything but a regular file in the record's place (a pipe would block the start for ever) is
    // no record; the record written at start then takes its place.
    QFile file;
    if (openRegularFile(m_path, file) != RegularFileOpen::Opened)
        return std::nullopt;
    // Reading one byte past the limit is enough to tell that the size is wrong.
    return file.read(MaxStoredSize + 1);
}

bool FileSettingsStore::write(const QByteArray &bytes)
{
    finishBackgroundWrite();
    return saveFileAtomically(m_path, bytes);
}

void FileSettingsStore::writeInBackground(const QByteArray &bytes)
{
    finishBackgroundWrite();
    // Qt takes the first thread that makes a QObject for the program's main thread, and the save
    // makes some: the calling thread is made known to Qt first, should the start not have done so.
    QThread::currentThread();
    m_backgroundWrite = std::async(std::launch::async, [path = m_path, bytes] {
        QString error;
        return saveFileAtomically(path, bytes, &error) ? std::nullopt : std::optional<QString>(error);
    });
}

bool FileSettingsStore::remove()
{
    finishBackgroundWrite();
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace rz
