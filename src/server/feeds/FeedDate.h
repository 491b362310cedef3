#pragma once

#include <QDateTime>
#include <QStringView>

namespace rz::server {

// The moment a feed's date names, in UTC: the RFC 822 form of RSS ("Tue, 05 Jan 2027 07:30:00
// +0100", with the usual zone names and two-digit years) or the RFC 3339 form of Atom and Dublin
// Core ("2027-01-05T07:30:00+01:00", also a bare date). Invalid when it is neither.
QDateTime parseFeedDate(QStringView text);

} // namespace rz::server
