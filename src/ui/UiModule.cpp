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
#include "server/local/LocalFront.h"
#include "server/service/ContentService.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The program's local content: what it serves, and the front that serves it (declared last, so that
// it stops first).
struct LocalContent
{
    explicit LocalContent(const rz::server::ContentServiceOptions &options)
        : service(options)
        , front([this](const rz::server::HttpRequest &request) { return service.answer(request); })
    {
    }
    rz::server::ContentService service;
    rz::server::LocalFront front;
};

// Everything the module keeps between its calls: the program's arguments, the application object
// and what lives beside it until finish().
struct UiSession
{
    int *argc = nullptr;
    char **argv = nullptr;
    std::unique_ptr<QApplication> application;
    std::unique_ptr<rz::QtMessageBoxes> messages;
    std::unique_ptr<rz::TerminationSignals> endRequests;
    std::unique_ptr<LocalContent> localContent;
    QtMessageHandler previousHandler = nullptr;
};

// The calls of the module have no context argument (nor has Qt's message handler): they reach the
// one session through here.
UiSession &session()
{
    static UiSession s;
    return s;
}

// While the application object is made: Qt ends the process with a fatal message when no display
// plugin can start (a desktop named in DISPLAY that does not answer, say). That becomes one line
// in the program's words and exit code 1 instead of Qt's lines and an abort.
void noDesktopHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        session().previousHandler(type, context, message);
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
    UiSession &s = session();
    if (s.application)
        return;
    // The pages' contents reach assistive technology (a screen reader) as the windows do. The web
    // engine of this Qt leaves them out on Linux unless this is set; set, it builds a page's
    // accessibility tree only while a screen reader listens, so nothing changes for the others.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    s.previousHandler = qInstallMessageHandler(noDesktopHandler);
    s.application = std::make_unique<QApplication>(*s.argc, s.argv);
    qInstallMessageHandler(s.previousHandler);
    // Qt's own texts (file dialogs, context menus, standard buttons) and every calendar in Polish.
    rz::usePolish(*s.application);
    QApplication::setApplicationName(QStringLiteral("rozbudzik"));
    QApplication::setApplicationDisplayName(rz::programCaption());
    QApplication::setApplicationVersion(rz::programVersion());
    // The menu entry's name, so that the desktop matches the windows with the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("rozbudzik"));
    QApplication::setWindowIcon(rz::programIcon());
    s.messages = std::make_unique<rz::QtMessageBoxes>();
    // From here on the program can show something. Asked to end by the system (a logout, Ctrl-C, a
    // closed terminal), it closes whatever box is open, shows no other one and ends the run, so that
    // the exit tasks still run.
    s.endRequests = rz::TerminationSignals::watch();
    if (s.endRequests)
        QObject::connect(s.endRequests.get(), &rz::TerminationSignals::endRequested, s.application.get(),
            [&s] { s.messages->endSession(); });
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
    // The installer asks its question and tells its outcome through the program's boxes.
    const rz::SkinInstallQuestion question = rz::askSkinInstall(file, state);
    if (!question.ask)
        return;
    rz::MessageBoxes &boxes = *session().messages;
    const bool yes = boxes.show(question.text, rz::programCaption(), rz::MessageIcon::Question,
                         rz::MessageButtons::YesNo)
        == rz::MessageAnswer::Yes;
    const rz::SkinInstallResult result = rz::answerSkinInstall(question, yes, state);
    if (!result.readerError.isEmpty())
        boxes.show(result.readerError, rz::programCaption(), rz::MessageIcon::Error);
    if (!result.message.isEmpty())
        boxes.show(result.message, rz::programCaption(),
            result.installed ? rz::MessageIcon::Information : rz::MessageIcon::Warning);
}

// The program serves its pages itself: a content server on a free port of 127.0.0.1 that answers
// only requests for that address, for as long as the windows run. It fills the server places when
// no server is named (takesPlaces), and keeps the help page reachable while named servers fail.
// When it cannot listen, its places stay empty and the page loading reports the failure.
constexpr int LocalContentLaterMs = 2000;

void startLocalContent(rz::AppState &state, bool takesPlaces)
{
    rz::server::ContentServiceOptions options;
    options.userFeeds = state.paths.newsListFile;
    options.defaultFeeds = rz::defaultNewsListPath();
    options.cacheFolder = state.paths.cacheFolder;
    auto local = std::make_unique<LocalContent>(options);
    // The first page is likely the jokes: they are read while the engine starts. Behind named
    // servers the local content serves its help page alone, and reads the jokes when asked.
    if (takesPlaces)
        local->service.prepare();
    QString error;
    if (!local->front.listen({}, &error)) {
        qCWarning(rz::lcContent) << "local content:" << error;
        return;
    }
    if (const QString problem = local->service.sourcesProblem(); !problem.isEmpty())
        qCWarning(rz::lcContent) << "local content:" << problem;
    const QString root = QStringLiteral("127.0.0.1:%1/").arg(local->front.port());
    qCInfo(rz::lcContent) << "serves at" << root;
    if (takesPlaces)
        state.setLocalContentRoot(root);
    else
        state.servers.setLocalContentRoot(root); // the named servers keep their places and their turn
    session().localContent = std::move(local);
}

void runUserInterface(rz::AppState &state, rz::PlatformServices &services)
{
    ensureApplication();
    UiSession &s = session();
    // Asked to end while a box of the start was open: no window is made.
    if (s.endRequests && s.endRequests->requested())
        return;
    // Behind named servers the local content starts once the first page has had its time, so that
    // it adds nothing to the start.
    if (state.servers.usesLocalContent())
        startLocalContent(state, true);
    else
        QTimer::singleShot(
            LocalContentLaterMs, session().application.get(), [&state] { startLocalContent(state, false); });
    addDesktopServices(services);
    rz::runUserInterface(state, services, *s.messages, s.endRequests.get());
}

void finish()
{
    UiSession &s = session();
    s.localContent.reset();
    s.endRequests.reset();
    s.messages.reset();
    s.application.reset();
}

const rz::UiModule calls { &installSkin, &runUserInterface, &finish };

} // namespace

extern "C" Q_DECL_EXPORT const rz::UiModule *rozbudzik_ui_module(int *argc, char **argv)
{
    session().argc = argc;
    session().argv = argv;
    return &calls;
}
