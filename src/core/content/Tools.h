#pragma once

#include "core/app/AppState.h"
#include "core/platform/MachineFacts.h"

#include <QString>
#include <QStringList>

namespace rz {

// The three content server roots built into the program, in the order they are tried.
QStringList builtinServerRoots();
// The roots in ROZBUDZIK_SERVERS (comma-separated; blanks around a root ignored; a missing final "/"
// added), or the built-in ones when the variable is unset or names no root.
QStringList serverListFromEnvironment();

// Page names of the content servers.
inline constexpr char16_t PageHumour[] = u"humour";
inline constexpr char16_t PageInfo[] = u"info";
inline constexpr char16_t PageHelp[] = u"help";

// "?p=PAGE&version=30&giud=ID&style=STYLE&ni=N&ft=D"; no value is escaped.
QString buildQuery(const QString &page, const AppState &state, const MachineFacts &facts);
// "&bd=YYYY-MM-DD" for a birth date value.
QString birthDatePart(double bornDate);
// The full address of a page request on the current root; the info page carries the birth date
// when the horoscope is asked for.
QString pageAddress(const QString &page, const AppState &state, const MachineFacts &facts);
// The query of a page request address (from the "?" of its first "/?p=" on), empty when it has none.
QString querySuffix(const QString &address);
// "http://" + the current root + the query of lastAddress: the same request on the current server.
QString repeatAddress(const QString &lastAddress, const AppState &state);
// "http://" + the current root + pathAndQuery, for the links that open outside the program.
QString linkAddress(const QString &pathAndQuery, const AppState &state);

// 32 uppercase hexadecimal digits: MD4 over "QX", the product id, the host name, the size of the
// system volume and the user name.
QString getMachineId(const MachineFacts &facts);
QString currentUserName(const MachineFacts &facts);
// The system version class 0 to 4 from its major and minor numbers.
int getOsClass(int major, int minor);

} // namespace rz
