/*
 * Translates between colour names and 32-bit values by searching one constant table from the top,
 * in either direction. The skin file reader turns names into values here and the writer turns
 * values into names, so a name written from this table reads back as the same value. No state
 * changes, and both functions report a miss to the caller instead of substituting a colour.
 */
#include "core/skins/SkinColors.h"

#include "core/skins/SkinProperties.h"

#include <array>

namespace rz {

namespace {

struct NamedColor
{
    const char *name;
    std::uint32_t value;
};

// Red sits in the lowest byte: clMaroon, 0x00000080, is red 128 without green or blue. The array
// size must equal the number of rows, as a larger one would add rows with a null name and value 0.
// Offset 25 has no row.
constexpr std::array<NamedColor, 52> Colors { {
    { "clBlack", 0x00000000 },
    { "clMaroon", 0x00000080 },
    { "clGreen", 0x00008000 },
    { "clOlive", 0x00008080 },
    { "clNavy", 0x00800000 },
    { "clPurple", 0x00800080 },
    { "clTeal", 0x00808000 },
    { "clGray", 0x00808080 },
    { "clSilver", 0x00C0C0C0 },
    { "clRed", 0x000000FF },
    { "clLime", 0x0000FF00 },
    { "clYellow", 0x0000FFFF },
    { "clBlue", 0x00FF0000 },
    { "clFuchsia", 0x00FF00FF },
    { "clAqua", 0x00FFFF00 },
    { "clWhite", 0x00FFFFFF },
    { "clMoneyGreen", 0x00C0DCC0 },
    { "clSkyBlue", 0x00F0CAA6 },
    { "clCream", 0x00F0FBFF },
    { "clMedGray", 0x00A4A0A0 },
    { "clNone", ClNone },
    { "clDefault", ClDefault },
    { "clScrollBar", SystemColorBase + 0 },
    { "clBackground", SystemColorBase + 1 },
    { "clActiveCaption", SystemColorBase + 2 },
    { "clInactiveCaption", SystemColorBase + 3 },
    { "clMenu", SystemColorBase + 4 },
    { "clWindow", SystemColorBase + 5 },
    { "clWindowFrame", SystemColorBase + 6 },
    { "clMenuText", SystemColorBase + 7 },
    { "clWindowText", SystemColorBase + 8 },
    { "clCaptionText", SystemColorBase + 9 },
    { "clActiveBorder", SystemColorBase + 10 },
    { "clInactiveBorder", SystemColorBase + 11 },
    { "clAppWorkSpace", SystemColorBase + 12 },
    { "clHighlight", ClHighlight },
    { "clHighlightText", SystemColorBase + 14 },
    { "clBtnFace", ClBtnFace },
    { "clBtnShadow", ClBtnShadow },
    { "clGrayText", SystemColorBase + 17 },
    { "clBtnText", SystemColorBase + 18 },
    { "clInactiveCaptionText", SystemColorBase + 19 },
    { "clBtnHighlight", SystemColorBase + 20 },
    { "cl3DDkShadow", SystemColorBase + 21 },
    { "cl3DLight", SystemColorBase + 22 },
    { "clInfoText", SystemColorBase + 23 },
    { "clInfoBk", SystemColorBase + 24 },
    { "clHotLight", SystemColorBase + 26 },
    { "clGradientActiveCaption", SystemColorBase + 27 },
    { "clGradientInactiveCaption", SystemColorBase + 28 },
    { "clMenuHighlight", SystemColorBase + 29 },
    { "clMenuBar", SystemColorBase + 30 },
} };

} // namespace

// Returns the table's value for a name; the skin reader treats nullopt as an invalid property
// value.
std::optional<std::uint32_t> colorFromIdentifier(QByteArrayView identifier)
{
    for (const NamedColor &color : Colors) {
        if (equalsIgnoringAsciiCase(identifier, QByteArrayView(color.name)))
            return color.value;
    }
    return std::nullopt;
}

// Compares the whole 32-bit value. For SystemColorBase + 25 no row matches, so the null result
// makes the writer store a number instead.
const char *colorIdentifier(std::uint32_t value)
{
    for (const NamedColor &color : Colors) {
        if (color.value == value)
            return color.name;
    }
    return nullptr;
}

} // namespace rz
