#pragma once

#include <QString>
#include <QStringList>

namespace rz::desktopentry {

// The Exec value for program and arguments: each part quoted when it needs it, following the
// desktop entry rules, so a path with blanks, quotes or dollar signs runs as given. The program is
// always quoted; "%" is doubled so no argument turns into a field code.
QString execLine(const QString &program, const QStringList &arguments);

// A string value of a desktop entry: backslashes doubled, line breaks written as escapes.
QString value(const QString &text);

} // namespace rz::desktopentry
