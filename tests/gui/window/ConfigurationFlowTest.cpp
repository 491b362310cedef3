// The configuration's flow on its own, in a plain window with a scripted view behind the loader:
// what it asks of the window by its signals (the creation finished before the page is made, the
// page view again, the info page reloaded) and when, and the page selected before it opened.
#include "gui/window/ConfigurationFlow.h"

#include "FakeOneShotTimer.h"
#include "FakeServices.h"
#include "Printers.h"
#include "ScriptedWebView.h"
#include "TestEnvironment.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/notes/Calendar.h"
#include "core/notes/NotesFile.h"
#include "core/skins/WindowSkins.h"
#include "gui/config/ConfigPage.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/SkinWidgets.h"
#include "gui/window/WidgetSkinTarget.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace rz {
namespace {

// The flow in a plain window, its signals logged by name.
struct FlowInAWindow
{
    // With storeAtCreation false the creation is still asked for and logged, but calendar stays
    // null, which is how a test gets a configuration without a note store.
    explicit FlowInAWindow(bool storeAtCreation = true)
    {
        state.paths = ProgramPaths::fromEnvironment();
        state.serverList = QStringList { QStringLiteral("a.test/"), QStringLiteral("b.test/") };
        // The page view has to be in the stack before the flow adds its page: index 0 is what
        // pageViewWanted returns to, and the configuration page is expected at 1.
        pages->addWidget(new QWidget); // the page view
        notesFile = notesFilePath(state.paths.ensureProgramFolder());
        // The window's creation makes the note store.
        QObject::connect(&flow, &ConfigurationFlow::creationNeeded, [this, storeAtCreation] {
            emitted << QStringLiteral("creationNeeded");
            if (storeAtCreation)
                calendar = std::make_unique<TCalendar>(nullptr, notesFile, *platform.clock);
        });
        // The page must already be in the stack when the signal comes, as the check runs inside
        // the handler.
        QObject::connect(&flow, &ConfigurationFlow::pageCreated, [this](ConfigPage &page) {
            emitted << QStringLiteral("pageCreated");
            EXPECT_EQ(pages->indexOf(&page), 1) << "in the content area, after the page view";
        });
        // The window shows the page view when asked.
        QObject::connect(&flow, &ConfigurationFlow::pageViewWanted, [this] {
            emitted << QStringLiteral("pageViewWanted");
            pages->setCurrentIndex(0);
        });
        QObject::connect(
            &flow, &ConfigurationFlow::confirmed, [this] { emitted << QStringLiteral("confirmed"); });
    }

    // The order of the members matters: they are built from top to bottom, and the loader, the
    // skins and the flow hold on to things declared above them. The home comes first so that it is
    // in place before the constructor reads the program's paths from the environment.
    test::ScopedHome home;
    AppState state;
    test::FakePlatform platform;
    test::FakeMessageBoxes messages;
    test::ScriptedWebView view;
    test::FakeOneShotTimer retry;
    test::FakeOneShotTimer loadTimer;
    PageLoader loader { state, *platform.facts, view, retry, loadTimer };
    QWidget window;
    QStackedWidget *pages = new QStackedWidget(&window);
    TGraphicButton *configButton = new TGraphicButton(&window);
    QLabel *dialogBackground = new QLabel(&window);
    WidgetSkinTarget skinTarget { window, SkinWidgets {} };
    WindowSkins skins { state, skinTarget };
    QString notesFile;
    std::unique_ptr<TCalendar> calendar;
    // The flow gets a function for the calendar and not a pointer, because the calendar is made
    // only when creationNeeded is handled, long after the flow itself is built.
    ConfigurationFlow flow { state, platform.services, messages,
        { window, *pages, *configButton, *dialogBackground, loader, skins, skinTarget,
            [this] { return calendar.get(); }, {}, {} } };
    QStringList emitted;
};

TEST(ConfigurationFlowTest, TheFirstOpeningFinishesTheWindowsCreationBeforeItMakesThePage)
{
    FlowInAWindow w;
    w.flow.btConfigClick();
    // The whole list is compared, so the order counts too: the creation has to be finished before
    // the page exists.
    EXPECT_EQ(w.emitted, QStringList({ "creationNeeded", "pageCreated" }));
    EXPECT_NE(w.flow.shownPage(), nullptr);
    EXPECT_EQ(w.configButton->state(), TGraphicButton::gbSelected);
    // The store the creation made is the one OK saves.
    w.flow.btCfgOKClick();
    EXPECT_TRUE(QFile::exists(w.notesFile));

    // The confirmation has closed the page, so the first click opens it again and the second comes
    // while it is open. Neither may ask for the creation or make another page.
    w.emitted.clear();
    w.flow.btConfigClick();
    w.flow.btConfigClick();
    EXPECT_EQ(w.emitted, QStringList {}) << "made once";
}

TEST(ConfigurationFlowTest, OnlyAConfirmationThatSavedEverythingClosesItAsConfirmed)
{
    struct Case
    {
        const char *name;
        bool storeAtCreation;
        // Runs before the configuration is opened and may be empty. An ASSERT inside it ends only
        // the function and not the test.
        std::function<void(FlowInAWindow &)> spoil;
        // Runs once the configuration is open and is what should close it, or fail to.
        std::function<void(FlowInAWindow &)> leave;
        // What the flow asks of the window once open; empty where it stays open.
        QStringList emitted;
        // The page the page buttons show afterwards.
        std::optional<PageButton> selected;
        // The first line of the box shown, or none.
        QString box;
    };
    const auto ok = [](FlowInAWindow &w) { w.flow.btCfgOKClick(); };
    const QString wrongInput
        = QStringLiteral("Błąd konfiguracji - upewnij się, czy wprowadziłeś poprawne dane.");
    // A folder is made under the very name a file should get, so writing that file fails and the
    // configuration must stay open with a message. Cancelling gives the page view back without
    // "confirmed". Asking for another page closes the configuration too, and the page asked for
    // stays selected instead of the one from before.
    const Case cases[] = {
        { "OK", true, {}, ok, { "pageViewWanted", "confirmed" }, PageButton::Info, QString() },
        { "cancel", true, {}, [](FlowInAWindow &w) { w.flow.btCfgCancelClick(); }, { "pageViewWanted" },
            PageButton::Info, QString() },
        { "a page asked for meanwhile", true, {},
            [](FlowInAWindow &w) { w.loader.pressPageButton(PageButton::Humour); }, { "pageViewWanted" },
            PageButton::Humour, QString() },
        { "OK with a folder where the notes file goes", true,
            [](FlowInAWindow &w) { ASSERT_TRUE(QDir().mkpath(w.notesFile)); }, ok, {}, std::nullopt,
            ConfigurationFlow::NotesNotSavedText.section(u'\n', 0, 0) },
        { "OK without a note store", false, {}, ok, {}, std::nullopt, wrongInput },
        { "OK with a folder where the servers file goes", true,
            [](FlowInAWindow &w) { ASSERT_TRUE(QDir().mkpath(w.state.paths.serversFile)); },
            [](FlowInAWindow &w) {
                // The field exists only once the page has been made, so it is filled in here and
                // not in spoil. Its text differs from the "a.test/" in the state, so OK has a
                // changed server to save.
                w.window.findChild<QLineEdit *>(QStringLiteral("edServer1"))
                    ->setText(QStringLiteral("x.example"));
                w.flow.btCfgOKClick();
            },
            {}, std::nullopt, ConfigurationFlow::ServersNotSavedText.section(u'\n', 0, 0) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FlowInAWindow w(c.storeAtCreation);
        // Selected before opening, cleared while the configuration is open, and expected back
        // after OK and cancel.
        w.loader.setSelectedPage(PageButton::Info);
        if (c.spoil)
            c.spoil(w);
        w.flow.btConfigClick();
        EXPECT_EQ(w.loader.selectedPage(), std::nullopt) << "no page while the configuration is open";
        // Opening has logged creationNeeded and pageCreated; dropping them leaves only what the
        // way out causes.
        w.emitted.clear();
        c.leave(w);

        EXPECT_EQ(w.emitted, c.emitted);
        EXPECT_EQ(w.loader.selectedPage(), c.selected);
        // An empty list of signals stands for a configuration that stayed open, and the page and
        // the button's state are both judged by it.
        const bool open = c.emitted.isEmpty();
        EXPECT_EQ(w.flow.shownPage() != nullptr, open);
        EXPECT_EQ(w.configButton->state(), open ? TGraphicButton::gbSelected : TGraphicButton::gbNormal);
        // The record may be written once, and only on a confirmed close: a failed OK must leave
        // the store untouched.
        EXPECT_EQ(w.platform.store->writes, c.emitted.contains("confirmed") ? 1 : 0) << "the record stored";
        QStringList boxes;
        // Only the first line of a message is compared, so the expected texts are cut at the first
        // line break in the same way.
        for (const test::FakeMessageBoxes::Shown &box : std::as_const(w.messages.shown))
            boxes << box.text.section(u'\n', 0, 0);
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList {} : QStringList { c.box });
    }
}

} // namespace
} // namespace rz
