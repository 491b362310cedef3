#include "core/skins/SkinListCache.h"

#include "base/Logging.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "core/app/ProgramOptions.h"
#include "core/skins/TItemsCollection.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <sys/stat.h>
#include <zlib.h>

namespace rz {

namespace {

using Skin = SkinListCache::Skin;
using Entry = SkinListCache::Entry;

static_assert(std::tuple_size_v<decltype(Skin::texts)> == TItemsCollectionItem::TextCount);
static_assert(std::tuple_size_v<decltype(Skin::posX)> == TItemsCollectionItem::PositionCount);
static_assert(std::tuple_size_v<decltype(Skin::colors)> == TItemsCollectionItem::ColorCount);

// The file: the signature, the format, the checksum (CRC-32) of everything after it, then the
// program's version, the number of files and each file: its path, key, number of skins and each
// skin's texts, QXVer, positions and colours. Little-endian; texts as a count of UTF-16 units and
// the units, so every text comes back exactly as it was read from its skin file.
constexpr char Signature[8] = { 'R', 'Z', 'S', 'K', 'L', 'I', 'S', 'T' };
// Raised whenever the layout or the meaning of a listing changes.
constexpr std::uint32_t Format = 1;
constexpr qsizetype ChecksumEnd = sizeof Signature + 4 + 4;
// The least a skin takes: its empty texts' counts, QXVer and the numbers.
constexpr qsizetype SkinMinimum = 4 * TItemsCollectionItem::TextCount + 1
    + 4 * (2 * TItemsCollectionItem::PositionCount + TItemsCollectionItem::ColorCount);
// A file of a few hundred bytes a skin file; far more than any folder of skins needs.
constexpr qint64 MaxCacheSize = TItemsCollection::MaxFileSize;
// Change times closer than this to the start of the listing are not trusted to tell a later change.
constexpr std::chrono::seconds TimeResolution { 2 };

std::uint32_t checksum(QByteArrayView bytes)
{
    uLong crc = ::crc32(0, nullptr, 0);
    // zlib counts in uInt; the cache stays far below its range.
    return std::uint32_t(::crc32(crc, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
}

class Writer final
{
public:
    template <typename T> void number(T value)
    {
        const T little = qToLittleEndian(value);
        bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
    }
    void text(const QString &value)
    {
        number(std::uint32_t(value.size()));
        const qsizetype at = bytes.size();
        bytes.resize(at + 2 * value.size());
        qToLittleEndian<char16_t>(value.utf16(), value.size(), bytes.data() + at);
    }
    QByteArray bytes;
};

// Reading that fails (ok() false, zeros and empty texts from then on) at the first value that
// would go past the end, rather than throwing: a damaged cache is an ordinary outcome.
class Reader final
{
public:
    explicit Reader(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }
    bool ok() const { return m_ok; }
    qsizetype left() const { return m_bytes.size() - m_at; }

    template <typename T> T number()
    {
        if (!take(sizeof(T)))
            return T {};
        return qFromLittleEndian<T>(m_bytes.data() + m_at - qsizetype(sizeof(T)));
    }
    QString text()
    {
        const std::uint32_t units = number<std::uint32_t>();
        if (!m_ok || units > std::uint64_t(left()) / 2)
            return fail(), QString();
        QString value(qsizetype(units), Qt::Uninitialized);
        qFromLittleEndian<char16_t>(m_bytes.data() + m_at, units, value.data());
        m_at += 2 * qsizetype(units);
        return value;
    }
    // A count of items of at least `least` bytes each, refused when the bytes left cannot hold it.
    std::uint32_t count(qsizetype least)
    {
        const std::uint32_t n = number<std::uint32_t>();
        if (m_ok && n > std::uint64_t(left()) / std::uint64_t(least))
            fail();
        return m_ok ? n : 0;
    }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || left() < n)
            return fail(), false;
        m_at += n;
        return true;
    }
    void fail() { m_ok = false; }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_ok = true;
};

constexpr qsizetype KeySize = 5 * 8;

void writeKey(Writer &out, const SkinListCache::FileKey &key)
{
    out.number(key.device);
    out.number(key.inode);
    out.number(key.size);
    out.number(key.modifiedNs);
    out.number(key.changedNs);
}

SkinListCache::FileKey readKey(Reader &in)
{
    SkinListCache::FileKey key;
    key.device = in.number<std::uint64_t>();
    key.inode = in.number<std::uint64_t>();
    key.size = in.number<std::int64_t>();
    key.modifiedNs = in.number<std::int64_t>();
    key.changedNs = in.number<std::int64_t>();
    return key;
}

void writeSkin(Writer &out, const Skin &skin)
{
    for (const QString &text : skin.texts)
        out.text(text);
    out.number(skin.qxVer);
    for (const std::int32_t x : skin.posX)
        out.number(x);
    for (const std::int32_t y : skin.posY)
        out.number(y);
    for (const std::uint32_t colour : skin.colors)
        out.number(colour);
}

Skin readSkin(Reader &in)
{
    Skin skin;
    for (QString &text : skin.texts)
        text = in.text();
    skin.qxVer = in.number<std::uint8_t>();
    for (std::int32_t &x : skin.posX)
        x = in.number<std::int32_t>();
    for (std::int32_t &y : skin.posY)
        y = in.number<std::int32_t>();
    for (std::uint32_t &colour : skin.colors)
        colour = in.number<std::uint32_t>();
    return skin;
}

Skin skinOf(const TItemsCollectionItem &item)
{
    Skin skin;
    for (int slot = 0; slot < TItemsCollectionItem::TextCount; ++slot)
        skin.texts[slot] = item.text(slot);
    skin.qxVer = item.qxVer();
    for (int slot = 0; slot < TItemsCollectionItem::PositionCount; ++slot) {
        skin.posX[slot] = item.posX(slot);
        skin.posY[slot] = item.posY(slot);
    }
    for (int slot = 0; slot < TItemsCollectionItem::ColorCount; ++slot)
        skin.colors[slot] = item.color(slot);
    return skin;
}

void addSkin(TItemsCollection &into, const Skin &skin)
{
    TItemsCollectionItem &item = into.add();
    for (int slot = 0; slot < TItemsCollectionItem::TextCount; ++slot)
        item.setText(slot, skin.texts[slot]);
    item.setQXVer(skin.qxVer);
    for (int slot = 0; slot < TItemsCollectionItem::PositionCount; ++slot) {
        item.setPosX(slot, skin.posX[slot]);
        item.setPosY(slot, skin.posY[slot]);
    }
    for (int slot = 0; slot < TItemsCollectionItem::ColorCount; ++slot)
        item.setColor(slot, skin.colors[slot]);
}

std::int64_t nanoseconds(const struct timespec &time)
{
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

std::optional<SkinListCache::FileKey> SkinListCache::keyOf(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return FileKey { std::uint64_t(status.st_dev), std::uint64_t(status.st_ino), std::int64_t(status.st_size),
        nanoseconds(status.st_mtim), nanoseconds(status.st_ctim) };
}

QString SkinListCache::fileIn(const QString &cacheFolder)
{
    return cacheFolder.isEmpty() ? QString() : cacheFolder + QStringLiteral("/skin-list");
}

QByteArray SkinListCache::encode(const std::vector<Entry> &entries, const QString &programVersion)
{
    Writer out;
    out.bytes.append(Signature, sizeof Signature);
    out.number(Format);
    out.number(std::uint32_t(0)); // the checksum, once the rest is written
    out.text(programVersion);
    out.number(std::uint32_t(entries.size()));
    for (const Entry &entry : entries) {
        out.text(entry.path);
        writeKey(out, entry.key);
        out.number(std::uint32_t(entry.skins.size()));
        for (const Skin &skin : entry.skins)
            writeSkin(out, skin);
    }
    const std::uint32_t sum = qToLittleEndian(checksum(QByteArrayView(out.bytes).sliced(ChecksumEnd)));
    std::memcpy(out.bytes.data() + ChecksumEnd - 4, &sum, sizeof sum);
    return out.bytes;
}

std::optional<std::vector<Entry>> SkinListCache::decode(QByteArrayView bytes, const QString &programVersion)
{
    Reader in(bytes);
    const QByteArrayView signature(Signature, sizeof Signature);
    if (bytes.size() < ChecksumEnd || !bytes.startsWith(signature))
        return std::nullopt;
    in.number<std::uint64_t>();
    const std::uint32_t format = in.number<std::uint32_t>();
    const std::uint32_t sum = in.number<std::uint32_t>();
    if (format != Format || sum != checksum(bytes.sliced(ChecksumEnd)) || in.text() != programVersion)
        return std::nullopt;
    std::vector<Entry> entries(in.count(4 + KeySize + 4));
    for (Entry &entry : entries) {
        entry.path = in.text();
        entry.key = readKey(in);
        entry.skins.resize(in.count(SkinMinimum));
        for (Skin &skin : entry.skins)
            skin = readSkin(in);
    }
    if (!in.ok() || in.left() != 0)
        return std::nullopt;
    return entries;
}

SkinListCache::SkinListCache(QString file)
    : SkinListCache(std::move(file), std::chrono::system_clock::now(), programVersion())
{
}

SkinListCache::SkinListCache(QString file, std::chrono::system_clock::time_point now, QString programVersion)
    : m_file(std::move(file))
    , m_now(now)
    , m_programVersion(std::move(programVersion))
{
    if (m_file.isEmpty())
        return;
    QFile cache;
    const RegularFileOpen opened = openRegularFile(m_file, cache);
    if (opened == RegularFileOpen::Missing)
        return;
    const QByteArray bytes
        = opened == RegularFileOpen::Opened && cache.size() <= MaxCacheSize ? cache.readAll() : QByteArray();
    std::optional<std::vector<Entry>> entries = decode(bytes, m_programVersion);
    if (!entries) {
        // Also the cache of another version of the program, which is replaced as a damaged one.
        qCInfo(lcApp) << "the skin list cache" << m_file
                      << "is not this program's or is damaged; the skin files are read";
        return;
    }
    m_cached.reserve(qsizetype(entries->size()));
    for (Entry &entry : *entries)
        m_cached.insert(entry.path, std::move(entry));
}

std::optional<SkinListCache::Source> SkinListCache::list(
    const QString &path, TItemsCollection &into, QString *error)
{
    if (m_file.isEmpty()) {
        if (!into.loadListingFromFile(path, error))
            return std::nullopt;
        return Source::File;
    }
    into.clear();
    const std::optional<FileKey> key = keyOf(path);
    const auto cached = m_cached.find(path);
    if (key && cached != m_cached.end() && cached->key == *key) {
        for (const Skin &skin : cached->skins)
            addSkin(into, skin);
        m_listed.push_back(std::move(*cached));
        m_cached.erase(cached);
        return Source::Cache;
    }
    if (!into.loadListingFromFile(path, error))
        return std::nullopt;
    const auto changed = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::nanoseconds(key ? key->changedNs : 0)));
    if (key && changed < m_now - TimeResolution) {
        Entry entry { path, *key, {} };
        entry.skins.reserve(std::size_t(into.count()));
        for (int i = 0; i < into.count(); ++i)
            entry.skins.push_back(skinOf(into.item(i)));
        m_listed.push_back(std::move(entry));
        m_changed = true;
    }
    return Source::File;
}

bool SkinListCache::save(QString *error)
{
    if (!needsSave())
        return true;
    if (!saveFileAtomically(m_file, encode(m_listed, m_programVersion), error))
        return false;
    m_changed = false;
    m_cached.clear();
    return true;
}

} // namespace rz
