/*
 * Reads and writes length-prefixed text in byte fields of fixed size, clamping the length to the
 * field both ways.
 */
#include "base/ShortString.h"

#include <algorithm>

namespace rz {

QByteArray readShortString(std::span<const std::uint8_t> field)
{
    if (field.empty())
        return {};
    // The empty check has to come first: the size is unsigned, so 0 - 1 would wrap to a huge
    // capacity.
    const std::size_t capacity = field.size() - 1;
    const std::size_t length = std::min<std::size_t>(field[0], capacity);
    return QByteArray(reinterpret_cast<const char *>(field.data() + 1), qsizetype(length));
}

void writeShortString(std::span<std::uint8_t> field, QByteArrayView text)
{
    if (field.empty())
        return;
    const std::size_t capacity = field.size() - 1;
    const std::size_t length = std::min<std::size_t>(std::size_t(text.size()), capacity);
    field[0] = std::uint8_t(length);
    std::copy_n(reinterpret_cast<const std::uint8_t *>(text.data()), length, field.begin() + 1);
}

} // namespace rz
