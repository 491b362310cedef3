/*
 * Keeps the autostart entry as one desktop file at the given path: setting a command rewrites it
 * whole, removing deletes it.
 */
#include "core/platform/linux/DesktopAutostart.h"

#include "base/SaveFile.h"
#include "core/platform/linux/DesktopEntryText.h"

#include <QFile>

namespace rz {

DesktopAutostart::DesktopAutostart(QString path)
    : m_path(std::move(path))
{
}

QString DesktopAutostart::execLine(const QString &program, const QStringList &arguments)
{
    return desktopentry::execLine(program, arguments);
}

bool DesktopAutostart::setCommand(const QString &program, const QStringList &arguments)
{
    // Two layers of escaping, in this order: execLine quotes for the Exec rules, then value()
    // escapes for the file's string syntax. A "$" in the program path becomes "\$" and is stored
    // as "\\$".
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Rozbudzik!\n"
                                         "Exec=%1\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopentry::value(execLine(program, arguments)));
    return saveFileAtomically(m_path, entry.toUtf8());
}

bool DesktopAutostart::remove()
{
    // QFile::remove fails on a missing file, so absence is tested first and counts as success.
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

} // namespace rz
