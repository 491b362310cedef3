#include "gui/ProgramFont.h"

#include <QStringList>

namespace rz {

QFont programFont()
{
    QFont font;
    font.setFamilies(QStringList { QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed") });
    font.setPixelSize(11);
    return font;
}

} // namespace rz
