/*
 * Creates the program folder on demand and finds the licence text by trying candidate paths in
 * order, with the existence test passed in so that the search can run without real files.
 */
#include "core/platform/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>

namespace rz {

QString ProgramPaths::ensureProgramFolder() const
{
    // Also creates missing parents, and succeeds when the folder already exists.
    QDir().mkpath(programFolder);
    return programFolder;
}

QString ProgramPaths::licenceFile(const FileExists &exists) const
{
    static const QString name = QStringLiteral("licencja.txt");
    const QString beside = executableFolder + name;
    // From "/opt/bin/" the second candidate becomes "/opt/share/doc/rozbudzik/licencja.txt".
    const QStringList candidates { beside,
        QDir::cleanPath(executableFolder + QStringLiteral("../share/doc/rozbudzik/") + name),
        QStringLiteral("/usr/share/doc/rozbudzik/") + name };
    for (const QString &path : candidates) {
        if (exists(path))
            return path;
    }
    return beside;
}

QString ProgramPaths::licenceFile() const
{
    return licenceFile([](const QString &path) { return QFileInfo(path).isFile(); });
}

} // namespace rz
