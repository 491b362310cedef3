#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <span>

namespace rz {

// A short string field of a stored record: one length byte, then up to capacity bytes of text,
// then spare bytes up to the capacity. field spans the whole field (capacity + 1 bytes).

// The text bytes; a length byte above the capacity reads as the capacity.
QByteArray readShortString(std::span<const std::uint8_t> field);
// Puts text into the field, cut to the capacity; the spare bytes after it keep what they held.
void writeShortString(std::span<std::uint8_t> field, QByteArrayView text);

} // namespace rz
