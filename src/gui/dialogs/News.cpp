#include "gui/dialogs/News.h"

#include "core/content/Tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace rz {

namespace {

const QString Caption = QStringLiteral("Wiadomości RSS");
const QString ManualCaption = QStringLiteral("Wiadomości RSS | Tryb ręczny");

} // namespace

TfrmNews::TfrmNews(
    const AppState &state, const WebViewFactory &createView, QWidget *parent, NewsClient *client)
    : BackgroundDialog(QStringLiteral("Wybierz źródło wiadomości RSS"), parent)
    , m_state(state)
    , m_client(client ? client : new NewsClient)
    , m_pages(new QStackedWidget(this))
    , m_lbProgress(new QLabel)
    , m_lbNewsList(new QListWidget)
    , m_edNewsManual(new QLineEdit(this))
    , m_btOk(new QPushButton(QStringLiteral("Zastosuj"), this))
    , m_btCancel(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setWindowTitle(Caption);
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    m_pages->setGeometry(15, 35, 266, 156);

    m_lbProgress->setObjectName(QStringLiteral("lbProgress"));
    m_lbProgress->setAlignment(Qt::AlignCenter);
    m_lbProgress->setWordWrap(true);
    QPalette grey = m_lbProgress->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_lbProgress->setPalette(grey);
    m_pages->addWidget(m_lbProgress);

    auto *result = new QWidget;
    m_lbNewsList->setParent(result);
    m_lbNewsList->setObjectName(QStringLiteral("lbNewsList"));
    m_lbNewsList->setGeometry(7, 7, 251, 141);
    m_lbNewsList->setAccessibleName(QStringLiteral("Źródła wiadomości"));
    m_pages->addWidget(result);

    m_createView = createView;
    m_errorPage = new QWidget;
    auto *errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_errorPage);

    m_edNewsManual->setObjectName(QStringLiteral("edNewsManual"));
    m_edNewsManual->setGeometry(20, 199, 86, 21);
    m_edNewsManual->setAccessibleName(QStringLiteral("Numer źródła"));
    m_edNewsManual->hide();
    m_btOk->setObjectName(QStringLiteral("btOk"));
    m_btOk->setGeometry(118, 198, 75, 25);
    m_btOk->setDefault(true);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setGeometry(200, 198, 75, 25);
    m_btCancel->setAutoDefault(false);

    connect(m_lbNewsList, &QListWidget::itemSelectionChanged, this, &TfrmNews::lbNewsListClick);
    connect(m_lbNewsList, &QListWidget::itemDoubleClicked, this, &TfrmNews::lbNewsListDblClick);
    connect(m_edNewsManual, &QLineEdit::textChanged, this, &TfrmNews::edNewsManualChange);
    connect(m_btOk, &QPushButton::clicked, this, &TfrmNews::btOkClick);
    connect(m_btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, &TfrmNews::FormClose);

    m_client->setParent(this);
    connect(m_client, &NewsClient::sourcesArrived, this, &TfrmNews::addSources);
    connect(m_client, &NewsClient::failed, this, &TfrmNews::ShowError);
    fitToContents();
}

TfrmNews::~TfrmNews() = default;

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
    if (!event->spontaneous())
        FormShow();
}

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
    m_client->abort();
    m_sources.clear();
    m_lbNewsList->clear();
    lbNewsListClick();
    m_lbProgress->setText(QStringLiteral("Pobieranie listy..."));
    setPage(Page::Default);
    m_client->fetch(m_state.currentServerRoot());
}

void TfrmNews::FormClose()
{
    // A fetch still under way ends; its reply no longer reaches the dialog.
    m_client->abort();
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
    if (currentPage() == Page::Default)
        setPage(Page::Result);
}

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

int TfrmNews::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_lbNewsList->selectedItems();
    return selected.isEmpty() ? -1 : m_lbNewsList->row(selected.constFirst());
}

} // namespace rz
