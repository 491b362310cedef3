#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace rz::server {

// File names of the note icons under images/, in the order of the note types
// (event, meeting, anniversary, birthday, task).
QStringList noteIconNames();

// The 12 by 12 picture of a note icon, or a null picture for an unknown name.
QImage drawNoteIcon(const QString &name);

} // namespace rz::server
