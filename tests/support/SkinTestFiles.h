#pragma once

// Skins and skin files for the tests of the skin list, its selection and the installer.
#include "Printers.h"
#include "TestEnvironment.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/SkinProperties.h"
#include "core/skins/TItemsCollectionItem.h"

#include <QImage>
#include <ostream>
#include <vector>

namespace rz::test {

inline QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A compatible skin with a 40 x 30 background whose top-left and bottom-right pixels are magenta.
inline TItemsCollectionItem makeSkin(
    const QString &name, const QString &style = QString(), const QString &version = QStringLiteral("QX3.0"))
{
    TItemsCollectionItem skin;
    skin.setName(name);
    skin.setVersion(version);
    skin.setStyle(style.isEmpty() ? name + QStringLiteral(".css") : style);
    skin.setAuthor(QStringLiteral("Autor ") + name);
    skin.setDescription(QStringLiteral("Opis ") + name);
    QImage back = solid(40, 30, qRgb(30, 90, 160));
    back.setPixel(0, 0, qRgb(255, 0, 255));
    back.setPixel(39, 29, qRgb(255, 0, 255));
    skin.setPicture(SkinPicture::Back, back);
    return skin;
}

inline QByteArray skinFile(const std::vector<TItemsCollectionItem> &skins)
{
    std::vector<const TItemsCollectionItem *> pointers;
    for (const auto &skin : skins)
        pointers.push_back(&skin);
    return writeSkinFile(std::span<const TItemsCollectionItem *const>(pointers)).value();
}

} // namespace rz::test
