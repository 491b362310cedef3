#pragma once

namespace rz {

// What the progress label says: searching for a server (no gauge) or downloading (with gauge).
enum class ProgressState
{
    Searching = 0,
    Downloading = 3
};

} // namespace rz
