#pragma once

#include "core/skins/TItemsCollectionItem.h"

#include <QByteArray>

namespace rz {

class TQXSkin;

// The built-in skin "Domyślna", kept in the program as a skin file and read with the skin file
// reader like any other.

// The embedded skin file.
QByteArray defaultSkinFile();
// The built-in skin. Throws SkinFileError only if the embedded file were damaged.
TItemsCollectionItem defaultSkin();
// Fills a container (the built-in skin's own container) with the built-in skin.
void loadDefaultSkin(TQXSkin &container);

} // namespace rz
