#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace rz {

// Colour values of skins: 0x00BBGGRR for an RGB colour, 0x80000000 + n for system colour n,
// ClNone for no colour and ClDefault for the default colour.
constexpr std::uint32_t ClNone = 0x1FFFFFFF;
constexpr std::uint32_t ClDefault = 0x20000000;
constexpr std::uint32_t SystemColorBase = 0x80000000;
// The system colours the program draws with itself: clHighlight, clBtnFace and clBtnShadow.
constexpr std::uint32_t ClHighlight = SystemColorBase + 13;
constexpr std::uint32_t ClBtnFace = SystemColorBase + 15;
constexpr std::uint32_t ClBtnShadow = SystemColorBase + 16;

// The value of a colour identifier such as "clWhite", matched without regard to letter case.
std::optional<std::uint32_t> colorFromIdentifier(QByteArrayView identifier);
// The identifier that stands for the value, or null when it has none.
const char *colorIdentifier(std::uint32_t value);

} // namespace rz
