/*
 * Gives a dialog the shared font and white background, and makes a label its heading.
 */
#include "gui/dialogs/DialogLook.h"

#include "gui/widgets/ProgramFont.h"

#include <QLabel>

namespace rz {

void setDialogLook(QWidget &dialog)
{
    dialog.setFont(programFont());
    QPalette white = dialog.palette();
    white.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(white);
    dialog.setAutoFillBackground(true);
}

void setHeadingLook(QLabel &heading)
{
    QFont bold = heading.font();
    bold.setBold(true);
    heading.setFont(bold);
    QPalette palette = heading.palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    heading.setPalette(palette);
    heading.move(14, 11);
    // The size is fitted last, so it is measured with the bold font already set.
    heading.adjustSize();
}

} // namespace rz
