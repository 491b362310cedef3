#pragma once

#include "core/app/AppState.h"
#include "core/platform/MachineFacts.h"

#include <QString>
#include <QStringList>

namespace rz {

// The start of every address on a server root: "http://" and the root, or the root itself when it
// is an https:// one (the requests carry the birth date and the machine's identifier). Empty for an
// empty root, where nothing can be asked.
QString serverAddress(const QString &root);

// Page names of the content servers.
inline constexpr char16_t PageHumour[] = u"humour";
inline constexpr char16_t PageInfo[] = u"info";
inline constexpr char16_t PageHelp[] = u"help";

// "?p=PAGE&version=30&giud=ID&style=STYLE&ni=N&ft=D"; no value is escaped.
QString buildQuery(const QString &page, const AppState &state, const MachineFacts &facts);
// "&bd=YYYY-MM-DD" for a birth date value.
QString birthDatePart(double bornDate);
// The full address of a page request on the current root; the info page carries the birth date
// when the horoscope is asked for. Without a root, the request's query alone.
QString pageAddress(const QString &page, const AppState &state, const MachineFacts &facts);
// The query of a page request address (from the "?" of its first "/?p=" on; an address that is a
// query alone is its own), empty when it has none.
QString querySuffix(const QString &address);
// The current server's address + the query of lastAddress: the same request on the current server.
QString repeatAddress(const QString &lastAddress, const AppState &state);
// The current server's address + pathAndQuery, for the links that open outside the program; empty
// when there is no current root.
QString linkAddress(const QString &pathAndQuery, const AppState &state);

} // namespace rz
