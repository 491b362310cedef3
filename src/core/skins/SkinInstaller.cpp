#include "core/skins/SkinInstaller.h"

#include "base/SaveFile.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/TQXSkin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rz {

namespace {

const QString Caption = QStringLiteral("Rozbudzik!");

// The same file, by path or through links.
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The file's skins, or the reader's error.
bool readSkinFile(const QString &path, TQXSkin &skins, QString *error)
{
    try {
        skins.items().loadFromFile(path);
        return true;
    } catch (const SkinFileError &e) {
        *error = e.message();
        return false;
    }
}

bool safeFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

void installSkinFile(const QString &path, AppState &state, MessageBoxes &messages)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    QString folder = state.paths.programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString target = folder + name;

    if (safeFileName(name) && sameFile(path, target)) {
        // Already installed: choose its first skin and start as usual.
        TQXSkin skins;
        QString error;
        if (readSkinFile(path, skins, &error) && skins.items().count() > 0)
            state.settings.setSkinName(skins.items().item(0).name().left(SettingsRecord::SkinNameCapacity));
        return;
    }

    const MessageAnswer answer
        = messages.show(QStringLiteral("Czy chcesz zainstalować powłokę \"%1\"?").arg(name), Caption,
            MessageIcon::Question, MessageButtons::YesNo);
    if (answer == MessageAnswer::Yes) {
        TQXSkin skins;
        QString error;
        bool installed = false;
        // Not a file at all, or a huge one: the copy is not tried and the failure message says so.
        const QFileInfo source(path);
        if (safeFileName(name) && source.isFile() && source.size() <= MaxInstalledSkinSize) {
            if (readSkinFile(path, skins, &error))
                installed = copyFileAtomically(path, target);
            else
                messages.show(error, Caption, MessageIcon::Error);
        }
        if (installed)
            messages.show(
                QStringLiteral("Instalacja powłoki zakończona sukcesem."), Caption, MessageIcon::Information);
        else
            messages.show(
                QStringLiteral("Instalacja powłoki nie powiodła się."), Caption, MessageIcon::Warning);
    }
    state.runUi = false;
}

FileTypeInfo skinFileType(const QString &programPath)
{
    return { QStringLiteral("qxskin"), QStringLiteral("Powłoka programu Rozbudzik!"),
        QStringLiteral("&Instaluj"), programPath, QStringLiteral("/install_skin"), QString(),
        QStringLiteral("Rozbudzik - zbiór powłok") };
}

void registerSkinFileType(PlatformServices &services, const ProgramPaths &paths)
{
    if (services.fileTypes)
        services.fileTypes->registerFileType(skinFileType(paths.executableFile));
}

} // namespace rz
