/*
 * Holds the table that ties each property name to its kind and to the slot where a skin item keeps
 * the value. Code that handles skins can walk the table in order through skinProperties or look up
 * a single name through findSkinProperty, and then act on the kind. The table is constant, so the
 * spans and pointers handed out stay valid for the whole run.
 */
#include "core/skins/SkinProperties.h"

#include <array>

namespace rz {

namespace {

// The order matters, since skinsToJson writes properties as they stand here. A slot has meaning
// only together with its kind: DisplayX and DisplayY share one position slot, and the kind tells
// the coordinates apart. The 0 of QXVer is a filler, as that value is reached without a slot. Keep
// the array size equal to the number of entries: one too many fails to compile, but one too few
// compiles and leaves an entry without a name.
constexpr std::array<SkinProperty, 63> Properties { {
    { "Name", SkinPropertyKind::Text, SkinText::Name },
    { "Version", SkinPropertyKind::Text, SkinText::Version },
    { "QXVer", SkinPropertyKind::QXVer, 0 },
    { "Description", SkinPropertyKind::Text, SkinText::Description },
    { "Author", SkinPropertyKind::Text, SkinText::Author },
    { "Style", SkinPropertyKind::Text, SkinText::Style },
    { "Back", SkinPropertyKind::Picture, SkinPicture::Back },
    { "DisplayX", SkinPropertyKind::PositionX, SkinPosition::Display },
    { "DisplayY", SkinPropertyKind::PositionY, SkinPosition::Display },
    { "HumourN", SkinPropertyKind::Picture, SkinPicture::HumourN },
    { "HumourS", SkinPropertyKind::Picture, SkinPicture::HumourS },
    { "HumourH", SkinPropertyKind::Picture, SkinPicture::HumourH },
    { "HumourD", SkinPropertyKind::Picture, SkinPicture::HumourD },
    { "HumourX", SkinPropertyKind::PositionX, SkinPosition::Humour },
    { "HumourY", SkinPropertyKind::PositionY, SkinPosition::Humour },
    { "InfoN", SkinPropertyKind::Picture, SkinPicture::InfoN },
    { "InfoS", SkinPropertyKind::Picture, SkinPicture::InfoS },
    { "InfoH", SkinPropertyKind::Picture, SkinPicture::InfoH },
    { "InfoD", SkinPropertyKind::Picture, SkinPicture::InfoD },
    { "InfoX", SkinPropertyKind::PositionX, SkinPosition::Info },
    { "InfoY", SkinPropertyKind::PositionY, SkinPosition::Info },
    { "EmailN", SkinPropertyKind::Picture, SkinPicture::EmailN },
    { "EmailS", SkinPropertyKind::Picture, SkinPicture::EmailS },
    { "EmailH", SkinPropertyKind::Picture, SkinPicture::EmailH },
    { "EmailD", SkinPropertyKind::Picture, SkinPicture::EmailD },
    { "EmailX", SkinPropertyKind::PositionX, SkinPosition::Email },
    { "EmailY", SkinPropertyKind::PositionY, SkinPosition::Email },
    { "WwwN", SkinPropertyKind::Picture, SkinPicture::WwwN },
    { "WwwS", SkinPropertyKind::Picture, SkinPicture::WwwS },
    { "WwwH", SkinPropertyKind::Picture, SkinPicture::WwwH },
    { "WwwD", SkinPropertyKind::Picture, SkinPicture::WwwD },
    { "WwwX", SkinPropertyKind::PositionX, SkinPosition::Www },
    { "WwwY", SkinPropertyKind::PositionY, SkinPosition::Www },
    { "ConfigN", SkinPropertyKind::Picture, SkinPicture::ConfigN },
    { "ConfigS", SkinPropertyKind::Picture, SkinPicture::ConfigS },
    { "ConfigH", SkinPropertyKind::Picture, SkinPicture::ConfigH },
    { "ConfigD", SkinPropertyKind::Picture, SkinPicture::ConfigD },
    { "ConfigX", SkinPropertyKind::PositionX, SkinPosition::Config },
    { "ConfigY", SkinPropertyKind::PositionY, SkinPosition::Config },
    { "HelpN", SkinPropertyKind::Picture, SkinPicture::HelpN },
    { "HelpS", SkinPropertyKind::Picture, SkinPicture::HelpS },
    { "HelpH", SkinPropertyKind::Picture, SkinPicture::HelpH },
    { "HelpD", SkinPropertyKind::Picture, SkinPicture::HelpD },
    { "HelpX", SkinPropertyKind::PositionX, SkinPosition::Help },
    { "HelpY", SkinPropertyKind::PositionY, SkinPosition::Help },
    { "CloseN", SkinPropertyKind::Picture, SkinPicture::CloseN },
    { "CloseS", SkinPropertyKind::Picture, SkinPicture::CloseS },
    { "CloseH", SkinPropertyKind::Picture, SkinPicture::CloseH },
    { "CloseD", SkinPropertyKind::Picture, SkinPicture::CloseD },
    { "CloseX", SkinPropertyKind::PositionX, SkinPosition::Close },
    { "CloseY", SkinPropertyKind::PositionY, SkinPosition::Close },
    { "Config", SkinPropertyKind::Picture, SkinPicture::Config },
    { "Connecting", SkinPropertyKind::Picture, SkinPicture::Connecting },
    { "Progress", SkinPropertyKind::Picture, SkinPicture::Progress },
    { "ConfigBack", SkinPropertyKind::Picture, SkinPicture::ConfigBack },
    { "ColorConfig", SkinPropertyKind::Color, SkinColor::Config },
    { "ColorDate", SkinPropertyKind::Color, SkinColor::Date },
    { "ColorProgressB", SkinPropertyKind::Color, SkinColor::ProgressB },
    { "ColorProgressF", SkinPropertyKind::Color, SkinColor::ProgressF },
    { "DateX", SkinPropertyKind::PositionX, SkinPosition::Date },
    { "DateY", SkinPropertyKind::PositionY, SkinPosition::Date },
    { "ProgressX", SkinPropertyKind::PositionX, SkinPosition::Progress },
    { "ProgressY", SkinPropertyKind::PositionY, SkinPosition::Progress },
} };

} // namespace

// Folds just A to Z, whatever the locale; other bytes, including those above 127, must match
// exactly.
bool equalsIgnoringAsciiCase(QByteArrayView a, QByteArrayView b)
{
    // Equal lengths also keep the index within b in the loop below.
    if (a.size() != b.size())
        return false;
    // For example 'H' is 72, and 72 - 65 + 97 gives 104, which is 'h'.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::span<const SkinProperty> skinProperties()
{
    return Properties;
}

// Searches from the top and returns the first match, so names must stay distinct even when case is
// ignored. "configx" finds ConfigX; a caller that needs the exact spelling compares with the name
// in the result, as the manifest reader does. An unknown name gives nullptr, which callers must
// test before use.
const SkinProperty *findSkinProperty(QByteArrayView name)
{
    for (const SkinProperty &property : Properties) {
        if (equalsIgnoringAsciiCase(name, QByteArrayView(property.name)))
            return &property;
    }
    return nullptr;
}

} // namespace rz
