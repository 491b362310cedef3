/*
 * Sets up a web view and an OK button, and fills the view from a built-in resource only when
 * showConnectionPage() is called.
 */
#include "gui/dialogs/Problems.h"

#include <QFile>
#include <QPushButton>

namespace rz {

TfrmProblems::TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent)
    : BackgroundDialog(QStringLiteral("Problemy z połączeniem"), parent)
    , m_view(createView(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Problemy z połączeniem"));
    if (QWidget *control = m_view->widget())
        control->setGeometry(10, 40, 270, 156);
    m_okButton->setGeometry(205, 203, 76, 23);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The handler keeps a reference to the opener, which therefore has to outlive the view.
    m_view->setExternalLinkHandler([&urlOpener](const QUrl &url) { urlOpener.open(url); });
    fitToContents();
}

TfrmProblems::~TfrmProblems() = default;

QByteArray TfrmProblems::connectionPage()
{
    QFile page(QStringLiteral(":/HTMLCONNECTION"));
    // A resource that cannot be opened gives empty content, not an error.
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

QString TfrmProblems::connectionPageType()
{
    // The page is passed on as raw bytes, so the charset here tells the view how to decode its
    // Polish letters.
    return QStringLiteral("text/html;charset=ISO-8859-2");
}

void TfrmProblems::showConnectionPage()
{
    m_view->showContent(connectionPage(), connectionPageType());
}

} // namespace rz
