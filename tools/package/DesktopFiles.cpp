// rozbudzik-desktop-files: writes the skin file type's files as the program registers them for a
// user, for a system-wide installation: DATA/mime/packages/rozbudzik-qxskin.xml (shared-mime-info)
// and DATA/applications/rozbudzik-qxskin.desktop (opens skin files with "PROGRAM /install_skin").
// The build runs it for the package.
#include "base/SaveFile.h"
#include "core/platform/linux/XdgFileTypeRegistration.h"
#include "core/skins/SkinInstaller.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

constexpr char Usage[] = "usage: rozbudzik-desktop-files PROGRAM DATA_FOLDER\n";

bool save(const QString &path, const QString &text)
{
    QString why;
    if (rz::saveFileAtomically(path, text.toUtf8(), &why))
        return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(why));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        std::printf("%sWrites the skin file type of the program installed as PROGRAM (an absolute\n"
                    "path, /usr/bin/rozbudzik) into DATA_FOLDER (share/ of the installation):\n"
                    "mime/packages/rozbudzik-qxskin.xml and applications/rozbudzik-qxskin.desktop.\n",
            Usage);
        return 0;
    }
    if (args.size() != 2 || args[0].startsWith(u'-') || args[1].startsWith(u'-')) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const rz::FileTypeInfo type = rz::skinFileType(args[0]);
    const rz::XdgFileTypeRegistration files(args[1], QString());
    const bool mime
        = save(files.mimePackagePath(type.extension), rz::XdgFileTypeRegistration::mimePackageText(type));
    const bool entry
        = save(files.desktopEntryPath(type.extension), rz::XdgFileTypeRegistration::desktopEntryText(type));
    return mime && entry ? 0 : 1;
}
