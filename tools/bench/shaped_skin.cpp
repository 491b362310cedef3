// Writes a test skin for screenshots of the real window's outline (tools/bench/skin_window_shots.sh):
// the built-in skin with magenta corners and a notch, named "Kształt", style "shaped.css".
//   shaped-skin FILE
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/TItemsCollectionItem.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

namespace {

// The built-in skin with magenta corners (quarter circles of radius 40) and a notch at the top.
rz::TItemsCollectionItem shapedSkin()
{
    rz::TItemsCollectionItem skin = rz::defaultSkin().value();
    skin.setName(QStringLiteral("Kształt"));
    skin.setStyle(QStringLiteral("shaped.css"));
    QImage back = skin.picture(rz::SkinPicture::Back).convertToFormat(QImage::Format_RGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    const int r = 40;
    for (int y = 0; y < r; ++y)
        for (int x = 0; x < r; ++x)
            if ((r - x) * (r - x) + (r - y) * (r - y) > r * r)
                for (auto [px, py] : { std::pair { x, y }, std::pair { back.width() - 1 - x, y },
                         std::pair { x, back.height() - 1 - y },
                         std::pair { back.width() - 1 - x, back.height() - 1 - y } })
                    back.setPixel(px, py, magenta);
    QPainter painter(&back);
    painter.fillRect(QRect(back.width() / 2 - 60, 0, 120, 20), magenta);
    painter.end();
    skin.setPicture(rz::SkinPicture::Back, back);
    return skin;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments first: --help answers before any application object exists.
    const bool help = argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0);
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs("usage: shaped-skin FILE\n", help ? stdout : stderr);
        return help ? 0 : 2;
    }
    QGuiApplication app(argc, argv);
    const rz::TItemsCollectionItem skin = shapedSkin();
    const rz::TItemsCollectionItem *one[] = { &skin };
    const std::optional<QByteArray> bytes = rz::writeSkinFile(one);
    QFile file(QString::fromLocal8Bit(argv[1]));
    return bytes && file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() ? 0 : 1;
}
