/*
 * Matches addresses by substring, skipping empty roots because an empty string is contained in
 * every address.
 */
#include "core/content/ServerHistory.h"

namespace rz {

bool isServerHistoryEntry(const QString &address, const QStringList &serverRoots)
{
    for (const QString &root : serverRoots) {
        if (!root.isEmpty() && address.contains(root, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace rz
