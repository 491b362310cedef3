#pragma once

#include "base/NewsListFiles.h"
#include "core/app/AppState.h"
#include "core/content/NewsClient.h"
#include "core/content/NewsReplyParser.h"
#include "core/content/WebView.h"
#include "gui/dialogs/BackgroundDialog.h"

#include <QList>
#include <QTimer>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace rz {

class MessageBoxes;

// What adding and removing sources of the program's own list needs: the list files, and the boxes
// that ask and tell. Without the boxes the picker offers neither.
struct NewsListEditing
{
    NewsListFiles files;
    MessageBoxes *messages = nullptr;
};

// The news-source picker: a modal dialog that has its news client fetch the list of news sources
// from the current server root and lists them as they arrive. When the client cannot have the list
// (no connection, an error, no source, no whole reply within its time limit) it turns to manual
// mode: the server's full list as a page in its web view, and a box for the source's number.
//
// While the current server is the program's local content the list is the user's own: "Dodaj…"
// adds a source by its feed address and "Usuń" removes the selected one, in the user's list file,
// and the list is fetched again. For a named server the list is that server's and neither shows.
// A list cut at the reply's size limit says so under the list.
//
// Created once and reused: each showing fetches afresh. The caption and the manual box (shown or
// not, and its text) stay as the last showing left them.
//
// Use: choose(mainWindow, configBack, chosen) shows the dialog modally beside the main window and
// returns true with the chosen source when the user confirms; false on Cancel, chosen untouched.
class TfrmNews final : public BackgroundDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmNews)

public:
    enum class Page
    {
        Default, // fetching, with the progress text
        Result, // the list of sources
        Error // manual mode
    };

    // The state gives the current server root at each showing; the view factory makes the manual
    // mode's web view. The dialog takes the client (a NewsClient of its own when none is given).
    TfrmNews(const AppState &state, const WebViewFactory &createView, QWidget *parent = nullptr,
        NewsClient *client = nullptr, NewsListEditing editing = {});
    ~TfrmNews() override;

    // Shows the dialog modally on a copy of the background, at 112, 172 from the main window's
    // top-left corner. True when the user confirmed a source, which is then in chosen.
    bool choose(QWidget &mainWindow, const QPixmap &configBack, TNewsInfo &chosen);

    // The source of the selected row, if a row is selected.
    std::optional<TNewsInfo> selectedSource() const;
    // One source per row of the list, in the same order.
    const QList<TNewsInfo> &sources() const { return m_sources; }
    Page currentPage() const;

    // Handlers.
    void FormShow();
    void FormClose();
    void lbNewsListClick();
    void lbNewsListDblClick();
    void edNewsManualChange();
    void btOkClick();
    void btNewsAddClick();
    void btNewsRemoveClick();
    // Manual mode.
    void ShowError();

    // The manual mode's view, made at its first use: a view costs the start nothing until needed.
    WebView &view();

Q_SIGNALS:
    // The user's list file was just changed (a source added or removed); the list is fetched again
    // right after this, so a direct connection that has the local content read the file anew makes
    // the fetch see the change.
    void newsListChanged();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setPage(Page page);
    int selectedRow() const;
    void addSources(const QList<TNewsInfo> &found);
    // The list page failed to load as well: the view says so instead of staying empty.
    void listPageFailed(const QString &address);
    // Shows the rows of the sources that arrived since the last rows were shown.
    void showPendingRows();
    void endRowPause();
    void listEnded();
    // The list is the user's own: the current server is the local content, and it can be changed.
    bool listEditable() const;
    void updateListControls();
    // The list changed in the file: tell, and fetch it again, selecting the source numbered select.
    void fetchChangedList(int select);
    void showListError(const QString &what, const QString &error);

    const AppState &m_state;
    NewsClient *m_client;
    NewsListEditing m_editing;
    QList<TNewsInfo> m_sources;
    // Runs after rows were shown; the parts that arrive meanwhile are shown when it ends.
    QTimer m_rowPause;
    // A source to select once a fetch brings it (0: none).
    int m_selectNumber = 0;

    QStackedWidget *m_pages;
    QLabel *m_progressLabel;
    QListWidget *m_newsList;
    QLabel *m_cutLabel;
    WebViewFactory m_createView;
    QWidget *m_errorPage;
    // Manual mode's line above the list page: the list could not be had, and the number goes below.
    QLabel *m_manualLabel;
    std::unique_ptr<WebView> m_view;
    // The manual mode's view is showing the server's list page (not a text of the program's).
    bool m_showsListPage = false;
    QLineEdit *m_numberEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_addButton;
    QPushButton *m_removeButton;
};

} // namespace rz
