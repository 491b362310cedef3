#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace rz {

class TItemsCollection;
class TItemsCollectionItem;

// Lays skins out as a skin file that SkinFileReader reads back: resource header, object stream,
// properties in their published order, empty pictures left out, pictures as PNG, integers in the
// smallest tag that holds them, ASCII texts as short texts and other texts as UTF-8, and colours
// that have an identifier written as the identifier. Nothing, with the reason in *error (may be
// null), when a picture cannot be encoded.
std::optional<QByteArray> writeSkinFile(const TItemsCollection &skins, QString *error = nullptr);
std::optional<QByteArray> writeSkinFile(
    std::span<const TItemsCollectionItem *const> skins, QString *error = nullptr);

} // namespace rz
