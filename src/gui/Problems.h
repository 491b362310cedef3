#pragma once

#include "core/content/WebView.h"
#include "core/platform/UrlOpener.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace rz {

// The connection-problems dialog: a borderless white window with the program's page on typical
// causes of a failed connection. Its links open in the desktop's browser.
class TfrmProblems final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmProblems)

public:
    TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent = nullptr);
    ~TfrmProblems() override;

    // Loads the connection page into the dialog's view.
    void showConnectionPage();
    // Before showing: the background becomes a copy of the given picture, and the dialog goes to
    // 112, 172 from the main window's top-left corner.
    void prepare(const QWidget &mainWindow, const QPixmap &background);

    // The connection page as the program carries it (ISO-8859-2 HTML), and its MIME type.
    static QByteArray connectionPage();
    static QString connectionPageType();

    WebView &view() const { return *m_view; }
    QLabel *imBack() const { return m_background; }

private:
    void fitToContents();

    QLabel *m_background;
    QLabel *m_title;
    std::unique_ptr<WebView> m_view;
    QPushButton *m_okButton;
};

} // namespace rz
