#pragma once

#include <QByteArrayView>
#include <cstdint>
#include <span>

namespace rz {

// Slots of a skin item's pictures, positions, colours and texts, named after its properties.
namespace SkinPicture {
enum Index : int
{
    Back = 0,
    HumourN,
    HumourS,
    HumourH,
    HumourD,
    InfoN,
    InfoS,
    InfoH,
    InfoD,
    EmailN,
    EmailS,
    EmailH,
    EmailD,
    WwwN,
    WwwS,
    WwwH,
    WwwD,
    ConfigN,
    ConfigS,
    ConfigH,
    ConfigD,
    HelpN,
    HelpS,
    HelpH,
    HelpD,
    CloseN,
    CloseS,
    CloseH,
    CloseD,
    Config,
    Connecting,
    Progress,
    ConfigBack,
    Count
};
} // namespace SkinPicture

namespace SkinPosition {
enum Index : int
{
    Display = 0,
    Humour,
    Info,
    Email,
    Www,
    Config,
    Help,
    Close,
    Date,
    Progress,
    Count
};
} // namespace SkinPosition

namespace SkinColor {
enum Index : int
{
    Config = 0,
    Date,
    ProgressB,
    ProgressF,
    Count
};
} // namespace SkinColor

namespace SkinText {
enum Index : int
{
    Name = 0,
    Version,
    Description,
    Author,
    Style,
    Count
};
} // namespace SkinText

// The seven picture buttons in the order their properties come, and the four pictures of each.
enum class SkinButton : int
{
    Humour = 0,
    Info,
    Email,
    Www,
    Config,
    Help,
    Close
};
enum class SkinButtonState : int
{
    Normal = 0,
    Selected,
    Hot,
    Disabled
};

// Picture slot of one state of a button, and the position slot of the button.
constexpr int skinButtonPicture(SkinButton button, SkinButtonState state)
{
    return SkinPicture::HumourN + 4 * static_cast<int>(button) + static_cast<int>(state);
}
constexpr int skinButtonPosition(SkinButton button)
{
    return SkinPosition::Humour + static_cast<int>(button);
}

enum class SkinPropertyKind
{
    Text,
    QXVer,
    Picture,
    PositionX,
    PositionY,
    Color
};

struct SkinProperty
{
    const char *name;
    SkinPropertyKind kind;
    int slot; // index into the item's texts, pictures, positions or colours
};

// The 63 properties of a skin item in their published order.
std::span<const SkinProperty> skinProperties();

// Names in skin files (properties, colour identifiers) compare without regard to ASCII letter case.
bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b);

// The property of that name, matched without regard to ASCII letter case; null when none.
const SkinProperty *findSkinProperty(QByteArrayView name);

} // namespace rz
