#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QPixmap;

namespace rz {

// A dialog of the program: borderless and white, with the applied skin's dialog background at the
// top left and the title in white bold type over it at 14, 11. It takes the background's size, grown
// where a control reaches beyond it.
class BackgroundDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BackgroundDialog)

public:
    // Where the dialogs open, from the main window's top-left corner.
    static constexpr QPoint DialogOffset { 112, 172 };

    // Before showing: the background becomes a copy of the given picture, and the dialog goes to
    // 112, 172 from the main window's top-left corner (inside the main window where the window
    // system places windows itself, see placeDialog).
    void prepare(QWidget &mainWindow, const QPixmap &background);

protected:
    BackgroundDialog(const QString &title, QWidget *parent);
    ~BackgroundDialog() override;

    // Sizes the dialog to the background and the controls placed on it.
    void fitToContents();

private:
    QLabel *m_background;
    QLabel *m_title;
};

} // namespace rz
