#pragma once

#include "core/content/PageButton.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QWidget;

namespace rz {

struct AppState;
class ConfigPage;
class MessageBoxes;
class NotesPage;
class PageLoader;
struct PlatformServices;
class TCalendar;
class TfrmCalendar;
class TfrmNews;
class TGraphicButton;
class WidgetSkinTarget;
class WindowSkins;

// What the configuration works with besides the program's state, services and boxes: the window's
// widgets it shows itself in, the page loader whose selected page it puts aside while open, the
// window's skins and note store, and the makers of its dialogs.
struct ConfigurationParts
{
    // The dialogs' parent.
    QWidget &window;
    // The content area: the page view first, the configuration page added at its first opening.
    QStackedWidget &pages;
    TGraphicButton &configButton;
    // The dialogs' background, copied each time a dialog opens.
    const QLabel &dialogBackground;
    PageLoader &loader;
    WindowSkins &skins;
    WidgetSkinTarget &skinTarget;
    // The note store there is at the time (none before the window's creation is finished or once
    // it has closed).
    std::function<TCalendar *()> calendar;
    // Made at their first use with the window as their parent; without a maker the configuration
    // does without the dialog.
    std::function<TfrmNews *(QWidget &parent)> makeNewsPicker;
    std::function<TfrmCalendar *(QWidget &parent)> makeNoteEditor;
};

// The configuration in the window's content area: opening it (the page and its notes page made and
// wired at the first opening, filled from the settings on entry from the page view), confirming it
// (the settings checked and taken over, the notes and the servers saved, the record stored) or
// cancelling it, and the news source's picker. While it is open the page buttons show no page; the
// page selected before is selected again when it closes. A box tells what stops a confirmation.
// What the window must do it asks by signals.
class ConfigurationFlow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationFlow)

public:
    // Shown when OK cannot save the notes: the notes file's path and why.
    static const QString NotesNotSavedText;
    // Shown when OK cannot save the servers: the servers file's path and why.
    static const QString ServersNotSavedText;

    ConfigurationFlow(AppState &state, PlatformServices &services, MessageBoxes &messages,
        ConfigurationParts parts, QObject *parent = nullptr);

    // Entering it, confirming, cancelling, choosing the news source.
    void btConfigClick();
    void btCfgOKClick();
    void btCfgCancelClick();
    void btNewsEditClick();

    // The configuration page while it is shown in the content area, else null.
    ConfigPage *shownPage() const;
    // The window closes: the notes page lets go of the note store.
    void forgetCalendar();

Q_SIGNALS:
    // The configuration page shows the skin list and the note store: the window's creation must be
    // finished before it is made.
    void creationNeeded();
    // The configuration page has been made and wired; its links that leave the program are the
    // window's to connect.
    void pageCreated(ConfigPage &page);
    // The content area should show the page view again.
    void pageViewWanted();
    // The configuration was confirmed and has closed: the settings, the notes and the servers are
    // taken over.
    void confirmed();

private:
    // The configuration page with its notes page, made and wired at the first call.
    ConfigPage &configPage();
    // Writes the servers the configuration names when they changed, and uses them from now on;
    // false (its box shown) when the file cannot be written.
    bool saveServers(const QStringList &named);
    void leaveConfiguration();
    TfrmNews *newsPicker();

    AppState &m_state;
    PlatformServices &m_services;
    MessageBoxes &m_messages;
    ConfigurationParts m_parts;
    ConfigPage *m_configPage = nullptr;
    NotesPage *m_notesPage = nullptr;
    QPointer<TfrmNews> m_newsPicker;
    // The page selected when the configuration opened, selected again when it closes.
    std::optional<PageButton> m_savedPage;
};

} // namespace rz
