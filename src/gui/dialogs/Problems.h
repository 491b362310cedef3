#pragma once

#include "core/content/LoadFailure.h"
#include "core/content/WebView.h"
#include "core/platform/UrlOpener.h"
#include "gui/dialogs/BackgroundDialog.h"

#include <memory>

class QPushButton;

namespace rz {

// The connection-problems dialog: a borderless white window with the program's page on typical
// causes of a failed connection. Its links open in the desktop's browser.
class TfrmProblems final : public BackgroundDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmProblems)

public:
    TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent = nullptr);
    ~TfrmProblems() override;

    // Loads the connection page into the dialog's view, saying first what went wrong with the last
    // request (nothing more without a failure).
    void showConnectionPage(const LoadFailure &failure = {});

    // The connection page as the program carries it (ISO-8859-2 HTML), and its MIME type.
    static QByteArray connectionPage();
    // The page with the failure's sentence in its place.
    static QByteArray connectionPage(const LoadFailure &failure);
    static QString connectionPageType();

    WebView &view() const { return *m_view; }

private:
    std::unique_ptr<WebView> m_view;
    QPushButton *m_okButton;
};

} // namespace rz
