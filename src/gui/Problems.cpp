#include "gui/Problems.h"

#include "gui/DialogLook.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace rz {

TfrmProblems::TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_imBack(new QLabel(this))
    , m_title(new QLabel(QStringLiteral("Problemy z połączeniem"), this))
    , m_view(createView(this))
    , m_btOk(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Problemy z połączeniem"));
    setDialogLook(*this);

    m_imBack->move(0, 0);
    setHeadingLook(*m_title);
    if (QWidget *control = m_view->widget())
        control->setGeometry(10, 40, 270, 156);
    m_btOk->setGeometry(205, 203, 76, 23);
    m_btOk->setDefault(true);
    connect(m_btOk, &QPushButton::clicked, this, &QDialog::accept);

    m_view->setExternalLinkHandler([&urlOpener](const QUrl &url) { urlOpener.open(url); });
    fitToContents();
}

TfrmProblems::~TfrmProblems() = default;

QByteArray TfrmProblems::connectionPage()
{
    QFile page(QStringLiteral(":/HTMLCONNECTION"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

QString TfrmProblems::connectionPageType()
{
    return QStringLiteral("text/html;charset=ISO-8859-2");
}

void TfrmProblems::showConnectionPage()
{
    m_view->showContent(connectionPage(), connectionPageType());
}

void TfrmProblems::prepare(const QWidget &mainWindow, const QPixmap &background)
{
    m_imBack->setPixmap(background);
    m_imBack->adjustSize();
    m_imBack->lower();
    fitToContents();
    move(mainWindow.x() + 112, mainWindow.y() + 172);
}

void TfrmProblems::fitToContents()
{
    // The background picture, and the controls with a small margin where they reach beyond it.
    QRect area = m_imBack->pixmap().isNull() ? QRect() : m_imBack->geometry();
    const QWidget *controls[] = { m_title, m_view->widget(), m_btOk };
    for (const QWidget *control : controls) {
        if (control && !area.contains(control->geometry()))
            area = area.united(control->geometry().adjusted(0, 0, 5, 5));
    }
    setFixedSize(area.right() + 1, area.bottom() + 1);
}

} // namespace rz
