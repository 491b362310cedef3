/*
 * Turns a failed page load into a kind and then into the Polish sentence the user reads.
 * loadFailureKindOfCode() sorts the web view's number into a kind, and loadFailureText() picks the
 * sentence by that kind, filling in the server's name and, for some kinds, the number itself.
 * Nothing is kept between calls.
 */
#include "core/content/LoadFailure.h"

#include "core/content/WebView.h"

namespace rz {

namespace {

// Network error codes of the web engine.
constexpr int NetworkChanged = -21;
constexpr int TimedOutCode = -7;
constexpr int ConnectionRefused = -102;
constexpr int NameNotResolved = -105;
constexpr int InternetDisconnected = -106;
constexpr int AddressUnreachable = -109;
constexpr int ConnectionTimedOut = -118;
constexpr int NameResolutionFailed = -137;

// Starts with a space because it is appended straight after a finished sentence.
const QString WhereServersAreSet = QStringLiteral(" Serwery ustawisz w konfiguracji, na stronie „Serwery”.");

} // namespace

LoadFailureKind loadFailureKindOfCode(int code)
{
    // The ranges do not overlap, so the sign tells the sources apart: 404 is an error status,
    // while -105 goes on to the switch.
    if (code >= 100 && code < 600)
        return LoadFailureKind::ErrorStatus;
    switch (code) {
    case WebView::PageTooCostlyError:
        return LoadFailureKind::TooCostly;
    case InternetDisconnected:
    case NetworkChanged:
    case AddressUnreachable:
        return LoadFailureKind::NoNetwork;
    case NameNotResolved:
    case NameResolutionFailed:
        return LoadFailureKind::NameNotFound;
    case ConnectionRefused:
        return LoadFailureKind::Refused;
    case ConnectionTimedOut:
    case TimedOutCode:
        return LoadFailureKind::TimedOut;
    // An unknown code is no error here; its number still reaches the user through the closing
    // sentence of loadFailureText().
    default:
        return LoadFailureKind::Other;
    }
}

QString failedServerName(const LoadFailure &failure)
{
    QString name = failure.serverRoot;
    // Only one slash goes: "host/path/" becomes "host/path", and an empty root stays empty.
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return name;
}

QString loadFailureText(const LoadFailure &failure)
{
    const QString server = failedServerName(failure);
    switch (failure.kind) {
    case LoadFailureKind::None:
    case LoadFailureKind::NoNetwork:
        return QStringLiteral("Program nie może połączyć się z głownym serwerem. Sprawdź, czy komputer jest "
                              "podłączony do Internetu.");
    case LoadFailureKind::NoServer:
        return QStringLiteral("Lokalna treść programu jeszcze nie działa.") + WhereServersAreSet;
    case LoadFailureKind::NameNotFound:
        return QStringLiteral("Nie ma serwera o nazwie %1: ta nazwa nie istnieje.").arg(server)
            + WhereServersAreSet;
    case LoadFailureKind::Refused:
        return QStringLiteral("Serwer %1 odmawia połączenia.").arg(server) + WhereServersAreSet;
    case LoadFailureKind::TimedOut:
        return QStringLiteral("Serwer %1 nie odpowiedział w wyznaczonym czasie.").arg(server)
            + WhereServersAreSet;
    case LoadFailureKind::ErrorStatus:
        // Both values go into one arg() call, so a percent sign followed by a digit in the
        // server's name is not taken for a place to fill.
        return QStringLiteral("Serwer %1 odpowiedział błędem %2.").arg(server, QString::number(failure.code))
            + WhereServersAreSet;
    case LoadFailureKind::NotContentPage:
        return QStringLiteral("Serwer %1 odpowiada, ale nie jest serwerem treści programu.").arg(server)
            + WhereServersAreSet;
    case LoadFailureKind::TooCostly:
        return QStringLiteral("Strona z serwera %1 była zbyt duża i została przerwana.").arg(server)
            + WhereServersAreSet;
    // Leaves the switch for the general sentence below. With no default label, a compiler can warn
    // when a new kind is left out.
    case LoadFailureKind::Other:
        break;
    }
    return QStringLiteral("Połączenie z serwerem %1 nie powiodło się (błąd %2).")
               .arg(server, QString::number(failure.code))
        + WhereServersAreSet;
}

} // namespace rz
