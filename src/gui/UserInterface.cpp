#include "gui/UserInterface.h"

#include "gui/CalendarEdit.h"
#include "gui/Main.h"
#include "gui/News.h"
#include "gui/Problems.h"
#include "gui/ProgramFont.h"
#include "gui/WebEngineWebView.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace rz {

void runUserInterface(AppState &state, PlatformServices &services, MessageBoxes &messages)
{
    // The main window is hidden for most of a run and the dialogs close on their own: only the main
    // window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());

    MainWindowOptions options;
    options.createView = &WebEngineWebView::create;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    TfrmMain main(state, services, messages, std::move(options));
    // The dialogs in the order of the main window's creation sequence, one each for the whole run.
    TfrmNews newsPicker(state, &WebEngineWebView::create);
    main.setNewsPicker(&newsPicker);
    TfrmCalendar calendarEditor;
    main.setNoteEditor(&calendarEditor);
    TfrmProblems problems(*services.urlOpener, &WebEngineWebView::create);
    main.setProblemsDialog(&problems);
    QObject::connect(&main, &TfrmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::exec();
}

} // namespace rz
