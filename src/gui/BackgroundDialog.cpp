/*
 * Base for fixed-size frameless dialogs that lie on a background picture under a bold white title.
 * prepare() must run before each showing: it takes the picture, sizes the dialog through
 * fitToContents() and places it relative to the main window.
 */
#include "gui/BackgroundDialog.h"

#include "gui/ProgramFont.h"

#include <QLabel>
#include <QPixmap>

namespace rz {

BackgroundDialog::BackgroundDialog(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_imBack(new QLabel(this))
    , m_title(new QLabel(title, this))
{
    setFont(programFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_imBack->move(0, 0);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(titlePalette);
    m_title->move(14, 11);
    m_title->adjustSize();
}

BackgroundDialog::~BackgroundDialog() = default;

void BackgroundDialog::prepare(const QWidget &mainWindow, const QPixmap &background)
{
    m_imBack->setPixmap(background);
    m_imBack->adjustSize();
    // The picture has to lie beneath its sibling controls, whatever order they were created in, or
    // it would cover them.
    m_imBack->lower();
    fitToContents();
    move(mainWindow.x() + 112, mainWindow.y() + 172);
}

void BackgroundDialog::fitToContents()
{
    // The background picture, and the controls with a small margin where they reach beyond it.
    QRect area = m_imBack->pixmap().isNull() ? QRect() : m_imBack->geometry();
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : controls) {
        if (control != m_imBack && !area.contains(control->geometry()))
            area = area.united(control->geometry().adjusted(0, 0, 5, 5));
    }
    // QRect::right() is left plus width minus 1, so a picture 300 wide at x 0 has right 299 and
    // gives width 300.
    setFixedSize(area.right() + 1, area.bottom() + 1);
}

} // namespace rz
