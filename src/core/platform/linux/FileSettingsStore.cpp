#include "core/platform/linux/FileSettingsStore.h"

#include "base/SaveFile.h"

#include <QFile>

namespace rz {

namespace {
// Far more than the record: a file this large is not ours and is not read into memory.
constexpr qint64 MaxStoredSize = 64 * 1024;
} // namespace

FileSettingsStore::FileSettingsStore(QString path)
    : m_path(std::move(path))
{
}

std::optional<QByteArray> FileSettingsStore::read()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reading one byte past the limit is enough to tell that the size is wrong.
    return file.read(MaxStoredSize + 1);
}

bool FileSettingsStore::write(const QByteArray &bytes)
{
    return saveFileAtomically(m_path, bytes);
}

bool FileSettingsStore::remove()
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace rz
