/*
 * Builds the font and icon shared by the program's windows.
 */
#include "gui/widgets/ProgramFont.h"

#include "gui/widgets/FileIcon.h"

#include <QStringList>

namespace rz {

QFont programFont(int pixelSize)
{
    QFont font;
    // Qt tries the families in this order, so the preferred one stands first.
    font.setFamilies(QStringList { QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed") });
    // Pixels, unlike points, do not grow with the screen's DPI setting.
    font.setPixelSize(pixelSize);
    return font;
}

QIcon programIcon()
{
    return fileIcon({ { QStringLiteral(":/icons/64x64/rozbudzik.png"), QSize(64, 64) },
        { QStringLiteral(":/icons/128x128/rozbudzik.png"), QSize(128, 128) } });
}

} // namespace rz
