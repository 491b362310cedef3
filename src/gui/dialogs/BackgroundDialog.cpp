/*
 * Puts a picture behind a dialog's controls, fixes the dialog's size to hold both and only then
 * places the dialog, so that placement works with the final size.
 */
#include "gui/dialogs/BackgroundDialog.h"

#include "gui/dialogs/DialogLook.h"
#include "gui/dialogs/DialogPlacement.h"

#include <QLabel>
#include <QPixmap>

namespace rz {

BackgroundDialog::BackgroundDialog(const QString &title, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_background(new QLabel(this))
    , m_title(new QLabel(title, this))
{
    setDialogLook(*this);
    m_background->setObjectName(QStringLiteral("imBack"));
    m_background->move(0, 0);
    setHeadingLook(*m_title);
}

BackgroundDialog::~BackgroundDialog() = default;

void BackgroundDialog::prepare(QWidget &mainWindow, const QPixmap &background)
{
    m_background->setPixmap(background);
    m_background->adjustSize();
    m_background->lower();
    fitToContents();
    placeDialog(*this, mainWindow, DialogOffset);
}

void BackgroundDialog::fitToContents()
{
    // The background picture, and the controls with a small margin where they reach beyond it.
    QRect area = m_background->pixmap().isNull() ? QRect() : m_background->geometry();
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *control : controls) {
        // A control wholly inside the area adds nothing. One that sticks out extends it to its own
        // far edges plus 5: over a picture 300 wide, a control at 290 that is 20 wide makes the
        // dialog 315 wide.
        if (control != m_background && !area.contains(control->geometry()))
            area = area.united(control->geometry().adjusted(0, 0, 5, 5));
    }
    // QRect's right and bottom name the last pixel inside, so the size is one more.
    setFixedSize(area.right() + 1, area.bottom() + 1);
}

} // namespace rz
