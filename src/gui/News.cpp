/*
 * Runs the dialog in which the user picks an RSS source. Each showing starts a fetch over a plain
 * TCP socket: the reply goes piece by piece through a NewsReplyParser, and the sources found fill
 * the list. A failure, a timeout or an empty list leads to a web page and a field for typing the
 * source number instead. m_socket doubles as the sign that a fetch is running, so every path that
 * ends one goes through closeSocket(). choose() wraps it all in one blocking call.
 */
#include "gui/News.h"

#include "core/content/Tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkProxy>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTcpSocket>
#include <QVBoxLayout>

namespace rz {

namespace {

const QString Caption = QStringLiteral("Wiadomości RSS");
const QString ManualCaption = QStringLiteral("Wiadomości RSS | Tryb ręczny");

// What one read takes from the socket; the socket buffers no more than this either.
constexpr qint64 ReadSize = 64 * 1024;

} // namespace

TfrmNews::TfrmNews(
    const AppState &state, const WebViewFactory &createView, QWidget *parent, int fetchTimeoutMs)
    : BackgroundDialog(QStringLiteral("Wybierz źródło wiadomości RSS"), parent)
    , m_state(state)
    , m_fetchTimeoutMs(fetchTimeoutMs)
    , m_pages(new QStackedWidget(this))
    , m_lbProgress(new QLabel)
    , m_lbNewsList(new QListWidget)
    , m_edNewsManual(new QLineEdit(this))
    , m_btOk(new QPushButton(QStringLiteral("Zastosuj"), this))
    , m_btCancel(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setWindowTitle(Caption);
    m_pages->setGeometry(15, 35, 266, 156);

    m_lbProgress->setAlignment(Qt::AlignCenter);
    m_lbProgress->setWordWrap(true);
    QPalette grey = m_lbProgress->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_lbProgress->setPalette(grey);
    // Page values are cast to and from stack indexes, so the order of the addWidget() calls must
    // match the enumeration.
    m_pages->addWidget(m_lbProgress);

    auto *result = new QWidget;
    m_lbNewsList->setParent(result);
    m_lbNewsList->setGeometry(7, 7, 251, 141);
    m_lbNewsList->setAccessibleName(QStringLiteral("Źródła wiadomości"));
    m_pages->addWidget(result);

    m_createView = createView;
    m_errorPage = new QWidget;
    auto *errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_errorPage);

    m_edNewsManual->setGeometry(20, 199, 86, 21);
    m_edNewsManual->setAccessibleName(QStringLiteral("Numer źródła"));
    m_edNewsManual->hide();
    m_btOk->setGeometry(118, 198, 75, 25);
    m_btOk->setDefault(true);
    m_btCancel->setGeometry(200, 198, 75, 25);
    m_btCancel->setAutoDefault(false);

    connect(m_lbNewsList, &QListWidget::itemSelectionChanged, this, &TfrmNews::lbNewsListClick);
    connect(m_lbNewsList, &QListWidget::itemDoubleClicked, this, &TfrmNews::lbNewsListDblClick);
    connect(m_edNewsManual, &QLineEdit::textChanged, this, &TfrmNews::edNewsManualChange);
    connect(m_btOk, &QPushButton::clicked, this, &TfrmNews::btOkClick);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, &TfrmNews::FormClose);

    m_fetchTimer.setSingleShot(true);
    // A timeout ends the fetch as failed, even when some sources have already arrived.
    connect(&m_fetchTimer, &QTimer::timeout, this, [this] { endFetch(true); });
    fitToContents();
}

TfrmNews::~TfrmNews() = default;

// Blocks until the dialog closes. On a cancel or a missing selection it returns false and leaves
// chosen untouched.
bool TfrmNews::choose(QWidget &mainWindow, const QPixmap &configBack, TNewsInfo &chosen)
{
    prepare(mainWindow, configBack);
    if (exec() != Accepted)
        return false;
    const std::optional<TNewsInfo> source = selectedSource();
    if (!source)
        return false;
    chosen = *source;
    return true;
}

// List rows and m_sources run in parallel, so the selected row is also the index; the code that
// adds to or replaces one must do the same to the other.
std::optional<TNewsInfo> TfrmNews::selectedSource() const
{
    const int row = selectedRow();
    if (row < 0 || row >= m_sources.size())
        return std::nullopt;
    return m_sources.at(row);
}

TfrmNews::Page TfrmNews::currentPage() const
{
    return Page(m_pages->currentIndex());
}

void TfrmNews::showEvent(QShowEvent *event)
{
    BackgroundDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on a restore, and must not
    // clear the list and fetch again.
    if (!event->spontaneous())
        FormShow();
}

// The view is created at the first error and then kept, so a dialog whose fetches succeed never
// builds one.
WebView &TfrmNews::view()
{
    if (!m_view) {
        m_view = m_createView(m_errorPage);
        if (QWidget *control = m_view->widget())
            m_errorPage->layout()->addWidget(control);
    }
    return *m_view;
}

void TfrmNews::FormShow()
{
    // An earlier fetch is cut off first, so its late data cannot add rows to the cleared list.
    closeSocket();
    m_sources.clear();
    m_lbNewsList->clear();
    // Called directly because clearing a list without a selection need not emit a signal, and the
    // OK button must be disabled either way.
    lbNewsListClick();
    m_lbProgress->setText(QStringLiteral("Pobieranie listy..."));
    setPage(Page::Default);

    m_address = splitNewsRoot(m_state.currentServerRoot());
    const std::optional<NewsEndpoint> endpoint = newsEndpoint(m_address);
    if (!endpoint) {
        ShowError();
        return;
    }
    m_parser = std::make_unique<NewsReplyParser>();
    m_socket = new QTcpSocket(this);
    // Connects directly, even when the application has a proxy set.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    m_socket->setReadBufferSize(ReadSize);
    connect(m_socket, &QTcpSocket::connected, this, &TfrmNews::WSocketSessionConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &TfrmNews::WSocketDataAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TfrmNews::WSocketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TfrmNews::serverClosed);
    // One timer covers the whole fetch and is not restarted by arriving data. It runs before
    // connectToHost(), so an immediate error finds it to stop.
    m_fetchTimer.start(m_fetchTimeoutMs);
    m_socket->connectToHost(endpoint->hostName, endpoint->port);
}

void TfrmNews::FormClose()
{
    m_fetchTimer.stop();
    closeSocket();
}

void TfrmNews::WSocketSessionConnected()
{
    if (m_socket)
        m_socket->write(newsRequest(m_address));
}

void TfrmNews::WSocketDataAvailable()
{
    if (!m_socket || !m_parser)
        return;
    QList<TNewsInfo> found;
    while (m_socket->bytesAvailable() > 0 && !m_parser->ended())
        found += m_parser->feed(m_socket->read(ReadSize));
    // The sources must be stored before endFetch(), which treats an empty list as a failure.
    addSources(found);
    if (m_parser->ended())
        endFetch(m_parser->state() == NewsReplyParser::State::Failed);
}

void TfrmNews::WSocketError(QAbstractSocket::SocketError error)
{
    // The server's close ends a reply that is read up to the close.
    if (error == QAbstractSocket::RemoteHostClosedError)
        serverClosed();
    else
        endFetch(true);
}

// A remote close can arrive both as an error and as disconnected; the second call finds no socket
// and returns.
void TfrmNews::serverClosed()
{
    if (!m_socket || !m_parser)
        return;
    // Reads what is still buffered. This may complete the reply and end the fetch, hence the
    // second check of the socket. Otherwise finish() tells the parser that nothing more will come.
    WSocketDataAvailable();
    if (!m_socket)
        return;
    m_parser->finish();
    endFetch(m_parser->state() == NewsReplyParser::State::Failed);
}

void TfrmNews::endFetch(bool failed)
{
    m_fetchTimer.stop();
    if (!m_socket)
        return;
    closeSocket();
    if (failed || m_sources.isEmpty())
        ShowError();
}

// Clears the member first, so calls made during the shutdown see no fetch. The dialog's
// connections are cut, while the socket's own one stays and deletes it once unconnected.
// deleteLater() is needed because this often runs inside a signal of that same socket; asking
// twice still deletes once.
void TfrmNews::closeSocket()
{
    QTcpSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    connect(socket, &QAbstractSocket::stateChanged, socket, [socket](QAbstractSocket::SocketState state) {
        if (state == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

void TfrmNews::addSources(const QList<TNewsInfo> &found)
{
    if (found.isEmpty())
        return;
    m_lbNewsList->setUpdatesEnabled(false);
    for (const TNewsInfo &source : found) {
        m_sources.append(source);
        m_lbNewsList->addItem(source.name);
    }
    m_lbNewsList->setUpdatesEnabled(true);
    // The first sources replace the waiting text; later batches leave the page as it is.
    if (currentPage() == Page::Default)
        setPage(Page::Result);
}

// Offers manual entry: the view shows the server's list of sources and the user types a number
// from it.
void TfrmNews::ShowError()
{
    setWindowTitle(ManualCaption);
    view().navigate(linkAddress(QStringLiteral("getnews.php?t=full"), m_state));
    setPage(Page::Error);
    m_edNewsManual->show();
    // The number is what the user has to type now.
    m_edNewsManual->setFocus();
}

void TfrmNews::lbNewsListClick()
{
    m_btOk->setEnabled(selectedRow() >= 0);
}

void TfrmNews::lbNewsListDblClick()
{
    btOkClick();
}

void TfrmNews::edNewsManualChange()
{
    m_btOk->setEnabled(!m_edNewsManual->text().isEmpty());
}

void TfrmNews::btOkClick()
{
    switch (currentPage()) {
    case Page::Default:
        return;
    case Page::Result:
        if (selectedRow() >= 0)
            accept();
        return;
    case Page::Error: {
        // Text that is not a number gives 0. The entry becomes the only source and is selected as
        // row 0, so choose() reads it the same way as a picked one: "417" returns number 417.
        bool ok = false;
        const int number = m_edNewsManual->text().toInt(&ok);
        m_sources
            = { TNewsInfo { ok ? number : 0, QStringLiteral("Nieznane źródło (wprowadzone ręcznie)") } };
        m_lbNewsList->clear();
        m_lbNewsList->addItem(QStringLiteral("Nieznane"));
        m_lbNewsList->setCurrentRow(0);
        accept();
        return;
    }
    }
}

void TfrmNews::setPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
}

// Uses the selection, not the current row, since a list can have a current item that is not
// selected. Returns -1 for none.
int TfrmNews::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_lbNewsList->selectedItems();
    return selected.isEmpty() ? -1 : m_lbNewsList->row(selected.constFirst());
}

} // namespace rz
