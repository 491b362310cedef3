#include "gui/UserInterface.h"

#include "gui/Main.h"
#include "gui/Problems.h"
#include "gui/WebEngineWebView.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace rz {

void runUserInterface(AppState &state, PlatformServices &services, MessageBoxes &messages)
{
    // The main window is hidden for most of a run and the dialogs close on their own: only the main
    // window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    MainWindowOptions options;
    options.createView = &WebEngineWebView::create;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    TfrmMain main(state, services, messages, std::move(options));
    // The news-source picker and the note editor are created here once they exist.
    TfrmProblems problems(*services.urlOpener, &WebEngineWebView::create);
    main.setProblemsDialog(&problems);
    QObject::connect(&main, &TfrmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::exec();
}

} // namespace rz
