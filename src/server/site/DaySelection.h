#pragma once

#include <QList>
#include <QtGlobal>

namespace rz::server {

// Which entries of a collection of poolSize entries a day shows: perDay positions (fewer when the
// collection is smaller), the same for the same day, and none of them shown the day before or the
// days after until the whole collection has been shown (while poolSize >= 2 * perDay). The days walk
// one fixed order of the collection that scatters its neighbours, so entries that follow each other
// in a file (a series on one theme) do not come together.
QList<qsizetype> daySelection(qsizetype poolSize, int perDay, qint64 dayNumber);

} // namespace rz::server
