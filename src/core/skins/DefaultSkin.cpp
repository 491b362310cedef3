/*
 * Loads the skin embedded as a Qt resource through the collection's byte loader and hands out its
 * single item; an unreadable resource becomes an empty byte array.
 */
#include "core/skins/DefaultSkin.h"

#include "core/skins/SkinFileError.h"
#include "core/skins/TQXSkin.h"

#include <QFile>

namespace rz {

QByteArray defaultSkinFile()
{
    QFile file(QStringLiteral(":/skins/default.qxskin"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TItemsCollectionItem defaultSkin()
{
    TQXSkin container;
    loadDefaultSkin(container);
    // Exactly one skin is required, so item 0 below exists.
    if (container.items().count() != 1)
        throw SkinFileError(QStringLiteral("Invalid stream format"));
    return container.items().item(0);
}

void loadDefaultSkin(TQXSkin &container)
{
    container.items().loadFromBytes(defaultSkinFile());
}

} // namespace rz
