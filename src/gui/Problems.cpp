#include "gui/Problems.h"

#include "gui/DialogLook.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace rz {

TfrmProblems::TfrmProblems(UrlOpener &urlOpener, const WebViewFactory &createView, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_background(new QLabel(this))
    , m_title(new QLabel(QStringLiteral("Problemy z połączeniem"), this))
    , m_view(createView(this))
    , m_okButton(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(QStringLiteral("Problemy z połączeniem"));
    setDialogLook(*this);

    m_background->move(0, 0);
    setHeadingLook(*m_title);
    if (QWidget *control = m_view->widget())
        control->setGeometry(10, 40, 270, 156);
    m_okButton->setGeometry(205, 203, 76, 23);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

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
    m_background->setPixmap(background);
    m_background->adjustSize();
    m_background->lower();
    fitToContents();
    move(mainWindow.x() + 112, mainWindow.y() + 172);
}

void TfrmProblems::fitToContents()
{
    // The background picture, and the controls with a small margin where they reach beyond it.
    QRect area = m_background->pixmap().isNull() ? QRect() : m_background->geometry();
    const QWidget *controls[] = { m_title, m_view->widget(), m_okButton };
    for (const QWidget *control : controls) {
        if (control && !area.contains(control->geometry()))
            area = area.united(control->geometry().adjusted(0, 0, 5, 5));
    }
    setFixedSize(area.right() + 1, area.bottom() + 1);
}

} // namespace rz
