#include "gui/window/Main.h"

#include "base/ProgramCaption.h"
#include "core/app/WindowRules.h"
#include "core/content/ServerHistory.h"
#include "core/notes/Calendar.h"
#include "core/notes/MergeCalendar.h"
#include "core/notes/NotesFile.h"
#include "core/notes/PolishDate.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/WindowSkins.h"
#include "gui/config/ConfigPage.h"
#include "gui/dialogs/Problems.h"
#include "gui/widgets/FocusOrder.h"
#include "gui/widgets/GraphicButton.h"
#include "gui/widgets/ProgramFont.h"
#include "gui/widgets/SkinWidgets.h"
#include "gui/widgets/WidgetHelpers.h"
#include "gui/window/BackgroundDrag.h"
#include "gui/window/ConfigurationFlow.h"
#include "gui/window/PageButtons.h"
#include "gui/window/PageView.h"
#include "gui/window/ProgramLinks.h"
#include "gui/window/StartSequence.h"
#include "gui/window/TrayIcon.h"
#include "gui/window/TrayPresenter.h"
#include "gui/window/WidgetSkinTarget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace rz {

namespace {

// Places of the controls with the built-in default skin; an applied skin moves them.
constexpr QPoint DatePos { 10, 102 };
constexpr QRect ContentArea { 11, 130, 490, 301 };

TGraphicButton *pictureButton(
    QWidget *parent, const char *name, QRect geometry, const QString &hint = QString())
{
    auto *button = new TGraphicButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    button->setToolTip(hint);
    return button;
}

} // namespace

TfrmMain::TfrmMain(
    AppState &state, PlatformServices &services, MessageBoxes &messages, MainWindowOptions options)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , m_state(state)
    , m_services(services)
    , m_messages(messages)
    , m_options(std::move(options))
{
    setWindowTitle(programCaption());
    // The font and colours before the parts: a part made afterwards takes them as it is made, where
    // one made before would be told of the change and redo its layout.
    setFont(programFont());
    // Where the mask does not cut the window on the screen, the skin's background, transparent
    // outside the outline, gives the window its shape.
    if (masksShapeWindows())
        setBackgroundColor(this, Qt::white);
    else
        setAttribute(Qt::WA_TranslucentBackground);
    resize(DefaultSize);
    m_background = new QLabel(this);
    m_dateLabel = new QLabel(this);
    m_dialogBackground = new QLabel(this);
    m_pages = new QStackedWidget(this);
    m_pageView = new PageView(m_options.createView, m_pages);
    m_tray = new TrayIcon(m_options.trayAvailable, this);
    m_links = new ProgramLinks(m_state, *m_services.urlOpener, this);
    new BackgroundDrag(*this);

    m_background->setObjectName(QStringLiteral("imBack"));
    m_background->move(0, 0);
    m_dateLabel->setObjectName(QStringLiteral("lbDate"));
    m_dateLabel->setGeometry(QRect(DatePos, QSize(280, 14)));
    setBold(m_dateLabel);
    setTextColor(m_dateLabel, Qt::white);
    m_dialogBackground->hide();
    m_pages->setObjectName(QStringLiteral("nbMain"));
    m_pages->setGeometry(ContentArea);
    m_pages->addWidget(m_pageView);
    createButtons();
    connect(m_pageView, &PageView::moreInformationClicked, this, &TfrmMain::btConnErrorClick);
    connect(m_tray, &TrayIcon::openRequested, this, &TfrmMain::trayIconClick);
    connect(m_tray, &TrayIcon::exitRequested, this, &QWidget::close);

    WebView &view = m_pageView->view();
    view.setUserAgent(userAgent());
    // The engine's renderer takes longer to get ready than the rest of the window's creation up to
    // the first request: it starts now, and what follows runs meanwhile.
    view.warmUp();
    // Pages that ask for a new window (target="_blank", window.open) open in the desktop's browser.
    view.setNewWindowHandler([this](const QUrl &url) { m_services.urlOpener->open(url); });
    m_loader = std::make_unique<PageLoader>(
        m_state, *m_services.machineFacts, view, m_retryTimer, m_loadTimer, this);
    m_loader->setLoadTimeout(m_options.loadTimeoutMs);
    // The parts show the load as the loader reports it.
    m_pageView->follow(*m_loader);
    m_pageButtons->follow(*m_loader);
    connect(m_pageButtons, &PageButtons::pressed, this,
        [this](PageButton page) { m_loader->pressPageButton(page); });
    connect(m_loader.get(), &PageLoader::busyChanged, this, &TfrmMain::setBusyCursor);
    m_trayPresenter = new TrayPresenter(*m_tray, m_state, m_services, this);
    m_trayPresenter->follow(*m_loader);
    connect(m_trayPresenter, &TrayPresenter::showWindowRequested, this, [this] { showMainWindow(true); });
    // The window goes behind the tray icon, or minimised to the taskbar without a tray, with the
    // rest of its creation (the skin's pictures, the notes) first: a desktop without a window
    // manager shows a minimised window as it is, and it gets its skin before it is first drawn.
    // Whatever needs the window whole sooner (a delivered page, the configuration) finishes it itself.
    m_start = new StartSequence(*m_loader, view, m_state.settings, m_options.firstShowDelayMs, this);
    connect(m_start, &StartSequence::firstPlaceDue, this, &TfrmMain::takeFirstPlace);
    connect(m_start, &StartSequence::creationDue, this, &TfrmMain::finishCreation);
    // Today's notes go into every delivered page that carries the notes marker. Made after the
    // start sequence: the first delivered page makes the note store before its merge.
    new CalendarMerge(
        *m_loader, view, [this] { return m_calendar.get(); }, this);

    m_dateLabel->setText(polishLongDate(m_services.clock->now().date()));
    m_trayPresenter->setReady(false);
    m_pages->setCurrentIndex(0);
    m_loader->reset();
    loadSkins();
    createConfiguration();
    // The first page request goes out as soon as the chosen skin's style is known.
    m_start->start();
}

void TfrmMain::createConfiguration()
{
    m_configuration = new ConfigurationFlow(m_state, m_services, m_messages,
        { *this, *m_pages, *m_configButton, *m_dialogBackground, *m_loader, *m_skins, *m_skinTarget,
            [this] { return m_calendar.get(); }, m_options.makeNewsPicker, m_options.makeNoteEditor },
        this);
    connect(m_configuration, &ConfigurationFlow::creationNeeded, this, &TfrmMain::finishCreation);
    connect(m_configuration, &ConfigurationFlow::pageViewWanted, this, &TfrmMain::showPageView);
    connect(m_configuration, &ConfigurationFlow::pageCreated, this, [this](ConfigPage &page) {
        connect(&page, &ConfigPage::moreSkinsClicked, m_links, &ProgramLinks::URLLabel1Click);
        connect(&page, &ConfigPage::webClicked, m_links, &ProgramLinks::urlWebClick);
        connect(&page, &ConfigPage::mailClicked, m_links, &ProgramLinks::urlMailClick);
        connect(&page, &ConfigPage::licenceClicked, m_links, &ProgramLinks::urlLicenseClick);
    });
    connect(m_configuration, &ConfigurationFlow::confirmed, this, [this] {
        // The info page shows the new news source, horoscope and notes at once.
        if (m_loader->selectedPage() == PageButton::Info)
            m_loader->pressPageButton(PageButton::Info, true);
    });
}

void TfrmMain::btConfigClick()
{
    m_configuration->btConfigClick();
}

void TfrmMain::btCfgOKClick()
{
    m_configuration->btCfgOKClick();
}

void TfrmMain::btCfgCancelClick()
{
    m_configuration->btCfgCancelClick();
}

void TfrmMain::btNewsEditClick()
{
    m_configuration->btNewsEditClick();
}

void TfrmMain::takeFirstPlace()
{
    if (m_closing)
        return;
    finishCreation();
    if (!m_windowShown)
        showMainWindow(false);
}

void TfrmMain::finishCreation()
{
    // Also run early by whatever needs the window whole first: a delivered page (the notes), the
    // window shown, the configuration.
    if (m_creationFinished)
        return;
    m_creationFinished = true;
    QString skinError;
    if (!m_skins->showChosenSkin(&skinError))
        m_creationProblems.push_back({ skinError, programCaption() });
    createNoteStore();
    // The boxes open once the step that needed the window whole (its first place, a delivered page,
    // the configuration) is done, with the window placed and its parts whole: nothing of the
    // creation waits on a box, so whatever the box's own event loop delivers (a close, a page)
    // finds the window as it is after any other step.
    if (!m_creationProblems.empty())
        QMetaObject::invokeMethod(this, &TfrmMain::showCreationProblems, Qt::QueuedConnection);
}

void TfrmMain::showCreationProblems()
{
    const std::vector<CreationProblem> problems = std::exchange(m_creationProblems, {});
    // A box's event loop may close the window: the boxes left are not shown then.
    const QPointer<TfrmMain> alive(this);
    for (const CreationProblem &problem : problems) {
        if (!alive || m_closing)
            return;
        m_messages.show(problem.text, problem.caption, MessageIcon::Error);
    }
}

TfrmProblems *TfrmMain::problemsDialog()
{
    if (!m_problems && m_options.makeProblemsDialog)
        m_problems = m_options.makeProblemsDialog(*this);
    return m_problems;
}

TfrmMain::~TfrmMain()
{
    m_loader->stopTimers();
    setBusyCursor(false);
    if (m_closeCursor)
        QApplication::restoreOverrideCursor();
    // The loader uses the view, which goes with the page view.
    m_loader.reset();
}

void TfrmMain::createButtons()
{
    m_pageButtons = new PageButtons(*this);
    m_mailButton
        = pictureButton(this, "btMail", QRect(5, 438, 24, 21), QStringLiteral("Wyślij do znajomego!"));
    m_webButton = pictureButton(
        this, "btWeb", QRect(32, 438, 24, 21), QStringLiteral("Odwiedź stronę domową programu"));
    m_configButton
        = pictureButton(this, "btConfig", QRect(59, 438, 24, 21), QStringLiteral("Konfiguracja programu"));
    m_closeButton = pictureButton(this, "btClose", QRect(483, 438, 24, 21));
    connect(m_closeButton, &TGraphicButton::clicked, this, &TfrmMain::btCloseClick);
    connect(m_configButton, &TGraphicButton::clicked, this, &TfrmMain::btConfigClick);
    connect(m_mailButton, &TGraphicButton::clicked, m_links, &ProgramLinks::btMailClick);
    connect(m_webButton, &TGraphicButton::clicked, m_links, &ProgramLinks::btWebClick);
    // Named for assistive technology where no hint names it; the configuration's button stays
    // selected while the configuration is shown.
    m_closeButton->setAccessibleName(QStringLiteral("Zamknij"));
    m_configButton->setCheckable(true);
}

QSize TfrmMain::backgroundSize() const
{
    // The picture is painted at the screen's pixel ratio: its size in the window's units.
    const QPixmap back = m_background->pixmap();
    return back.isNull() ? DefaultSize : back.deviceIndependentSize().toSize();
}

void TfrmMain::showMainWindow(bool show)
{
    // A closed window stays closed (a page delivered after the close, say).
    if (m_closing)
        return;
    if (show)
        finishCreation();
    // A window that stays on the screen while hidden (minimised, without a tray) is placed too: a
    // desktop without a window manager shows it as it is, and it must not appear elsewhere first.
    if (show || !m_tray->isAvailable()) {
        const QSize size = backgroundSize();
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QSize work = screen ? screen->availableGeometry().size() : size;
        resize(size);
        move(mainWindowPosition(work, size, m_state.settings.windowCentred()));
    }
    applyWindowFlags();
    if (show) {
        if (isMinimized())
            showNormal();
        else
            QWidget::show();
        m_pageView->view().focusDocument();
        raise();
        activateWindow();
        // A box open meanwhile (one of the creation's, say, while a page is delivered) stays over
        // the window and keeps the keys.
        if (QWidget *box = QApplication::activeModalWidget(); box && box != this) {
            box->raise();
            box->activateWindow();
        }
    } else if (m_tray->isAvailable()) {
        // Behind the tray icon: no window and no taskbar entry; the view goes on loading.
        hide();
    } else {
        // No tray to come back through: the taskbar entry stays.
        showMinimized();
    }
    m_windowShown = show;
    m_trayPresenter->setWindowShown(show);
    m_tray->setVisible(!show);
}

void TfrmMain::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (m_state.settings.alwaysTop())
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags re-creates the native window; only when they differ.
    if (windowFlags() != flags)
        setWindowFlags(flags);
}

void TfrmMain::setBusyCursor(bool on)
{
    // Qt stacks override cursors; this one is set once and restored once.
    if (on == m_busyCursor)
        return;
    if (on)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    m_busyCursor = on;
}

void TfrmMain::showPageView()
{
    m_pages->setCurrentWidget(m_pageView);
}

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

void TfrmMain::btCloseClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_closeCursor = true;
    // Nothing waits here for the cursor to be drawn: the close hides the window before its slower steps.
    m_loader->stopTimers();
    close();
}

void TfrmMain::btConnErrorClick()
{
    TfrmProblems *problems = problemsDialog();
    if (!problems)
        return;
    m_pageView->setConnErrorTextVisible(false);
    problems->showConnectionPage(m_loader->lastFailure());
    problems->prepare(*this, m_dialogBackground->pixmap());
    problems->exec();
    m_pageView->setConnErrorTextVisible(true);
}

void TfrmMain::trayIconClick()
{
    showMainWindow(true);
    raise();
    activateWindow();
}

bool TfrmMain::focusNextPrevChild(bool next)
{
    // A dialog shown inside the window (where the window system places windows itself) keeps Qt's
    // own order among its controls.
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (qobject_cast<QDialog *>(w))
            return QWidget::focusNextPrevChild(next);
    }
    QList<QWidget *> stops { &m_pageButtons->button(PageButton::Humour),
        &m_pageButtons->button(PageButton::Info) };
    if (const ConfigPage *config = m_configuration->shownPage())
        stops += config->focusStops();
    else
        stops += tabStops(*m_pageView);
    stops += { m_mailButton, m_webButton, m_configButton, &m_pageButtons->button(PageButton::Help),
        m_closeButton };
    stops.removeIf([](const QWidget *w) { return !isTabStop(*w); });
    return focusNextStop(stops, next);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    m_loader->stopTimers();
    // Vanish at once, then the slower steps.
    hide();
    m_tray->setVisible(false);
    // Notes are saved only when the configuration is confirmed, never at close.
    m_configuration->forgetCalendar();
    m_calendar.reset();
    const QStringList roots = m_state.serverList;
    m_pageView->view().cleanHistory(
        [&roots](const QString &address) { return isServerHistoryEntry(address, roots); });
    Q_EMIT closed();
}

void TfrmMain::loadSkins()
{
    SkinWidgets parts;
    parts.imBack = m_background;
    parts.nbMain = m_pages;
    parts.buttons = { &m_pageButtons->button(PageButton::Humour), &m_pageButtons->button(PageButton::Info),
        m_webButton, m_closeButton, m_mailButton, &m_pageButtons->button(PageButton::Help), m_configButton };
    parts.lbDate = m_dateLabel;
    parts.imConfigBack = m_dialogBackground;
    m_pageView->addSkinParts(parts);
    // A shown window takes the new background's size and place; a hidden one stays hidden.
    parts.afterBackground = [this] { showMainWindow(m_windowShown); };
    m_skinTarget = std::make_unique<WidgetSkinTarget>(*this, std::move(parts));
    m_skins = std::make_unique<WindowSkins>(m_state, *m_skinTarget);
    if (QString error; !loadDefaultSkin(m_builtInSkin, &error))
        m_creationProblems.push_back({ error, programCaption() });
    for (const QString &problem : m_skins->loadAndChoose(m_builtInSkin))
        m_creationProblems.push_back({ problem, programCaption() });
}

void TfrmMain::createNoteStore()
{
    // The notes list comes with the configuration page.
    m_calendar = std::make_unique<TCalendar>(
        nullptr, notesFilePath(m_state.paths.ensureProgramFolder()), *m_services.clock);
    // A damaged file is put aside at once; its box follows with the creation's other problems.
    const NotesLoad loaded = m_calendar->load();
    if (!loaded.message.isEmpty())
        m_creationProblems.push_back({ loaded.message, TCalendar::DamagedFileCaption });
}

} // namespace rz
