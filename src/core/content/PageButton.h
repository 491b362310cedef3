#pragma once

namespace rz {

// The page buttons whose presses load a page into the main view.
enum class PageButton
{
    Humour,
    Info,
    Help
};

} // namespace rz
