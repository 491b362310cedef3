#pragma once

#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/content/PageLoaderDisplay.h"
#include "core/content/QtOneShotTimer.h"
#include "core/content/WebView.h"
#include "core/platform/MessageBoxes.h"
#include "core/platform/PlatformServices.h"
#include "core/skins/TQXSkin.h"
#include "gui/GraphicButton.h"

#include <QCursor>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QSystemTrayIcon;

namespace rz {

class TCalendar;
class TfrmProblems;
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
};

// The main window: borderless, skinned, created hidden with a grey tray icon while the first page
// loads; it shows the pages in its web view and hides behind the tray icon until asked for.
class TfrmMain final : public QWidget, public PageLoaderDisplay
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

    void setProblemsDialog(TfrmProblems *dialog) { m_problems = dialog; }

    // Shows the window sized and placed afresh, or hides it behind the tray icon.
    void showMainWindow(bool show) override;
    bool windowShown() const { return m_windowShown; }
    // Tray picture and hint; ready on the first day of use also shows the balloon.
    void setTrayReady(bool ready) override;
    void resetPageButtons() override;

    // Handlers of the window's controls.
    void btHumourClick();
    void btInfoClick();
    void btHelpClick();
    void btCloseClick();
    void btConnErrorClick();
    void trayIconClick();

    WebView &webBrowser() const { return *m_webBrowser; }
    PageLoader &pageLoader() const { return *m_loader; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *trayMenu() const { return m_pmTray; }
    TGraphicButton *button(PageButton button) const;
    TGraphicButton *btClose() const { return m_btClose; }
    WindowSkins &skins() const { return *m_skins; }
    QFrame *pnProgress() const { return m_pnProgress; }
    QFrame *pnConnError() const { return m_pnConnError; }
    QLabel *lbProgress() const { return m_lbProgress; }
    QLabel *lbConnError() const { return m_lbConnError; }
    QLabel *lbConnServer() const { return m_lbConnServer; }
    QLabel *lbDate() const { return m_lbDate; }
    // The note store while the window lives; null after close.
    TCalendar *calendar() const { return m_calendar.get(); }
    QProgressBar *pbProgress() const { return m_pbProgress; }
    QStackedWidget *nbMain() const { return m_nbMain; }
    QPushButton *btConnError() const { return m_btConnError; }
    // The background picture the dialogs copy (set by the applied skin).
    QPixmap configBack() const { return m_configBack; }
    // Whether the busy cursor is on (it is set once and restored once, never stacked).
    bool busyCursorOn() const { return m_busyCursor; }

    // The tray pictures: grey and coloured in few colours, then grey and coloured in full colour.
    static QIcon trayPicture(int index);

Q_SIGNALS:
    // The window has closed; the program's event loop ends.
    void closed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // PageLoaderDisplay.
    void setBusy(bool busy) override;
    bool isBusyPanelVisible() const override;
    void showProgressState(ProgressState state) override;
    void setGauge(int position, int maximum) override;
    void setConnErrorVisible(bool visible) override;
    void setConnServerText(const QString &text) override;
    void showPageView() override;
    bool isPageButtonSelected(PageButton button) const override;
    void selectPageButton(PageButton button) override;
    void mergeNotes() override;

    void createControls();
    void createTray();
    void applyWindowFlags(bool shown);
    QSize backgroundSize() const;
    void setBusyCursor(bool on);

    // Steps of the window's creation and close that other parts of the program fill in: the skins,
    // the note store, the notes block of the info page, the skin file association.
    void loadSkins();
    void createNoteStore();
    void freeNoteStore();
    void mergeCalendar();
    void registerFileType();

    AppState &m_state;
    PlatformServices &m_services;
    MessageBoxes &m_messages;
    MainWindowOptions m_options;
    QPointer<TfrmProblems> m_problems;

    QLabel *m_imBack = nullptr;
    QLabel *m_lbDate = nullptr;
    QStackedWidget *m_nbMain = nullptr;
    QWidget *m_pageHtml = nullptr;
    QWidget *m_pageConfig = nullptr;
    std::unique_ptr<WebView> m_webBrowser;
    QFrame *m_pnProgress = nullptr;
    QLabel *m_imConnecting = nullptr;
    QLabel *m_imProgress = nullptr;
    QLabel *m_lbProgress = nullptr;
    QProgressBar *m_pbProgress = nullptr;
    QFrame *m_pnConnError = nullptr;
    QLabel *m_lbConnError = nullptr;
    QLabel *m_lbConnServer = nullptr;
    QPushButton *m_btConnError = nullptr;
    TGraphicButton *m_btHumour = nullptr;
    TGraphicButton *m_btInfo = nullptr;
    TGraphicButton *m_btMail = nullptr;
    TGraphicButton *m_btWeb = nullptr;
    TGraphicButton *m_btConfig = nullptr;
    TGraphicButton *m_btHelp = nullptr;
    TGraphicButton *m_btClose = nullptr;
    QPixmap m_configBack;
    std::unique_ptr<TCalendar> m_calendar;

    // The built-in skin's container, the window as the skin code sees it, and the working skin list.
    TQXSkin m_qxSkinDef;
    std::unique_ptr<WidgetSkinTarget> m_skinTarget;
    std::unique_ptr<WindowSkins> m_skins;

    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_pmTray = nullptr;
    QAction *m_miOpen = nullptr;
    QAction *m_miClose = nullptr;

    QtOneShotTimer m_tmConn;
    QtOneShotTimer m_loadTimer;
    std::unique_ptr<PageLoader> m_loader;

    QCursor m_handCursor;
    bool m_windowShown = false;
    bool m_busyCursor = false;
    bool m_closeCursor = false;
    bool m_closing = false;
    bool m_reportReady = false;
};

} // namespace rz
