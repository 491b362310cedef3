/*
 * Writes bytes to a C stream, flushing even when the write fell short.
 */
#include "base/StreamOutput.h"

namespace rz {

bool writeAndFlush(std::FILE *stream, QByteArrayView bytes)
{
    const bool written = std::fwrite(bytes.data(), 1, size_t(bytes.size()), stream) == size_t(bytes.size());
    return std::fflush(stream) == 0 && written;
}

} // namespace rz
