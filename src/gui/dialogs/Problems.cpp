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

QByteArray TfrmProblems::connectionPage(const LoadFailure &failure)
{
    QByteArray page = connectionPage();
    if (failure.kind == LoadFailureKind::None)
        return page;
    // Every letter beyond ASCII as a character reference, so the sentence reads the same in the
    // page's ISO-8859-2 whatever it holds.
    QByteArray reason = "<p class=\"powod\">";
    for (const char32_t c : QStringView(loadFailureText(failure).toHtmlEscaped()).toUcs4()) {
        if (c < 0x80)
            reason += char(c);
        else
            reason += "&#" + QByteArray::number(uint(c)) + ';';
    }
    reason += "</p>";
    page.replace("<!--QX_REASON-->", reason);
    return page;
}

QString TfrmProblems::connectionPageType()
{
    // The page is passed on as raw bytes, so the charset here tells the view how to decode its
    // Polish letters.
    return QStringLiteral("text/html;charset=ISO-8859-2");
}

void TfrmProblems::showConnectionPage(const LoadFailure &failure)
{
    m_view->showContent(connectionPage(failure), connectionPageType());
}

} // namespace rz
