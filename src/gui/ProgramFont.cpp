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

} // namespace rz
