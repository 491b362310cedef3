#pragma once

#include <QString>
#include <QStringList>

namespace rz {

// Whether a browsing-history entry is one of the content servers' pages: its address contains any
// of the server roots anywhere, letter case counting. The title is not looked at.
bool isServerHistoryEntry(const QString &address, const QStringList &serverRoots);

} // namespace rz
