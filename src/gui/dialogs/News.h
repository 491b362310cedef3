#pragma once

#include "core/app/AppState.h"
#include "core/content/NewsClient.h"
#include "core/content/NewsList.h"
#include "core/content/WebView.h"
#include "gui/dialogs/BackgroundDialog.h"

#include <QList>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace rz {

// The news-source picker: a modal dialog that has its news client fetch the list of news sources
// from the current server root and lists them as they arrive. When the client cannot have the list
// (no connection, an error, no source, no whole reply within its time limit) it turns to manual
// mode: the server's full list as a page in its web view, and a box for the source's number.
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
        NewsClient *client = nullptr);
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
    // Manual mode.
    void ShowError();

    // The manual mode's view, made at its first use: a view costs the start nothing until needed.
    WebView &view();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setPage(Page page);
    int selectedRow() const;
    void addSources(const QList<TNewsInfo> &found);
    // The list page failed to load as well: the view says so instead of staying empty.
    void listPageFailed(const QString &address);

    const AppState &m_state;
    NewsClient *m_client;
    QList<TNewsInfo> m_sources;

    QStackedWidget *m_pages;
    QLabel *m_progressLabel;
    QListWidget *m_newsList;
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
};

} // namespace rz
