#pragma once

#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/content/QtOneShotTimer.h"
#include "core/content/WebView.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/TQXSkin.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QStackedWidget;

namespace rz {

class ConfigurationFlow;
class PageButtons;
class PageView;
class ProgramLinks;
class StartSequence;
class TCalendar;
class TfrmCalendar;
class TfrmNews;
class TfrmProblems;
class TGraphicButton;
class TrayIcon;
class TrayPresenter;
class WidgetSkinTarget;
class WindowSkins;

// What the main window is built with besides the program's state and services.
struct MainWindowOptions
{
    WebViewFactory createView;
    // Whether the desktop shows tray icons; without a tray the window is never out of reach: it keeps
    // a taskbar entry while hidden and shows itself when a page is ready.
    bool trayAvailable = false;
    int loadTimeoutMs = PageLoader::DefaultLoadTimeoutMs;
    // How long after the first page request the window takes its place (behind the tray icon, or
    // minimised to the taskbar) and finishes its creation at the latest: it does so as soon as the
    // view reports the navigation begun, the request's first steps having run on the event loop.
    int firstShowDelayMs = 60;
    // The dialogs, made at their first use with the window as their parent; without a maker the
    // window does without the dialog.
    std::function<TfrmNews *(QWidget &parent)> makeNewsPicker;
    std::function<TfrmCalendar *(QWidget &parent)> makeNoteEditor;
    std::function<TfrmProblems *(QWidget &parent)> makeProblemsDialog;
};

// The main window: borderless, skinned, created hidden with a grey tray icon while the first page
// loads; it hides behind the tray icon until asked for. It is a frame that owns its parts (the page
// loader, the page view, the page buttons, the tray and what it shows, the links that leave the
// program, the drag by the background, the start sequence, the notes merge, the configuration, the
// skins, the note store) and connects them: the parts follow the page loader's signals, the frame
// does what the start sequence, the tray and the configuration ask of the window. The configuration
// page and the dialogs are made when first opened, so that the first page does not wait for them.
class TfrmMain final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmMain)

public:
    // The size of the window without a skin: the default skin's background.
    static constexpr QSize DefaultSize { 512, 460 };
    static QString userAgent() { return QStringLiteral("QX/3.0.2"); }

    // Creates the window and starts the first page request (the window stays hidden).
    TfrmMain(AppState &state, PlatformServices &services, MessageBoxes &messages, MainWindowOptions options);
    ~TfrmMain() override;

    // Shows the window sized and placed afresh, or hides it behind the tray icon.
    void showMainWindow(bool show);

    // Handlers of the window's controls.
    void btHumourClick();
    void btInfoClick();
    void btHelpClick();
    void btCloseClick();
    void btConnErrorClick();
    void trayIconClick();
    // The configuration's handlers (ConfigurationFlow): entering it, confirming, cancelling,
    // choosing the news source.
    void btConfigClick();
    void btCfgOKClick();
    void btCfgCancelClick();
    void btNewsEditClick();

Q_SIGNALS:
    // The window has closed; the program's event loop ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Tab and Shift+Tab in reading order: the two page buttons at the top, the content area (the
    // page or the configuration), the buttons at the bottom.
    bool focusNextPrevChild(bool next) override;

private:
    // Switches the content area to the page view (away from the configuration).
    void showPageView();
    void createButtons();
    // The configuration, wired to the window's links, its creation and content area.
    void createConfiguration();
    TfrmProblems *problemsDialog();
    // The part of the creation that waits until the first page request is out; runs once. The
    // problems the creation met are shown afterwards, from the event loop (showCreationProblems).
    void finishCreation();
    // The boxes of the problems the creation met, in the order they were met; none once the window
    // has closed.
    void showCreationProblems();
    // The window's first place (shown minimised, or behind the tray icon), with its creation finished.
    void takeFirstPlace();
    void applyWindowFlags();
    QSize backgroundSize() const;
    void setBusyCursor(bool on);

    // Steps of the window's creation: the skins, the note store. The steps show nothing: what
    // they meet waits in m_creationProblems.
    void loadSkins();
    void createNoteStore();

    AppState &m_state;
    PlatformServices &m_services;
    MessageBoxes &m_messages;
    MainWindowOptions m_options;
    QPointer<TfrmProblems> m_problems;

    QLabel *m_background = nullptr;
    QLabel *m_dateLabel = nullptr;
    // The dialogs' background, kept hidden: the dialogs copy it each time they open.
    QLabel *m_dialogBackground = nullptr;
    QStackedWidget *m_pages = nullptr;
    PageView *m_pageView = nullptr;
    PageButtons *m_pageButtons = nullptr;
    TGraphicButton *m_mailButton = nullptr;
    TGraphicButton *m_webButton = nullptr;
    TGraphicButton *m_configButton = nullptr;
    TGraphicButton *m_closeButton = nullptr;
    TrayIcon *m_tray = nullptr;
    ProgramLinks *m_links = nullptr;
    TrayPresenter *m_trayPresenter = nullptr;
    ConfigurationFlow *m_configuration = nullptr;
    StartSequence *m_start = nullptr;

    // The built-in skin's container, the window as the skin code sees it, and the working skin list.
    TQXSkin m_builtInSkin;
    std::unique_ptr<WidgetSkinTarget> m_skinTarget;
    std::unique_ptr<WindowSkins> m_skins;
    // The note store while the window lives.
    std::unique_ptr<TCalendar> m_calendar;

    QtOneShotTimer m_retryTimer;
    QtOneShotTimer m_loadTimer;
    std::unique_ptr<PageLoader> m_loader;

    bool m_creationFinished = false;
    // What the creation met (a damaged skin file, a refused skin, a damaged notes file): the text
    // and caption of its box.
    struct CreationProblem
    {
        QString text;
        QString caption;
    };
    std::vector<CreationProblem> m_creationProblems;
    bool m_windowShown = false;
    bool m_busyCursor = false;
    bool m_closeCursor = false;
    bool m_closing = false;
};

} // namespace rz
