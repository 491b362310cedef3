#include "gui/window/ConfigurationFlow.h"

#include "base/NativePath.h"
#include "base/ProgramCaption.h"
#include "core/app/AppState.h"
#include "core/app/ServerChoice.h"
#include "core/app/Settings.h"
#include "core/content/PageLoader.h"
#include "core/notes/Calendar.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/WindowSkins.h"
#include "gui/config/ConfigPage.h"
#include "gui/config/ContentPage.h"
#include "gui/config/NotesPage.h"
#include "gui/config/ServersPage.h"
#include "gui/dialogs/News.h"
#include "gui/widgets/FocusOrder.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/SkinWidgets.h"
#include "gui/window/WidgetSkinTarget.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <utility>

namespace rz {

namespace {

const QString WrongInputText
    = QStringLiteral("Błąd konfiguracji - upewnij się, czy wprowadziłeś poprawne dane.");

} // namespace

const QString ConfigurationFlow::NotesNotSavedText
    = QStringLiteral("Nie można zapisać notatek w pliku\n%1\n(%2).\n\nZmiany pozostały w programie; "
                     "usuń przyczynę i naciśnij OK jeszcze raz.");

const QString ConfigurationFlow::ServersNotSavedText
    = QStringLiteral("Nie można zapisać adresów serwerów w pliku\n%1\n(%2).\n\nUsuń przyczynę i naciśnij "
                     "OK jeszcze raz.");

ConfigurationFlow::ConfigurationFlow(AppState &state, PlatformServices &services, MessageBoxes &messages,
    ConfigurationParts parts, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_services(services)
    , m_messages(messages)
    , m_parts(std::move(parts))
{
    connect(&m_parts.loader, &PageLoader::selectedPageChanged, this, [this](std::optional<PageButton> page) {
        // A page asked for while the configuration is open shows in the content area instead.
        if (!page || !shownPage())
            return;
        Q_EMIT pageViewWanted();
        m_parts.configButton.setState(TGraphicButton::gbNormal);
    });
}

ConfigPage &ConfigurationFlow::configPage()
{
    if (m_configPage)
        return *m_configPage;
    // It shows the skin list and the note store, so the rest of the creation comes first.
    Q_EMIT creationNeeded();
    m_configPage = new ConfigPage;
    m_notesPage = new NotesPage(*m_services.clock);
    m_parts.pages.addWidget(m_configPage);
    m_configPage->setNotesPage(m_notesPage);
    m_notesPage->setConfigBack([this] { return m_parts.dialogBackground.pixmap(); });
    m_notesPage->setMessageBoxes(&m_messages);
    if (m_parts.makeNoteEditor)
        m_notesPage->setEditor(m_parts.makeNoteEditor(m_parts.window));
    connect(m_configPage, &ConfigPage::okClicked, this, &ConfigurationFlow::btCfgOKClick);
    connect(m_configPage, &ConfigPage::cancelClicked, this, &ConfigurationFlow::btCfgCancelClick);
    connect(m_configPage, &ConfigPage::filled, m_notesPage, &NotesPage::lbEventsClick);
    connect(&m_configPage->contentPage(), &ContentPage::newsEditClicked, this,
        &ConfigurationFlow::btNewsEditClick);

    SkinWidgets parts;
    m_configPage->addSkinParts(parts);
    m_parts.skinTarget.addParts(parts);
    m_configPage->setSkins(m_parts.skins);
    connect(m_configPage, &ConfigPage::skinProblem, this,
        [this](const QString &message) { m_messages.show(message, programCaption(), MessageIcon::Error); });
    m_notesPage->setSelectionColor([this] { return m_parts.skins.selectionColor(); });
    // Once the window has closed, the store is gone.
    if (TCalendar *calendar = m_parts.calendar()) {
        calendar->setList(m_notesPage);
        m_notesPage->setCalendar(calendar);
    }
    Q_EMIT pageCreated(*m_configPage);
    return *m_configPage;
}

ConfigPage *ConfigurationFlow::shownPage() const
{
    return m_configPage && m_parts.pages.currentWidget() == m_configPage ? m_configPage : nullptr;
}

void ConfigurationFlow::forgetCalendar()
{
    if (m_notesPage)
        m_notesPage->setCalendar(nullptr);
}

TfrmNews *ConfigurationFlow::newsPicker()
{
    if (!m_newsPicker && m_parts.makeNewsPicker)
        m_newsPicker = m_parts.makeNewsPicker(m_parts.window);
    return m_newsPicker;
}

void ConfigurationFlow::btConfigClick()
{
    ConfigPage &config = configPage();
    // Controls are filled only on entry from the page view: a second press keeps what is being edited.
    if (m_parts.pages.currentWidget() != &config) {
        config.fill(m_state.settings, m_state.skinIndex);
        config.serversPage().fill(m_state.servers.namedServers(), m_state.servers.environmentOverrides());
        m_parts.pages.setCurrentWidget(&config);
        // Opened from the keyboard: the keys go on in the configuration.
        if (m_parts.configButton.showsFocusFrame())
            focusNextStop(config.focusStops(), true);
    }
    // The page buttons show no page while the configuration is open.
    m_savedPage = m_parts.loader.selectedPage();
    m_parts.loader.setSelectedPage(std::nullopt);
    m_parts.configButton.setState(TGraphicButton::gbSelected);
}

void ConfigurationFlow::btCfgOKClick()
{
    // A server address that is none stops the confirmation before anything is taken over.
    ServersPage &servers = configPage().serversPage();
    if (const int wrong = servers.firstInvalid(); wrong >= 0) {
        configPage().showPage(ConfigPage::Servers);
        servers.focusField(wrong);
        m_messages.show(WrongInputText, programCaption(), MessageIcon::Error);
        return;
    }
    configPage().copyTo(m_state.settings);
    TCalendar *calendar = m_parts.calendar();
    if (!calendar) {
        m_messages.show(WrongInputText, programCaption(), MessageIcon::Error);
        return;
    }
    QString why;
    if (!calendar->save(&why)) {
        // The user's input is fine: the file is not. The configuration stays open with every change,
        // so that OK can be pressed again once the cause is gone.
        m_messages.show(
            NotesNotSavedText.arg(displayPath(calendar->path()), why), programCaption(), MessageIcon::Error);
        return;
    }
    if (!saveServers(servers.servers()))
        return;
    // Stored now as well as at the program's end, so that a crash or a power cut later in the day
    // does not lose the choices; a store that refuses is tried again at the end.
    storeSettings(m_state, *m_services.settingsStore);
    leaveConfiguration();
    Q_EMIT confirmed();
}

bool ConfigurationFlow::saveServers(const QStringList &named)
{
    if (named == m_state.servers.namedServers())
        return true;
    QString why;
    if (!writeServersFile(m_state.paths.serversFile, named, &why)) {
        m_messages.show(ServersNotSavedText.arg(QDir::toNativeSeparators(m_state.paths.serversFile), why),
            programCaption(), MessageIcon::Error);
        return false;
    }
    // The next request goes to the first of the servers now chosen.
    m_state.servers.setNamedServers(named);
    m_state.useServers();
    return true;
}

void ConfigurationFlow::btCfgCancelClick()
{
    leaveConfiguration();
}

void ConfigurationFlow::leaveConfiguration()
{
    // The focus goes back to the button that opened the configuration before its page hides; it
    // shows there when the keyboard closed it.
    QWidget *focus = QApplication::focusWidget();
    if (focus && m_configPage && m_configPage->isAncestorOf(focus)) {
        const auto *button = qobject_cast<TGraphicButton *>(focus);
        m_parts.configButton.setFocus(
            button && button->showsFocusFrame() ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
    Q_EMIT pageViewWanted();
    m_parts.configButton.setState(TGraphicButton::gbNormal);
    m_parts.loader.setSelectedPage(std::exchange(m_savedPage, std::nullopt));
}

void ConfigurationFlow::btNewsEditClick()
{
    ContentPage &content = configPage().contentPage();
    TfrmNews *picker = newsPicker();
    if (!picker) {
        // Without the picker the field falls back to no name and source 1, as after a failed choice.
        content.setNewsSource(QString(), 1);
        return;
    }
    TNewsInfo chosen;
    if (picker->choose(m_parts.window, m_parts.dialogBackground.pixmap(), chosen))
        content.setNewsSource(chosen.name, chosen.index);
}

} // namespace rz
