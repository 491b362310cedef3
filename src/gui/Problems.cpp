/*
 * Builds the dialog around a web view and an OK button. The view is made at its first use, which
 * showConnectionPage triggers before loading the HTML page from the program's resources.
 */
#include "gui/Problems.h"

#include <QFile>
#include <QPushButton>

namespace rz {

TfrmProblems::TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent)
    : BackgroundDialog(QStringLiteral("Problemy z połączeniem"), parent)
    , m_urlOpener(urlOpener)
    , m_createView(createView)
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Problemy z połączeniem"));
    m_okButton->setGeometry(205, 203, 76, 23);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    fitToContents();
}

WebView &TfrmProblems::view()
{
    if (!m_view) {
        m_view = m_createView(this);
        // The view may come without a widget, in which case there is nothing to place.
        if (QWidget *control = m_view->widget())
            control->setGeometry(10, 40, 270, 156);
        m_view->setExternalLinkHandler([this](const QUrl &url) { m_urlOpener.open(url); });
        fitToContents();
    }
    return *m_view;
}

TfrmProblems::~TfrmProblems() = default;

// Returns empty bytes when the resource cannot be opened; no error is reported.
QByteArray TfrmProblems::connectionPage()
{
    QFile page(QStringLiteral(":/HTMLCONNECTION"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

QString TfrmProblems::connectionPageType()
{
    // The page goes to the view as raw bytes, so the charset named here must match the resource's
    // encoding.
    return QStringLiteral("text/html;charset=ISO-8859-2");
}

void TfrmProblems::showConnectionPage()
{
    view().showContent(connectionPage(), connectionPageType());
}

} // namespace rz
