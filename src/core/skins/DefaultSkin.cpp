/*
 * Passes the embedded skin's bytes through the container's own collection loader, either into a
 * caller's container or into a temporary one that yields a single skin.
 */
#include "core/skins/DefaultSkin.h"

#include "core/skins/TQXSkin.h"

#include <QFile>

namespace rz {

QByteArray defaultSkinFile()
{
    QFile file(QStringLiteral(":/skins/default.qxskin"));
    // Failure to open is not reported here: the caller gets the same empty array as for an empty
    // file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<TItemsCollectionItem> defaultSkin(QString *error)
{
    TQXSkin container;
    if (!loadDefaultSkin(container, error))
        return std::nullopt;
    // A file that loads may still hold no skin or several; both are refused, so index 0 below
    // exists.
    if (container.items().count() != 1) {
        if (error)
            *error = QStringLiteral("Invalid stream format");
        return std::nullopt;
    }
    return container.items().item(0);
}

bool loadDefaultSkin(TQXSkin &container, QString *error)
{
    return container.items().loadFromBytes(defaultSkinFile(), error);
}

} // namespace rz
