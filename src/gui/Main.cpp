/*
 * Implements the borderless main window, its tray icon and the display side of page loading. A
 * page button hands its request to the PageLoader, which works on the web view and drives this
 * window through the PageLoaderDisplay overrides: busy panel, gauge, error strip and button
 * states. Skins reach the controls through a WidgetSkinTarget filled in loadSkins(). The
 * constructor builds controls and tray before the loader and the skins, because both call back
 * into them, and requests the first page last. Closing hides the window at once, releases the
 * notes, cleans the view's history and then emits closed().
 */
#include "gui/Main.h"

#include "core/app/WindowRules.h"
#include "core/content/ServerHistory.h"
#include "core/content/Tools.h"
#include "core/notes/Calendar.h"
#include "core/notes/MergeCalendar.h"
#include "core/notes/PolishDate.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinInstaller.h"
#include "core/skins/WindowSkins.h"
#include "gui/Problems.h"
#include "gui/ProgramFont.h"
#include "gui/WidgetSkinTarget.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QWindow>
#include <cstdio>

namespace rz {

namespace {

// Places of the controls with the built-in default skin; an applied skin moves them.
constexpr QPoint DatePos { 10, 102 };
// Covers y 130 to 430, which leaves it just above the row of small buttons at y 438.
constexpr QRect ContentArea { 11, 130, 490, 301 };
// Relative to the busy panel, not the window. The text and the bar are placed from its corner: the
// text starts at 129 + 8 = 137, 137 + 12 = 149 and is 232 - 16 = 216 wide.
constexpr QRect ProgressPicture { 129, 137, 232, 61 };

// The parent owns the returned label, as Qt does for any child widget.
QLabel *label(QWidget *parent, const QString &text, QRect geometry, bool bold)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

void setBackground(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    // Without auto fill a child widget does not paint its Window colour, and whatever lies behind
    // it would show through.
    widget->setAutoFillBackground(true);
}

TGraphicButton *pictureButton(QWidget *parent, QRect geometry, int tag, const QString &hint)
{
    auto *button = new TGraphicButton(parent);
    button->setGeometry(geometry);
    button->setProperty("tag", tag);
    button->setToolTip(hint);
    return button;
}

} // namespace

// The order matters. The loader takes a reference to the view made by createControls(), and
// showMainWindow() and setTrayReady() need the tray icon. The skins come after the first
// showMainWindow(false), since applying a background calls it again with the current state.
TfrmMain::TfrmMain(
    AppState &state, PlatformServices &services, MessageBoxes &messages, MainWindowOptions options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_state(state)
    , m_services(services)
    , m_messages(messages)
    , m_options(std::move(options))
    , m_reportReady(qEnvironmentVariableIsSet("ROZBUDZIK_REPORT_READY"))
{
    setWindowTitle(QStringLiteral("Rozbudzik!"));
    setFont(programFont());
    setBackground(this, Qt::white);
    resize(DefaultSize);
    createControls();
    createTray();
    m_loader = std::make_unique<PageLoader>(
        m_state, *m_services.machineFacts, *m_webBrowser, *this, m_tmConn, m_loadTimer, this);
    m_loader->setLoadTimeout(m_options.loadTimeoutMs);

    m_lbDate->setText(PolishLongDate(m_services.clock->now().date()));
    m_handCursor = QCursor(Qt::PointingHandCursor);
    showProgressState(ProgressState::Searching);
    m_webBrowser->setUserAgent(userAgent());
    showMainWindow(false);
    setTrayReady(false);
    m_pnProgress->hide();
    m_nbMain->setCurrentIndex(0);
    m_loader->reset();
    loadSkins();
    createNoteStore();
    // The first request comes last because the loader answers through this window, and by now the
    // controls, skins and notes it may touch exist.
    if (m_state.settings.firstGoInfo())
        btInfoClick();
    else
        btHumourClick();
}

TfrmMain::~TfrmMain()
{
    m_loader->stopRetry();
    setBusyCursor(false);
    // The wait cursor from btCloseClick() is a separate entry on Qt's cursor stack, so it needs
    // its own restore beside the busy one.
    if (m_closeCursor)
        QApplication::restoreOverrideCursor();
    // The view goes before the controls it lives in.
    m_loader.reset();
    // The loader was built with a reference to this view and is therefore released before it.
    m_webBrowser.reset();
}

void TfrmMain::createControls()
{
    m_imBack = new QLabel(this);
    m_imBack->move(0, 0);
    m_lbDate = label(this, QString(), QRect(DatePos, QSize(280, 14)), true);
    setTextColor(m_lbDate, Qt::white);

    m_nbMain = new QStackedWidget(this);
    m_nbMain->setGeometry(ContentArea);
    // Both pages are created without a parent; addWidget() makes the stack their owner.
    m_pageHtml = new QWidget;
    m_pageConfig = new QWidget;
    m_nbMain->addWidget(m_pageHtml);
    m_nbMain->addWidget(m_pageConfig);

    auto *layout = new QGridLayout(m_pageHtml);
    layout->setContentsMargins(0, 0, 0, 0);
    // The factory from the options decides which view is used. A view may have no widget of its
    // own, and then nothing is added to the layout.
    m_webBrowser = m_options.createView(m_pageHtml);
    if (QWidget *control = m_webBrowser->widget())
        layout->addWidget(control, 0, 0);

    // The busy panel covers the view while a page loads.
    m_pnProgress = new QFrame(m_pageHtml);
    setBackground(m_pnProgress, Qt::white);
    // The panel shares grid cell 0, 0 with the view, so both always have the same size and the
    // stacking order decides which one is seen.
    layout->addWidget(m_pnProgress, 0, 0);
    m_imConnecting = new QLabel(m_pnProgress);
    m_imConnecting->move(0, 0);
    m_imProgress = new QLabel(m_pnProgress);
    m_imProgress->setGeometry(ProgressPicture);
    m_lbProgress = label(m_pnProgress, QString(),
        QRect(ProgressPicture.left() + 8, ProgressPicture.top() + 12, ProgressPicture.width() - 16, 14),
        false);
    m_lbProgress->setAlignment(Qt::AlignCenter);
    setTextColor(m_lbProgress, QColor(0x6B, 0x6B, 0x6B));
    m_pbProgress = new QProgressBar(m_pnProgress);
    m_pbProgress->setGeometry(
        ProgressPicture.left() + 16, ProgressPicture.top() + 34, ProgressPicture.width() - 32, 12);
    m_pbProgress->setTextVisible(false);
    m_pbProgress->setRange(0, 100);

    m_pnConnError = new QFrame(m_pnProgress);
    // 250 + 51 = 301, the height of the content area, so the strip sits on the panel's bottom
    // edge.
    m_pnConnError->setGeometry(0, 250, 436, 51);
    m_lbConnError = label(m_pnConnError,
        QStringLiteral("Program nie może połączyć się z głownym serwerem. Sprawdź, czy komputer jest "
                       "podłączony do Internetu."),
        QRect(31, 10, 270, 26), true);
    m_lbConnError->setWordWrap(true);
    m_lbConnError->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_lbConnError, Qt::gray);
    m_lbConnServer = label(m_pnConnError, QStringLiteral("Connecting..."), QRect(31, 35, 270, 11), true);
    m_btConnError = new QPushButton(QStringLiteral("Więcej informacji"), m_pnConnError);
    m_btConnError->setGeometry(320, 12, 86, 20);
    connect(m_btConnError, &QPushButton::clicked, this, &TfrmMain::btConnErrorClick);
    m_pnConnError->hide();

    m_btHumour = pictureButton(this, QRect(303, 101, 98, 25), 1, QString());
    m_btInfo = pictureButton(this, QRect(406, 101, 98, 25), 2, QString());
    m_btMail = pictureButton(this, QRect(5, 438, 24, 21), 3, QStringLiteral("Wyślij do znajomego!"));
    m_btWeb
        = pictureButton(this, QRect(32, 438, 24, 21), 4, QStringLiteral("Odwiedź stronę domową programu"));
    m_btConfig = pictureButton(this, QRect(59, 438, 24, 21), 5, QStringLiteral("Konfiguracja programu"));
    m_btHelp = pictureButton(this, QRect(86, 438, 24, 21), 6, QStringLiteral("Pomoc programu"));
    m_btClose = pictureButton(this, QRect(483, 438, 24, 21), 8, QString());
    connect(m_btHumour, &TGraphicButton::clicked, this, &TfrmMain::btHumourClick);
    connect(m_btInfo, &TGraphicButton::clicked, this, &TfrmMain::btInfoClick);
    connect(m_btHelp, &TGraphicButton::clicked, this, &TfrmMain::btHelpClick);
    connect(m_btClose, &TGraphicButton::clicked, this, &TfrmMain::btCloseClick);
}

void TfrmMain::createTray()
{
    m_pmTray = new QMenu(this);
    m_miOpen = m_pmTray->addAction(QStringLiteral("&Open"));
    m_pmTray->addSeparator();
    m_miClose = m_pmTray->addAction(QStringLiteral("&Exit"));
    // The default item, drawn bold.
    m_pmTray->setDefaultAction(m_miOpen);
    QFont bold = m_miOpen->font();
    bold.setBold(true);
    m_miOpen->setFont(bold);
    connect(m_miOpen, &QAction::triggered, this, &TfrmMain::trayIconClick);
    // The menu's exit goes straight to close() and so to closeEvent(), without the wait cursor
    // that btCloseClick() sets.
    connect(m_miClose, &QAction::triggered, this, &QWidget::close);

    m_trayIcon = new QSystemTrayIcon(trayPicture(0), this);
    m_trayIcon->setContextMenu(m_pmTray);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger is a plain click on the icon. The context menu is opened by Qt itself, and other
        // reasons, such as a double click, are ignored here.
        if (reason == QSystemTrayIcon::Trigger)
            trayIconClick();
    });
}

// An index out of range is clamped instead of reading past the table: -1 gives the first name and
// 7 the last. Each icon holds two sizes, so the desktop can pick the closer one.
QIcon TfrmMain::trayPicture(int index)
{
    static const char *const names[] = { "downloading-lowcolour", "ready-lowcolour", "downloading", "ready" };
    const QString name = QString::fromLatin1(names[qBound(0, index, 3)]);
    QIcon icon;
    icon.addFile(QStringLiteral(":/tray/%1-16.png").arg(name), QSize(16, 16));
    icon.addFile(QStringLiteral(":/tray/%1-32.png").arg(name), QSize(32, 32));
    return icon;
}

TGraphicButton *TfrmMain::button(PageButton which) const
{
    switch (which) {
    case PageButton::Humour:
        return m_btHumour;
    case PageButton::Info:
        return m_btInfo;
    case PageButton::Help:
        return m_btHelp;
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new button is not handled above.
    return m_btHumour;
}

// The skin's picture dictates the window size; until one is applied this is DefaultSize, 512 by
// 460.
QSize TfrmMain::backgroundSize() const
{
    const QPixmap back = m_imBack->pixmap();
    return back.isNull() ? DefaultSize : back.size();
}

// Showing always recomputes size and place, so a window the user has dragged returns to its
// computed position. Hiding leaves the geometry alone. Both ways bring the window flags up to date
// first, because setWindowFlags() hides a widget and the show or minimize must follow it.
void TfrmMain::showMainWindow(bool show)
{
    if (show) {
        const QSize size = backgroundSize();
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Without a screen the window's own size stands in for the work area, so the position can
        // still be computed.
        const QSize work = screen ? screen->availableGeometry().size() : size;
        resize(size);
        move(mainWindowPosition(work, size, m_state.settings.windowCentred()));
    }
    applyWindowFlags(show);
    if (show) {
        // Plain show() would leave a minimized window minimized, which is the state the branch
        // without a tray puts it in.
        if (isMinimized())
            showNormal();
        else
            QWidget::show();
        m_webBrowser->focusDocument();
        raise();
        activateWindow();
    } else if (m_options.trayAvailable) {
        // Behind the tray icon: no window and no taskbar entry; the view goes on loading.
        hide();
    } else {
        // No tray to come back through: the taskbar entry stays.
        showMinimized();
    }
    // Recorded after the switch. setTrayReady() and the skin callback read this flag instead of
    // isVisible(), which also counts a minimized window as visible.
    m_windowShown = show;
    m_trayIcon->setVisible(!show && m_options.trayAvailable);
}

void TfrmMain::applyWindowFlags(bool shown)
{
    Q_UNUSED(shown);
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_state.settings.alwaysTop())
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags re-creates the native window; only when they differ.
    if (windowFlags() != flags)
        setWindowFlags(flags);
}

// Picks the icon from the ready state and the class of the operating system, then the hint. The
// steps after the early return belong to a ready page only.
void TfrmMain::setTrayReady(bool ready)
{
    const MachineFacts &facts = *m_services.machineFacts;
    m_trayIcon->setIcon(
        trayPicture(trayPictureIndex(ready, getOsClass(facts.versionMajor(), facts.versionMinor()))));
    m_trayIcon->setToolTip(trayHint(ready));
    if (!ready)
        return;
    // Both steps run at each ready call on the first day of use, not just at the first one. The
    // balloon asks for 10000 ms, that is 10 seconds.
    if (isFirstDayOfUse(m_state.settings.firstRunDate(), m_services.clock->now())) {
        m_trayIcon->showMessage(trayBalloonTitle(), trayBalloonText(), QSystemTrayIcon::Information, 10000);
        registerFileType();
    }
    // The test of m_windowShown keeps later page loads from placing and raising a window that is
    // already open.
    if (!m_options.trayAvailable && !m_windowShown)
        showMainWindow(true);
    // With ROZBUDZIK_REPORT_READY set, the first ready call prints this line and clears the flag,
    // so later pages print nothing. The flush sends the line out at once.
    if (m_reportReady) {
        std::fputs("rozbudzik: page ready\n", stderr);
        std::fflush(stderr);
        m_reportReady = false;
    }
}

// Switches panel, cursor and buttons together. The three page buttons stay disabled while busy, so
// the user cannot start a second page request with them during a load.
void TfrmMain::setBusy(bool busy)
{
    m_pnProgress->setVisible(busy);
    if (busy) {
        // Panel and view share a layout cell, so the panel must be on top to hide the view. The
        // bar restarts from 0 for each load.
        m_pnProgress->raise();
        m_pbProgress->setValue(0);
    }
    setBusyCursor(busy);
    for (TGraphicButton *b : { m_btHumour, m_btInfo, m_btHelp })
        b->setEnabled(!busy);
}

void TfrmMain::setBusyCursor(bool on)
{
    // Qt stacks override cursors; this one is set once and restored once.
    if (on == m_busyCursor)
        return;
    // Two calls with true in a row push one cursor, and a single call with false then clears it.
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    m_busyCursor = on;
}

bool TfrmMain::isBusyPanelVisible() const
{
    // Not isVisible(): the panel counts as shown while the window itself is hidden.
    return !m_pnProgress->isHidden();
}

void TfrmMain::showProgressState(ProgressState state)
{
    m_lbProgress->setText(state == ProgressState::Downloading ? QStringLiteral("Pobieranie...")
                                                              : QStringLiteral("Wyszukiwanie serwera..."));
    // The server search shows its text alone; the bar appears only with a download.
    m_pbProgress->setVisible(state == ProgressState::Downloading);
}

void TfrmMain::setGauge(int position, int maximum)
{
    // The maximum goes first because QProgressBar ignores a value outside its range: 1500 of 2000
    // would be dropped while the maximum is still 100. A maximum of 0 makes the range 0 to 0,
    // which Qt draws as a busy bar without a position.
    m_pbProgress->setMaximum(maximum);
    m_pbProgress->setValue(position);
}

void TfrmMain::setConnErrorVisible(bool visible)
{
    m_pnConnError->setVisible(visible);
    if (visible)
        m_pnConnError->raise();
}

void TfrmMain::setConnServerText(const QString &text)
{
    m_lbConnServer->setText(text);
}

void TfrmMain::showPageView()
{
    m_nbMain->setCurrentIndex(0);
}

bool TfrmMain::isPageButtonSelected(PageButton which) const
{
    return button(which)->state() == TGraphicButton::gbSelected;
}

void TfrmMain::resetPageButtons()
{
    // The configuration button is reset too, although PageButton has no value for it and button()
    // cannot return it.
    for (TGraphicButton *b : { m_btHumour, m_btInfo, m_btHelp, m_btConfig })
        b->setState(TGraphicButton::gbNormal);
}

void TfrmMain::selectPageButton(PageButton which)
{
    button(which)->setState(TGraphicButton::gbSelected);
}

void TfrmMain::mergeNotes()
{
    mergeCalendar();
}

// This handler and the next two only name the button; the loader decides what the press does and
// reports back through the display methods.
void TfrmMain::btHumourClick()
{
    m_loader->pressPageButton(PageButton::Humour);
}

void TfrmMain::btInfoClick()
{
    m_loader->pressPageButton(PageButton::Info);
}

void TfrmMain::btHelpClick()
{
    m_loader->pressPageButton(PageButton::Help);
}

// The flag tells the destructor to restore the wait cursor, which stays on through the whole
// shutdown. Events are processed once so that the cursor can appear before the closing steps
// begin.
void TfrmMain::btCloseClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_closeCursor = true;
    QCoreApplication::processEvents();
    m_loader->stopRetry();
    close();
}

void TfrmMain::btConnErrorClick()
{
    QCoreApplication::processEvents();
    // The dialog is set from outside and held in a QPointer, which turns null when the dialog is
    // destroyed; the click then does nothing.
    if (!m_problems)
        return;
    m_lbConnError->hide();
    m_problems->showConnectionPage();
    // The dialog must get its picture and position before exec(), which returns only once it is
    // closed. The message on the strip is hidden for that time.
    m_problems->prepare(*this, m_configBack);
    m_problems->exec();
    m_lbConnError->show();
}

void TfrmMain::trayIconClick()
{
    showMainWindow(true);
    raise();
    activateWindow();
}

void TfrmMain::mousePressEvent(QMouseEvent *event)
{
    // The borderless window is dragged by its background, with the left button only.
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    // A second close event is accepted but repeats none of the steps, so closed() is emitted once.
    if (m_closing)
        return;
    m_closing = true;
    m_loader->stopRetry();
    // Vanish at once, then the slower steps.
    hide();
    m_trayIcon->hide();
    freeNoteStore();
    const QStringList roots = m_state.serverList;
    // The test ignores its first argument and matches the address against the server list.
    m_webBrowser->cleanHistory(
        [&roots](const QString &, const QString &address) { return isServerHistoryEntry(address, roots); });
    // Emitted last: a receiver finds the notes already released and the history call already made.
    Q_EMIT closed();
}

// Gives the skin code pointers to the controls and callbacks for what is not a plain control. The
// target is created before the WindowSkins that refers to it, and their order in the class
// destroys them the other way round.
void TfrmMain::loadSkins()
{
    SkinWidgets parts;
    parts.imBack = m_imBack;
    parts.nbMain = m_nbMain;
    parts.buttons = { m_btHumour, m_btInfo, m_btWeb, m_btClose, m_btMail, m_btHelp, m_btConfig };
    parts.imConnecting = m_imConnecting;
    parts.imProgress = m_imProgress;
    parts.lbDate = m_lbDate;
    // Kept for the dialogs, which receive it as their background through prepare().
    parts.setConfigBack = [this](const QImage &picture) { m_configBack = QPixmap::fromImage(picture); };
    parts.setGaugeColors = [this](const QColor &back, const QColor &fore) {
        QPalette palette = m_pbProgress->palette();
        palette.setColor(QPalette::Base, back);
        palette.setColor(QPalette::Highlight, fore);
        m_pbProgress->setPalette(palette);
    };
    // A shown window takes the new background's size and place; a hidden one stays hidden.
    parts.afterBackground = [this] { showMainWindow(m_windowShown); };
    m_skinTarget = std::make_unique<WidgetSkinTarget>(*this, std::move(parts));
    m_skins = std::make_unique<WindowSkins>(m_state, m_messages, *m_skinTarget);
    try {
        // A failure here is reported but does not stop the start: loadAndSelect() below still runs
        // with the container as it then stands.
        loadDefaultSkin(m_qxSkinDef);
    } catch (const SkinFileError &error) {
        m_messages.show(error.message(), QStringLiteral("Rozbudzik!"), MessageIcon::Error);
    }
    m_skins->loadAndSelect(m_qxSkinDef);
}

// The file name is appended without a separator, so the folder path has to end with one.
void TfrmMain::createNoteStore()
{
    // The notes list of the configuration pages joins the store when those pages exist.
    m_calendar = std::make_unique<TCalendar>(nullptr,
        m_state.paths.ensureProgramFolder() + QStringLiteral("calendar.dat"), *m_services.clock, m_messages);
    m_calendar->load();
}

void TfrmMain::freeNoteStore()
{
    // Notes are saved only when the configuration is confirmed, never at close.
    m_calendar.reset();
}

void TfrmMain::mergeCalendar()
{
    // The store is null before createNoteStore() and after closing; a page that asks for its notes
    // then goes without them.
    if (m_calendar)
        MergeCalendar(*m_webBrowser, *m_calendar);
}

void TfrmMain::registerFileType()
{
    registerSkinFileType(m_services, m_state.paths);
}

} // namespace rz
