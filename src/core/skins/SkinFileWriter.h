#pragma once

#include <QByteArray>
#include <span>

namespace rz {

class TItemsCollection;
class TItemsCollectionItem;

// Lays skins out as a skin file that SkinFileReader reads back: resource header, object stream,
// properties in their published order, empty pictures left out, pictures as PNG, integers in the
// smallest tag that holds them, ASCII texts as short texts and other texts as UTF-8, and colours
// that have an identifier written as the identifier. Throws SkinFileError when a picture cannot be
// encoded.
QByteArray writeSkinFile(const TItemsCollection &skins);
QByteArray writeSkinFile(std::span<const TItemsCollectionItem *const> skins);

} // namespace rz
