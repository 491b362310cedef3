#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace rz {

class TItemsCollection;

// The listings of the skin files (their skins' texts, numbers and colours, what the start's skin
// list holds of them) kept from one start to the next in one file of the program's cache folder, so
// that a start reads only the skin files that changed. A file's listing is taken from the cache
// while the file's key (device, inode, size, modification and change times) is the one it was
// listed with; anything else is listed from the file. The cache file is read in one piece, checked
// as outside input (its signature, format, program version and checksum, every count against the
// bytes left) and ignored as a whole when anything is wrong with it: a damaged cache costs a start
// the reading of the files, never a wrong list. Written only when it changes (a file listed from
// itself and kept, a cached one changed or gone), atomically (saveFileAtomically).
class SkinListCache final
{
public:
    // Where a file stands on disk. The change time moves with every write, rename and change of its
    // permissions, and cannot be set back, so a file with the same key holds what it held.
    struct FileKey
    {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        std::int64_t changedNs = 0;
        bool operator==(const FileKey &) const = default;
    };
    // The key of the regular file at path (a link is followed, as opening the file does); none for
    // anything else or a path that cannot be looked at.
    static std::optional<FileKey> keyOf(const QString &path);

    // The cache file in the program's cache folder; empty (no cache) for an empty folder.
    static QString fileIn(const QString &cacheFolder);

    enum class Source
    {
        Cache,
        File
    };

    // Reads the cache file now (an empty path: no cache, nothing read or written). now is when the
    // listing starts: a file changed less than two seconds before it is listed from itself and not
    // kept, as a second change within the file system's time resolution would leave its key as it
    // was. programVersion is that of the program writing the cache: a cache of another version is
    // ignored, since its reader may have listed the files differently.
    explicit SkinListCache(QString file);
    SkinListCache(QString file, std::chrono::system_clock::time_point now, QString programVersion);

    // Empties into and lists the skin file at path into it: from the cache when the file's key is
    // the cached one, else from the file (TItemsCollection::loadListingFromFile). None, with the
    // reader's message in error, when the file cannot be read; a file that fails is not kept.
    std::optional<Source> list(const QString &path, TItemsCollection &into, QString *error = nullptr);

    // Writes the listings of the files listed since the cache was read, in their order, when one was
    // listed from its file and kept, or a cached file was not listed from the cache again (changed or
    // gone); true when there was nothing to write. False with the reason in Polish when the file
    // could not be written.
    bool save(QString *error = nullptr);
    // Whether save() has anything to write.
    bool needsSave() const { return !m_file.isEmpty() && (m_changed || !m_cached.isEmpty()); }

    // The cache file's bytes for the given listings, and the listings read back from them (none for
    // bytes that are not a whole cache file of this format and program version).
    struct Skin
    {
        std::array<QString, 5> texts;
        std::uint8_t qxVer = 0;
        std::array<std::int32_t, 10> posX {};
        std::array<std::int32_t, 10> posY {};
        std::array<std::uint32_t, 4> colors {};
        bool operator==(const Skin &) const = default;
    };
    struct Entry
    {
        QString path;
        FileKey key;
        std::vector<Skin> skins;
        bool operator==(const Entry &) const = default;
    };
    static QByteArray encode(const std::vector<Entry> &entries, const QString &programVersion);
    static std::optional<std::vector<Entry>> decode(QByteArrayView bytes, const QString &programVersion);

private:
    QString m_file;
    std::chrono::system_clock::time_point m_now;
    QString m_programVersion;
    // The cache as read, by path; the files listed since, in their order.
    QHash<QString, Entry> m_cached;
    std::vector<Entry> m_listed;
    bool m_changed = false;
};

} // namespace rz
