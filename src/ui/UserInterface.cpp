/*
 * Shows one top-level window and blocks in the event loop; the window lives on the stack until
 * exec returns.
 */
#include "ui/UserInterface.h"

#include <QApplication>
#include <QWidget>

namespace rz {

void runUserInterface(AppState &state, PlatformServices &services, MessageBoxes &messages)
{
    Q_UNUSED(state);
    Q_UNUSED(services);
    Q_UNUSED(messages);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Rozbudzik!"));
    window.resize(512, 460);
    window.show();
    QApplication::exec();
}

} // namespace rz
