#pragma once

#include "core/platform/FileTypeRegistration.h"

#include <QStringList>
#include <functional>

namespace rz {

// A file type on a freedesktop.org desktop: a shared-mime-info package under
// XDG_DATA_HOME/mime/packages with the type's glob and description, a desktop entry under
// XDG_DATA_HOME/applications whose action runs the program with the switch and the file, and the
// entry made the type's default application in XDG_CONFIG_HOME/mimeapps.list. A default
// application the type had before, when it is another, is kept in the entry as X-Rozbudzik-UndoClass.
// Then the desktop's caches are rebuilt with update-mime-database and update-desktop-database,
// beside the program: it does not wait for them.
class XdgFileTypeRegistration final : public FileTypeRegistration
{
public:
    // Runs one cache tool with its arguments; the default starts it detached when it is installed
    // and discards its output.
    using ToolRunner = std::function<void(const QString &tool, const QStringList &arguments)>;

    static constexpr const char *MimeType = "application/othello";
    static constexpr const char *UndoKey = "X-Rozbudzik-UndoClass";

    XdgFileTypeRegistration(QString dataHome, QString configHome, ToolRunner runTool = runToolQuietly);

    void registerFileType(const FileTypeInfo &type) override;

    // Where the pieces of a type go.
    QString mimePackagePath(const QString &extension) const;
    QString desktopEntryPath(const QString &extension) const;
    QString mimeAppsPath() const { return m_configHome + QStringLiteral("/mimeapps.list"); }
    static QString desktopId(const QString &extension);

    // The texts of the two files: the shared-mime-info package, and the desktop entry with undo as
    // the kept default application (none when empty). The package installs the same texts
    // system-wide.
    static QString mimePackageText(const FileTypeInfo &type);
    static QString desktopEntryText(const FileTypeInfo &type, const QString &undo = {});

    // Starts a cache tool detached, its output discarded; nothing when it is not installed, a
    // warning logged when it is and does not start.
    static void runToolQuietly(const QString &tool, const QStringList &arguments);

private:
    QString m_dataHome;
    QString m_configHome;
    ToolRunner m_runTool;
};

} // namespace rz
