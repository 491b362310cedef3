/*
 * Settles the main window's position, the tray's picture and texts, and the first-day check from
 * plain values passed in, keeping no state.
 */
#include "core/app/WindowRules.h"

#include "base/DateValue.h"
#include "base/ProgramCaption.h"

namespace rz {

QPoint mainWindowPosition(QSize workArea, QSize window, bool centred)
{
    // A 1000 by 700 work area and a 400 by 300 window give 300, 200.
    if (centred)
        return { (workArea.width() - window.width()) / 2, (workArea.height() - window.height()) / 2 };
    return { workArea.width() - window.width() - 5, workArea.height() - window.height() - 5 };
}

int trayPictureIndex(bool ready, int osClass)
{
    const int picture = ready ? 1 : 0;
    // Ready in class 3 gives 1 + 2 = 3; ready in class 1 stays 1.
    return osClass >= 2 && osClass <= 4 ? picture + 2 : picture;
}

QString trayHint(bool ready)
{
    return ready ? QStringLiteral("Rozbudzik! - Gotowe!") : QStringLiteral("Rozbudzik! - Pobieranie...");
}

QString trayBalloonTitle()
{
    return programCaption();
}

QString trayBalloonText()
{
    return QStringLiteral("Ikona w obszarze powiadomień, pokazuje Ci stan programu Rozbudzik!\r\n"
                          "Gdy humor zostanie pobrany z Internetu, ikona ta zmieni się z szarej na kolorową. "
                          "Teraz wystarczy ją kliknąć, by otworzyć program Rozbudzik!");
}

bool isFirstDayOfUse(double firstRunDate, const QDateTime &now)
{
    // Days are compared, not 24 hours: a first run just before midnight stops counting just after
    // it.
    return calendarDay(firstRunDate) == calendarDay(toDateValue(now));
}

} // namespace rz
