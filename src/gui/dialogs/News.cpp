#include "gui/dialogs/News.h"

#include "base/Opml.h"
#include "base/ProgramCaption.h"
#include "core/content/PageAddress.h"
#include "core/platform/MessageBoxes.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace rz {

namespace {

const QString Caption = QStringLiteral("Wiadomości RSS");
const QString ManualCaption = QStringLiteral("Wiadomości RSS | Tryb ręczny");

// The list's place on its page, and the line under it that a cut list takes from its height.
const QRect ListRect(7, 7, 251, 141);
constexpr int CutLineHeight = 16;
// How long parts of the list that arrive after a shown one wait to be shown together.
constexpr int RowPauseMs = 50;
// Where the manual number box sits, and the list's own buttons in its place: "Dodaj…" and "Usuń"
// beside the list, the number box and "Dodaj…" in manual mode.
const QRect NumberRect(20, 199, 86, 21);
const QRect ShortNumberRect(20, 199, 40, 21);
const QRect AddRect(20, 198, 44, 25);
const QRect ManualAddRect(62, 198, 44, 25);
const QRect RemoveRect(66, 198, 40, 25);

// A short page in place of the server's list, saying why there is none.
QByteArray problemPage(const QString &text)
{
    return "<html><head><meta charset=\"utf-8\"></head>"
           "<body style=\"font: 8pt Tahoma, sans-serif; color: #a00000; background: white\"><p>"
        + text.toHtmlEscaped().toUtf8() + "</p></body></html>";
}

} // namespace

TfrmNews::TfrmNews(const AppState &state, const WebViewFactory &createView, QWidget *parent,
    NewsClient *client, NewsListEditing editing)
    : BackgroundDialog(QStringLiteral("Wybierz źródło wiadomości RSS"), parent)
    , m_state(state)
    , m_client(client ? client : new NewsClient)
    , m_editing(std::move(editing))
    , m_pages(new QStackedWidget(this))
    , m_progressLabel(new QLabel)
    , m_newsList(new QListWidget)
    , m_cutLabel(new QLabel)
    , m_numberEdit(new QLineEdit(this))
    , m_okButton(new QPushButton(QStringLiteral("Zastosuj"), this))
    , m_cancelButton(new QPushButton(QStringLiteral("Anuluj"), this))
    , m_addButton(new QPushButton(QStringLiteral("Dodaj…"), this))
    , m_removeButton(new QPushButton(QStringLiteral("Usuń"), this))
{
    setWindowTitle(Caption);
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    m_pages->setGeometry(15, 35, 266, 156);

    m_progressLabel->setObjectName(QStringLiteral("lbProgress"));
    m_progressLabel->setAlignment(Qt::AlignCenter);
    m_progressLabel->setWordWrap(true);
    QPalette grey = m_progressLabel->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_progressLabel->setPalette(grey);
    m_pages->addWidget(m_progressLabel);

    auto *result = new QWidget;
    m_newsList->setParent(result);
    m_newsList->setObjectName(QStringLiteral("lbNewsList"));
    m_newsList->setGeometry(ListRect);
    m_newsList->setAccessibleName(QStringLiteral("Źródła wiadomości"));
    // Rows of one height: laying the list out asks no row for its size (measuring every name again
    // at each part of the list was what made a long list slow to fill).
    m_newsList->setUniformItemSizes(true);
    m_cutLabel->setParent(result);
    m_cutLabel->setObjectName(QStringLiteral("lbListCut"));
    m_cutLabel->setGeometry(
        ListRect.left(), ListRect.bottom() + 1 - CutLineHeight + 2, ListRect.width(), CutLineHeight - 2);
    QPalette red = m_cutLabel->palette();
    red.setColor(QPalette::WindowText, QColor(0xa0, 0, 0));
    m_cutLabel->setPalette(red);
    m_cutLabel->hide();
    m_pages->addWidget(result);

    m_createView = createView;
    m_errorPage = new QWidget;
    auto *errorLayout = new QVBoxLayout(m_errorPage);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(3);
    m_manualLabel = new QLabel(m_errorPage);
    m_manualLabel->setObjectName(QStringLiteral("lbNewsManual"));
    m_manualLabel->setWordWrap(true);
    errorLayout->addWidget(m_manualLabel);
    m_pages->addWidget(m_errorPage);

    m_numberEdit->setObjectName(QStringLiteral("edNewsManual"));
    m_numberEdit->setGeometry(NumberRect);
    m_numberEdit->setAccessibleName(QStringLiteral("Numer źródła"));
    m_numberEdit->hide();
    m_manualLabel->setBuddy(m_numberEdit);
    m_okButton->setObjectName(QStringLiteral("btOk"));
    m_okButton->setGeometry(118, 198, 75, 25);
    m_okButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("btCancel"));
    m_cancelButton->setGeometry(200, 198, 75, 25);
    m_cancelButton->setAutoDefault(false);
    m_addButton->setObjectName(QStringLiteral("btNewsAdd"));
    m_addButton->setAccessibleName(QStringLiteral("Dodaj źródło wiadomości"));
    m_addButton->setAutoDefault(false);
    m_addButton->hide();
    m_removeButton->setObjectName(QStringLiteral("btNewsRemove"));
    m_removeButton->setAccessibleName(QStringLiteral("Usuń wybrane źródło wiadomości"));
    m_removeButton->setGeometry(RemoveRect);
    m_removeButton->setAutoDefault(false);
    m_removeButton->hide();

    connect(m_newsList, &QListWidget::itemSelectionChanged, this, &TfrmNews::lbNewsListClick);
    connect(m_newsList, &QListWidget::itemDoubleClicked, this, &TfrmNews::lbNewsListDblClick);
    connect(m_numberEdit, &QLineEdit::textChanged, this, &TfrmNews::edNewsManualChange);
    connect(m_okButton, &QPushButton::clicked, this, &TfrmNews::btOkClick);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, &TfrmNews::btNewsAddClick);
    connect(m_removeButton, &QPushButton::clicked, this, &TfrmNews::btNewsRemoveClick);
    connect(this, &QDialog::finished, this, &TfrmNews::FormClose);

    m_rowPause.setSingleShot(true);
    m_rowPause.setInterval(RowPauseMs);
    connect(&m_rowPause, &QTimer::timeout, this, [this] {
        // Parts came during the pause: they show now, and the next ones wait for another pause.
        if (m_newsList->count() < m_sources.size()) {
            showPendingRows();
            m_rowPause.start();
        }
    });
    m_client->setParent(this);
    connect(m_client, &NewsClient::sourcesArrived, this, &TfrmNews::addSources);
    connect(m_client, &NewsClient::finished, this, &TfrmNews::listEnded);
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
    // Also covers the -1 that selectedRow() gives when nothing is selected.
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
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; fetching then would throw away the list the user is looking at.
    if (!event->spontaneous())
        FormShow();
}

WebView &TfrmNews::view()
{
    if (!m_view) {
        m_view = m_createView(m_errorPage);
        if (QWidget *control = m_view->widget())
            m_errorPage->layout()->addWidget(control);
        connect(m_view.get(), &WebView::navigateError, this,
            [this](const QString &address) { listPageFailed(address); });
    }
    return *m_view;
}

void TfrmNews::FormShow()
{
    m_client->abort();
    m_showsListPage = false;
    m_rowPause.stop();
    m_sources.clear();
    m_selectNumber = 0;
    m_newsList->clear();
    m_newsList->setGeometry(ListRect);
    m_cutLabel->hide();
    lbNewsListClick();
    m_progressLabel->setText(QStringLiteral("Pobieranie listy..."));
    setPage(Page::Default);
    m_client->fetch(m_state.currentServerRoot());
}

void TfrmNews::FormClose()
{
    // A fetch still under way ends; its reply no longer reaches the dialog.
    m_client->abort();
    m_rowPause.stop();
}

void TfrmNews::addSources(const QList<TNewsInfo> &found)
{
    if (found.isEmpty())
        return;
    m_sources.append(found);
    if (currentPage() == Page::Default)
        setPage(Page::Result);
    // Every insertion lays out all rows of the list again, so parts are not inserted one by one:
    // the first shows at once, and those that follow within a pause join in one insertion.
    if (!m_rowPause.isActive()) {
        showPendingRows();
        m_rowPause.start();
    }
}

void TfrmNews::showPendingRows()
{
    const int shown = m_newsList->count();
    if (shown >= m_sources.size())
        return;
    QStringList names;
    names.reserve(m_sources.size() - shown);
    for (qsizetype i = shown; i < m_sources.size(); ++i)
        names.append(m_sources.at(i).name);
    m_newsList->addItems(names);
    if (m_selectNumber <= 0)
        return;
    const auto added = std::find_if(m_sources.cbegin() + shown, m_sources.cend(),
        [this](const TNewsInfo &source) { return source.index == m_selectNumber; });
    if (added == m_sources.cend())
        return;
    m_selectNumber = 0;
    const int row = int(added - m_sources.cbegin());
    m_newsList->setCurrentRow(row);
    m_newsList->scrollToItem(m_newsList->item(row));
}

void TfrmNews::endRowPause()
{
    m_rowPause.stop();
    showPendingRows();
}

void TfrmNews::listEnded()
{
    endRowPause();
    m_selectNumber = 0;
    if (!m_client->listCut())
        return;
    // The list is longer than a reply may be: the user sees where it stops.
    m_newsList->setGeometry(ListRect.adjusted(0, 0, 0, -CutLineHeight));
    m_cutLabel->setText(QStringLiteral("Lista za długa: ucięta po %1 poz.").arg(m_sources.size()));
    m_cutLabel->show();
}

void TfrmNews::ShowError()
{
    // What arrived before the failure stays listed.
    endRowPause();
    setWindowTitle(ManualCaption);
    // The server's full list, unless there is no server yet or it was refused (its certificate):
    // then the reason, since the list's page would meet the same refusal.
    const QString address = linkAddress(QStringLiteral("getnews.php?t=full"), m_state);
    const QString problem = address.isEmpty()
        ? QStringLiteral("Nie ma jeszcze serwera, od którego można pobrać listę źródeł wiadomości.")
        : m_client->failureText();
    const QString listAddress = linkAddress(QStringLiteral("getnews.php"), m_state);
    m_manualLabel->setText(
        (listAddress.isEmpty()
                ? QStringLiteral("Nie można pobrać listy źródeł wiadomości.")
                : QStringLiteral("Nie można pobrać listy źródeł wiadomości z %1.").arg(listAddress))
        + QStringLiteral(" Numer źródła możesz wpisać w polu poniżej."));
    m_showsListPage = problem.isEmpty();
    if (m_showsListPage)
        view().navigate(address);
    else
        view().showContent(problemPage(problem), QStringLiteral("text/html;charset=UTF-8"));
    setPage(Page::Error);
    m_numberEdit->show();
    // The number is what the user has to type now.
    m_numberEdit->setFocus();
}

void TfrmNews::listPageFailed(const QString &address)
{
    if (!m_showsListPage)
        return;
    m_showsListPage = false;
    view().showContent(
        problemPage(
            QStringLiteral("Strona z pełną listą źródeł (%1) również się nie wczytała.").arg(address)),
        QStringLiteral("text/html;charset=UTF-8"));
}

void TfrmNews::lbNewsListClick()
{
    m_okButton->setEnabled(selectedRow() >= 0);
    m_removeButton->setEnabled(selectedRow() >= 0);
}

void TfrmNews::lbNewsListDblClick()
{
    // Goes through the button's handler, so the same page and selection checks apply.
    btOkClick();
}

void TfrmNews::edNewsManualChange()
{
    m_okButton->setEnabled(!m_numberEdit->text().isEmpty());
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
        // Text that is no int gives source number 0: "57" becomes 57, while "abc" or "99999999999"
        // becomes 0.
        const int number = m_numberEdit->text().toInt(&ok);
        m_sources
            = { TNewsInfo { ok ? number : 0, QStringLiteral("Nieznane źródło (wprowadzone ręcznie)") } };
        m_newsList->clear();
        m_newsList->addItem(QStringLiteral("Nieznane"));
        // The typed number becomes the only source and row 0 is selected, so selectedSource()
        // finds it just as it finds a listed one.
        m_newsList->setCurrentRow(0);
        accept();
        return;
    }
    }
}

void TfrmNews::btNewsAddClick()
{
    if (!listEditable())
        return;
    QString address;
    for (;;) {
        bool ok = false;
        address = QInputDialog::getText(this, QStringLiteral("Dodaj źródło wiadomości"),
            QStringLiteral("Adres kanału RSS lub Atom (http:// lub https://):"), QLineEdit::Normal, address,
            &ok);
        if (!ok)
            return;
        QString error;
        const std::optional<int> number = addSourceToFile(
            m_editing.files.userList, m_editing.files.defaultList, address.trimmed(), QString(), &error);
        if (number) {
            fetchChangedList(*number);
            return;
        }
        // Asked again with the address as it was typed, so a slip is mended, not retyped.
        showListError(QStringLiteral("Nie można dodać źródła"), error);
    }
}

void TfrmNews::btNewsRemoveClick()
{
    const std::optional<TNewsInfo> source = selectedSource();
    if (!listEditable() || !source || currentPage() != Page::Result)
        return;
    if (m_editing.messages->show(QStringLiteral("Usunąć źródło „%1”?").arg(source->name), programCaption(),
            MessageIcon::Question, MessageButtons::YesNo, this)
        != MessageAnswer::Yes)
        return;
    QString error;
    if (removeSourceFromFile(m_editing.files.userList, m_editing.files.defaultList, source->index, &error))
        fetchChangedList(0);
    else
        showListError(QStringLiteral("Nie można usunąć źródła"), error);
}

void TfrmNews::fetchChangedList(int select)
{
    Q_EMIT newsListChanged();
    FormShow();
    m_selectNumber = select;
}

void TfrmNews::showListError(const QString &what, const QString &error)
{
    const QString reason = error.endsWith(u'.') ? error : error + u'.';
    m_editing.messages->show(what + QStringLiteral(": ") + reason, programCaption(), MessageIcon::Warning,
        MessageButtons::Ok, this);
}

bool TfrmNews::listEditable() const
{
    const QString &local = m_state.servers.localContentRoot();
    return m_editing.messages && !m_editing.files.userList.isEmpty() && !local.isEmpty()
        && m_state.currentServerRoot() == local;
}

void TfrmNews::updateListControls()
{
    const Page page = currentPage();
    const bool editable = listEditable() && page != Page::Default;
    const bool manual = page == Page::Error;
    // In manual mode on the user's own list the number box makes room for "Dodaj…": an emptied list
    // can be filled again from here. Beside a list the buttons take the box's place.
    m_numberEdit->setGeometry(editable && manual ? ShortNumberRect : NumberRect);
    m_addButton->setGeometry(manual ? ManualAddRect : AddRect);
    m_addButton->setVisible(editable);
    m_removeButton->setVisible(editable && !manual);
    if (editable && !manual)
        m_numberEdit->hide();
}

void TfrmNews::setPage(Page page)
{
    m_pages->setCurrentIndex(int(page));
    updateListControls();
}

int TfrmNews::selectedRow() const
{
    // Asks for the selection and not the current row, since a row can be current without being
    // selected.
    const QList<QListWidgetItem *> selected = m_newsList->selectedItems();
    return selected.isEmpty() ? -1 : m_newsList->row(selected.constFirst());
}

} // namespace rz
