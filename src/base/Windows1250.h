#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace rz {

// Records keep their texts as Windows-1250 bytes; these convert at the edges.
QString fromWindows1250(QByteArrayView bytes);
// Characters Windows-1250 cannot hold become '?'.
QByteArray toWindows1250(const QString &text);

} // namespace rz
