#pragma once

#include "core/skins/TItemsCollectionItem.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace rz {

class TQXSkin;

// The built-in skin "Domyślna", kept in the program as a skin file and read with the skin file
// reader like any other.

// The embedded skin file.
QByteArray defaultSkinFile();
// The built-in skin; nothing, with the reason in *error (may be null), only if the embedded file
// were damaged.
std::optional<TItemsCollectionItem> defaultSkin(QString *error = nullptr);
// Fills a container (the built-in skin's own container) with the built-in skin. False, with the
// reason in *error (may be null), only if the embedded file were damaged; the container then holds
// the skins read before the fault.
bool loadDefaultSkin(TQXSkin &container, QString *error = nullptr);

} // namespace rz
