// The user interface module: what a start that shows a window or a message box needs (the
// application object, the windows, the web engine, the message boxes), loaded by the program only
// then.
#include "core/app/UiModule.h"

#include "core/app/ProgramOptions.h"
#include "core/skins/SkinInstaller.h"
#include "gui/ProgramFont.h"
#include "gui/QtMessageBoxes.h"
#include "gui/UserInterface.h"

#include <QApplication>
#include <QImageReader>
#include <future>
#include <memory>

namespace {

int *g_argc = nullptr;
char **g_argv = nullptr;
std::unique_ptr<QApplication> g_application;
std::unique_ptr<rz::QtMessageBoxes> g_messages;
std::future<void> g_imageReaders;

// The application object, created at the first need and kept until finish().
void ensureApplication()
{
    if (g_application)
        return;
    g_application = std::make_unique<QApplication>(*g_argc, g_argv);
    QApplication::setApplicationName(QStringLiteral("rozbudzik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Rozbudzik!"));
    QApplication::setApplicationVersion(rz::programVersion());
    // The menu entry's name, so that the desktop matches the windows with the entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("rozbudzik"));
    QApplication::setWindowIcon(rz::programIcon());
    g_messages = std::make_unique<rz::QtMessageBoxes>();
    // The first picture read of a run looks up Qt's image format plugins, a few milliseconds. The
    // window reads its skins on this thread once the web engine has started, which takes far
    // longer: another thread does the look-up meanwhile.
    g_imageReaders = std::async(std::launch::async, [] { QImageReader::supportedImageFormats(); });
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

void runUserInterface(rz::AppState &state, rz::PlatformServices &services)
{
    ensureApplication();
    addDesktopServices(services);
    rz::runUserInterface(state, services, *g_messages);
}

void finish()
{
    if (g_imageReaders.valid())
        g_imageReaders.wait();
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
