/*
 * Wraps a QSystemTrayIcon and its small menu behind two signals. The constructor builds both and
 * starts on picture 0; after that the owner pushes state in through setState and setVisible, and
 * clicks come back out as openRequested or exitRequested. Nothing shows until setVisible(true) is
 * called, and the availability given at construction can veto that.
 */
#include "gui/window/TrayIcon.h"

#include "gui/widgets/FileIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace rz {

TrayIcon::TrayIcon(bool available, QObject *parent)
    : QObject(parent)
    , m_available(available)
    , m_icon(new QSystemTrayIcon(picture(0), this))
    , m_menu(new QMenu)
{
    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_menu->setObjectName(QStringLiteral("pmTray"));
    QAction *open = m_menu->addAction(QStringLiteral("&Open"));
    m_menu->addSeparator();
    QAction *exit = m_menu->addAction(QStringLiteral("&Exit"));
    // The default item, drawn bold.
    m_menu->setDefaultAction(open);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
    connect(open, &QAction::triggered, this, &TrayIcon::openRequested);
    connect(exit, &QAction::triggered, this, &TrayIcon::exitRequested);

    // The icon does not take ownership of the menu, hence the delete in the destructor.
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A double click or a request for the context menu arrives with another reason and is
        // ignored here.
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT openRequested();
    });
}

// The menu has no parent widget (the tray owns no window); it goes with the icon.
TrayIcon::~TrayIcon()
{
    delete m_menu;
}

QIcon TrayIcon::picture(int index)
{
    static const char *const names[] = { "downloading-lowcolour", "ready-lowcolour", "downloading", "ready" };
    // An index outside the table is pulled to its nearest end: -1 gives entry 0 and 7 gives entry
    // 3.
    const QString name = QString::fromLatin1(names[qBound(0, index, 3)]);
    return fileIcon({ { QStringLiteral(":/tray/%1-16.png").arg(name), QSize(16, 16) },
        { QStringLiteral(":/tray/%1-32.png").arg(name), QSize(32, 32) } });
}

void TrayIcon::setState(int pictureIndex, const QString &hint)
{
    m_icon->setIcon(picture(pictureIndex));
    m_icon->setToolTip(hint);
}

void TrayIcon::setVisible(bool visible)
{
    m_icon->setVisible(visible && m_available);
}

void TrayIcon::showBalloon(const QString &title, const QString &text)
{
    m_icon->showMessage(title, text, QSystemTrayIcon::Information, 10000);
}

} // namespace rz
