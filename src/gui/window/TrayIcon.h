#pragma once

#include <QIcon>
#include <QObject>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace rz {

// The notification-area icon of the main window: grey while the first page is fetched, coloured once
// a page is ready, with its hint, the first-day balloon and the menu "&Open" (default, bold) /
// "&Exit". On a desktop without a tray it stays hidden and does nothing.
class TrayIcon final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)

public:
    TrayIcon(bool available, QObject *parent = nullptr);
    ~TrayIcon() override;

    // The tray pictures: grey and coloured in few colours, then grey and coloured in full colour.
    static QIcon picture(int index);

    bool isAvailable() const { return m_available; }
    // Picture and hint; index is one of picture()'s.
    void setState(int pictureIndex, const QString &hint);
    void setVisible(bool visible);
    void showBalloon(const QString &title, const QString &text);

Q_SIGNALS:
    // A click on the icon or "&Open".
    void openRequested();
    // "&Exit".
    void exitRequested();

private:
    bool m_available;
    QSystemTrayIcon *m_icon;
    QMenu *m_menu;
};

} // namespace rz
