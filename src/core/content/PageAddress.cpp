#include "core/content/PageAddress.h"

#include "base/DateValue.h"
#include "core/content/MachineId.h"

namespace rz {

QString serverAddress(const QString &root)
{
    if (root.isEmpty() || root.startsWith(QLatin1String("https://")))
        return root;
    return QStringLiteral("http://") + root;
}

QString buildQuery(const QString &page, const AppState &state, const MachineFacts &facts)
{
    return QStringLiteral("?p=") + page + QStringLiteral("&version=")
        + QString::number(SettingsRecord::CurrentVersion) + QStringLiteral("&giud=") + getMachineId(facts)
        + QStringLiteral("&style=") + state.skinStyle + QStringLiteral("&ni=")
        + QString::number(state.settings.newsIndex()) + QStringLiteral("&ft=")
        + QString::number(state.newDay);
}

QString birthDatePart(double bornDate)
{
    const QDate date = fromDateValue(bornDate).date();
    if (!date.isValid())
        return QStringLiteral("&bd=0000-00-00");
    return QStringLiteral("&bd=")
        + QStringLiteral("%1-%2-%3")
              .arg(date.year(), 4, 10, QLatin1Char('0'))
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString pageAddress(const QString &page, const AppState &state, const MachineFacts &facts)
{
    QString address = serverAddress(state.currentServerRoot()) + buildQuery(page, state, facts);
    if (page == QStringView(PageInfo) && state.settings.showHoroscope())
        address += birthDatePart(state.settings.bornDate());
    return address;
}

QString querySuffix(const QString &address)
{
    // A request made while there was no root is its query alone.
    if (address.startsWith(QLatin1String("?p=")))
        return address;
    const qsizetype at = address.indexOf(QLatin1String("/?p="));
    return at < 0 ? QString() : address.mid(at + 1);
}

QString repeatAddress(const QString &lastAddress, const AppState &state)
{
    return serverAddress(state.currentServerRoot()) + querySuffix(lastAddress);
}

QString linkAddress(const QString &pathAndQuery, const AppState &state)
{
    const QString server = serverAddress(state.currentServerRoot());
    return server.isEmpty() ? QString() : server + pathAndQuery;
}

} // namespace rz
