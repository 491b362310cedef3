// Feeds arbitrary bytes to the skin list cache's reader, with the checksum made right for them so
// that the input reaches the listings behind it: reading never crashes nor allocates beyond the
// input, and a cache it accepts is written back to the very same bytes (the format has one way of
// writing each listing, so anything else would be a value it read wrongly).
#include "FuzzCheck.h"
#include "core/skins/SkinListCache.h"

#include <QtEndian>
#include <cstdint>
#include <zlib.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The corpus is written for this version (make_skin_list_corpus.py).
    const QString version = QStringLiteral("1.0");
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The checksum at 12 covers everything from 16 on.
    if (bytes.size() >= 16) {
        const uLong sum = ::crc32(::crc32(0, nullptr, 0),
            reinterpret_cast<const Bytef *>(bytes.constData()) + 16, uInt(bytes.size() - 16));
        qToLittleEndian(std::uint32_t(sum), bytes.data() + 12);
    }
    const auto entries = rz::SkinListCache::decode(bytes, version);
    if (!entries)
        return 0;
    rz::fuzz::check(rz::SkinListCache::encode(*entries, version) == bytes, "skin list cache",
        "an accepted cache is written back differently");
    return 0;
}
