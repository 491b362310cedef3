#pragma once

#include <string_view>
#include <unistd.h>

namespace rz::scheduler {

// Writes a line to standard error, the only trace a scheduler running beside the desktop leaves.
// A line that cannot be written is left at that: there is nowhere else to say it.
inline void sayOnStandardError(std::string_view text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

} // namespace rz::scheduler
