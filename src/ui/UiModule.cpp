// The user interface module: what a start that shows a window or a message box needs (the
// application object, the windows, the web engine, the message boxes), loaded by the program only
// then.
#include "core/app/UiModule.h"

#include "base/Logging.h"
#include "base/NewsListFiles.h"
#include "base/ProgramCaption.h"
#include "core/app/Diagnostics.h"
#include "core/app/ProgramOptions.h"
#include "core/platform/TerminationSignals.h"
#include "core/skins/SkinInstaller.h"
#include "gui/dialogs/QtMessageBoxes.h"
#include "gui/widgets/ProgramFont.h"
#include "gui/widgets/ProgramLanguage.h"
#include "gui/window/UserInterface.h"
#include "server/service/ContentService.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int *g_argc = nullptr;
char **g_argv = nullptr;
std::unique_ptr<QApplication> g_application;
std::unique_ptr<rz::QtMessageBoxes> g_messages;
std::unique_ptr<rz::TerminationSignals> g_endRequests;
std::unique_ptr<rz::server::ContentService> g_localContent;

QtMessageHandler g_previousHandler = nullptr;

// While the application object is made: Qt ends the process with a fatal message when no display
// plugin can start (a desktop named in DISPLAY that does not answer, say). That becomes one line
// in the program's words and exit code 1 instead of Qt's lines and an abort.
void noDesktopHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        g_previousHandler(type, context, message);
        return;
    }
    const QByteArray line
        = (rz::displayConnectionProblem(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")) + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// The application object, created at the first need and kept until finish().
void ensureApplication()
{
    if (g_application)
        return;
    // The pages' contents reach assistive technology (a screen reader) as the windows do. The web
    // engine of this Qt leaves them out on Linux unless this is set; set, it builds a page's
    // accessibility tree only while a screen reader listens, so nothing changes for the others.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    g_previousHandler = qInstallMessageHandler(noDesktopHandler);
    g_application = std::make_unique<QApplication>(*g_argc, g_argv);
    qInstallMessageHandler(g_previousHandler);
    // Qt's own texts (file dialogs, context menus, standard buttons) and every calendar in Polish.
    rz::usePolish(*g_application);
    QApplication::setApplicationName(QStringLiteral("rozbudzik"));
    QApplication::setApplicationDisplayName(rz::programCaption());
    QApplication::setApplicationVersion(rz::programVersion());
    // The menu entry's name, so that the desktop matches the windows with the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("rozbudzik"));
    QApplication::setWindowIcon(rz::programIcon());
    g_messages = std::make_unique<rz::QtMessageBoxes>();
    // From here on the program can show something. Asked to end by the system (a logout, Ctrl-C, a
    // closed terminal), it closes whatever box is open, shows no other one and ends the run, so that
    // the exit tasks still run.
    g_endRequests = rz::TerminationSignals::watch();
    if (g_endRequests)
        QObject::connect(g_endRequests.get(), &rz::TerminationSignals::endRequested, g_application.get(),
            [] { g_messages->endSession(); });
}

void addDesktopServices(rz::PlatformServices &services)
{
    if (!services.urlOpener)
        services.urlOpener = rz::createUrlOpener();
}

void installSkin(rz::AppState &state, rz::PlatformServices &services, const QString &file)
{
    ensureApplication();
    addDesktopServices(services);
    rz::installSkinFile(file, state, *g_messages);
}

// The program serves its pages itself: a content server on a free port of 127.0.0.1 that answers
// only requests for that address, for as long as the windows run. It fills the server places when
// no server is named, and keeps the help page reachable while named servers fail. When it cannot
// listen, its places stay empty and the page loading reports the failure.
void startLocalContent(rz::AppState &state)
{
    rz::server::ContentServiceOptions options;
    options.front.address = "127.0.0.1";
    options.front.allowOwnAddress = true;
    // One user: the window, the picker and the problems page ask at most a few pages at a time.
    options.front.threads = 2;
    options.front.connectionLimit = 64;
    options.userFeeds = state.paths.newsListFile;
    options.defaultFeeds = rz::defaultNewsListPath();
    options.cacheFolder = state.paths.cacheFolder;
    auto service = std::make_unique<rz::server::ContentService>(options);
    QString error;
    if (!service->start(&error)) {
        qCWarning(rz::lcContent) << "local content:" << error;
        return;
    }
    if (const QString problem = service->sourcesProblem(); !problem.isEmpty())
        qCWarning(rz::lcContent) << "local content:" << problem;
    qCInfo(rz::lcContent) << "serves at" << service->root();
    state.setLocalContentRoot(service->root());
    g_localContent = std::move(service);
}

void runUserInterface(rz::AppState &state, rz::PlatformServices &services)
{
    ensureApplication();
    // Asked to end while a box of the start was open: no window is made.
    if (g_endRequests && g_endRequests->requested())
        return;
    startLocalContent(state);
    addDesktopServices(services);
    rz::runUserInterface(state, services, *g_messages, g_endRequests.get());
}

void finish()
{
    g_localContent.reset();
    g_endRequests.reset();
    g_messages.reset();
    g_application.reset();
}

const rz::UiModule calls { &installSkin, &runUserInterface, &finish };

} // namespace

extern "C" Q_DECL_EXPORT const rz::UiModule *rozbudzik_ui_module(int *argc, char **argv)
{
    g_argc = argc;
    g_argv = argv;
    return &calls;
}
