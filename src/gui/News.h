#pragma once

#include "core/app/AppState.h"
#include "core/content/NewsList.h"
#include "core/content/WebView.h"
#include "gui/BackgroundDialog.h"

#include <QAbstractSocket>
#include <QList>
#include <QTimer>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTcpSocket;

namespace rz {

// The news-source picker: a modal dialog that fetches the list of news sources from the current
// server root over its own connection and lists them as they arrive. When the list cannot be had
// (no connection, an error, no source, no whole reply within the time limit) it turns to manual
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
    static constexpr int DefaultFetchTimeoutMs = 15000;

    enum class Page
    {
        Default, // fetching, with the progress text
        Result, // the list of sources
        Error // manual mode
    };

    // The state gives the current server root at each showing; the view factory makes the manual
    // mode's web view. Without a whole reply after fetchTimeoutMs the dialog turns to manual mode.
    TfrmNews(const AppState &state, const WebViewFactory &createView, QWidget *parent = nullptr,
        int fetchTimeoutMs = DefaultFetchTimeoutMs);
    ~TfrmNews() override;

    // Shows the dialog modally on a copy of the background, at 112, 172 from the main window's
    // top-left corner. True when the user confirmed a source, which is then in chosen.
    bool choose(QWidget &mainWindow, const QPixmap &configBack, TNewsInfo &chosen);

    // The source of the selected row, if a row is selected.
    std::optional<TNewsInfo> selectedSource() const;
    // One source per row of the list, in the same order.
    const QList<TNewsInfo> &sources() const { return m_sources; }
    Page currentPage() const;
    // Whether the connection of the last showing is still open.
    bool fetching() const { return m_socket != nullptr; }

    // Handlers.
    void FormShow();
    void FormClose();
    void WSocketSessionConnected();
    void WSocketDataAvailable();
    void WSocketError(QAbstractSocket::SocketError error);
    void lbNewsListClick();
    void lbNewsListDblClick();
    void edNewsManualChange();
    void btOkClick();
    // Manual mode.
    void ShowError();

    QLabel *lbProgress() const { return m_lbProgress; }
    QListWidget *lbNewsList() const { return m_lbNewsList; }
    QLineEdit *edNewsManual() const { return m_edNewsManual; }
    QPushButton *btOk() const { return m_btOk; }
    QPushButton *btCancel() const { return m_btCancel; }
    // The manual mode's view, made at its first use: a view costs the start nothing until needed.
    WebView &view();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setPage(Page page);
    int selectedRow() const;
    void addSources(const QList<TNewsInfo> &found);
    void serverClosed();
    // The reply is over: its sources stay, or manual mode when it failed or brought none.
    void endFetch(bool failed);
    // Closes the connection once what is being sent has gone out; its events no longer reach the
    // dialog.
    void closeSocket();

    const AppState &m_state;
    const int m_fetchTimeoutMs;
    QList<TNewsInfo> m_sources;
    NewsAddress m_address;
    std::unique_ptr<NewsReplyParser> m_parser;
    QTcpSocket *m_socket = nullptr;
    QTimer m_fetchTimer;

    QStackedWidget *m_pages;
    QLabel *m_lbProgress;
    QListWidget *m_lbNewsList;
    WebViewFactory m_createView;
    QWidget *m_errorPage;
    std::unique_ptr<WebView> m_view;
    QLineEdit *m_edNewsManual;
    QPushButton *m_btOk;
    QPushButton *m_btCancel;
};

} // namespace rz
