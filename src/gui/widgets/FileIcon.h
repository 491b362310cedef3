#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

namespace rz {

// One picture file of an icon and the size it is drawn for.
struct IconFile
{
    QString path;
    QSize size;
};

// An icon made of picture files that reads none of them until one of its pictures is asked for
// (QIcon::addFile reads each file at once). Icons nobody draws cost nothing, and the start does not
// read pictures on the main thread before its first page request.
QIcon fileIcon(const QList<IconFile> &files);

} // namespace rz
