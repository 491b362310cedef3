#include "gui/window/UserInterface.h"

#include "core/platform/TerminationSignals.h"
#include "gui/dialogs/CalendarEdit.h"
#include "gui/dialogs/News.h"
#include "gui/dialogs/Problems.h"
#include "gui/web/WebEngineWebView.h"
#include "gui/window/Main.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace rz {

void runUserInterface(
    AppState &state, PlatformServices &services, MessageBoxes &messages, TerminationSignals *endRequests)
{
    // The main window is hidden for most of a run and the dialogs close on their own: only the main
    // window's close ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    MainWindowOptions options;
    options.createView = &WebEngineWebView::create;
    options.trayAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    // The dialogs belong to the main window, so that the desktop keeps an open one above it (the
    // window raises itself when a page turns ready); each is made once, when first needed.
    // The picker changes the user's own list of news sources while the local content serves.
    options.makeNewsPicker = [&state, &messages](QWidget &parent) {
        return new TfrmNews(state, &WebEngineWebView::create, &parent, nullptr,
            NewsListEditing { { state.paths.newsListFile, defaultNewsListPath() }, &messages });
    };
    options.makeNoteEditor = [](QWidget &parent) { return new TfrmCalendar(&parent); };
    options.makeProblemsDialog = [&services](QWidget &parent) {
        return new TfrmProblems(*services.urlOpener, &WebEngineWebView::create, &parent);
    };
    TfrmMain main(state, services, messages, std::move(options));
    QObject::connect(&main, &TfrmMain::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // Asked to end by the system (a logout, Ctrl-C, a closed terminal) or by the session manager:
    // the same close as "&Exit", and the exit tasks after it.
    if (endRequests)
        QObject::connect(endRequests, &TerminationSignals::endRequested, &main, &QWidget::close);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &main, &QWidget::close);
    // The request came while the window was being made (a box of its start was open).
    if (endRequests && endRequests->requested()) {
        main.close();
        return;
    }
    QApplication::exec();
}

} // namespace rz
