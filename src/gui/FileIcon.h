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

// An icon made of picture files that reads none of them until one of its pictures is asked for.
// The program's first picture read also sets up Qt's image readers (a few milliseconds); at start
// that is left to the thread that decodes the skin, and icons nobody draws cost nothing.
QIcon fileIcon(const QList<IconFile> &files);

} // namespace rz
