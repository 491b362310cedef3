#pragma once

#include "ScriptedWebView.h"
#include "base/DateValue.h"
#include "core/app/AppState.h"
#include "gui/window/Main.h"

#include <QWidget>
#include <memory>

namespace rz::test {

// The program's state on a usual start in the home the environment names: not the first day of
// use, on three servers that do not exist.
inline void setUsualStart(AppState &state)
{
    state.paths = ProgramPaths::fromEnvironment();
    state.serverList
        = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/"), QStringLiteral("c.test/") };
    state.newDay = 1;
    state.settings.setFirstRunDate(toDateValue(QDate(2020, 1, 1)));
}

// The main window's options with a scripted view instead of the engine, which view points to once
// the window has made it. The scripted view takes no time over a request: the window takes its
// place at once.
inline MainWindowOptions scriptedViewOptions(ScriptedWebView *&view, bool trayAvailable)
{
    MainWindowOptions options;
    options.trayAvailable = trayAvailable;
    options.firstShowDelayMs = 0;
    options.createView = [&view](QWidget *parent) {
        auto scripted = std::make_unique<ScriptedWebView>();
        scripted->control = new QWidget(parent);
        view = scripted.get();
        return scripted;
    };
    return options;
}

} // namespace rz::test
