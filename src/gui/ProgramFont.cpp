/*
 * Supplies the windows' font, as a list of families tried in order and sized in pixels so that it
 * does not follow the screen's DPI, and the program's icon in two sizes.
 */
#include "gui/ProgramFont.h"

#include <QStringList>

namespace rz {

QFont programFont(int pixelSize)
{
    QFont font;
    font.setFamilies(QStringList { QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed") });
    font.setPixelSize(pixelSize);
    return font;
}

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/64x64/rozbudzik.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/icons/128x128/rozbudzik.png"), QSize(128, 128));
    return icon;
}

} // namespace rz
