#include "core/skins/SkinInstaller.h"

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "core/skins/SkinFileReader.h"
#include "core/skins/TQXSkin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace rz {

namespace {

const QString SkinEnding = QStringLiteral(".qxskin");

// The same file, by path or through links.
bool sameFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool safeFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}

// The name of the installed copy: only skin files are ever written into the program folder, so no
// other file of it (the notes file above all) can be replaced by one.
QString installedName(const QString &name)
{
    return name.endsWith(SkinEnding, Qt::CaseInsensitive) ? name : name + SkinEnding;
}

// The bytes of a regular file of at most maxSize bytes; nothing when it is larger or unreadable.
std::optional<QByteArray> readSmallFile(const QString &path, qint64 maxSize)
{
    QFile file;
    if (openRegularFile(path, file) != RegularFileOpen::Opened || file.size() > maxSize)
        return std::nullopt;
    QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// Nothing at the target, or a skin file (even a damaged one) that the new one may replace.
bool mayReplace(const QString &target)
{
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file;
    return openRegularFile(target, file) == RegularFileOpen::Opened
        && startsLikeSkinFile(file.read(SkinFileStartSize));
}

// The skins of the bytes, or the reader's error.
bool readSkins(QByteArrayView bytes, TQXSkin &skins, QString *error)
{
    return skins.items().loadFromBytes(bytes, error);
}

} // namespace

SkinInstallQuestion askSkinInstall(const QString &path, AppState &state)
{
    // A file reached through a descriptor (its name is no UTF-8) is named as the user sees it.
    const QString shown = displayPath(path);
    const QString name = shown.mid(shown.lastIndexOf(u'/') + 1);
    QString folder = state.paths.programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString target = folder + installedName(name);

    if (safeFileName(name) && sameFile(path, target)) {
        // Already installed: choose its first skin and start as usual.
        TQXSkin skins;
        QString error;
        const std::optional<QByteArray> bytes = readSmallFile(path, MaxInstalledSkinSize);
        if (bytes && readSkins(*bytes, skins, &error) && skins.items().count() > 0)
            state.settings.setSkinName(skins.items().item(0).name().left(SettingsRecord::SkinNameCapacity));
        return {};
    }
    return { true, QStringLiteral("Czy chcesz zainstalować powłokę \"%1\"?").arg(name), path, name, target };
}

SkinInstallResult answerSkinInstall(const SkinInstallQuestion &question, bool yes, AppState &state)
{
    SkinInstallResult result;
    // Nothing was asked: the file is installed already and the user interface starts.
    if (!question.ask)
        return result;
    state.runUi = false;
    if (!yes)
        return result;
    // Not a file at all, or a huge one: nothing is tried and the failure message says so. What was
    // read and checked is what gets written.
    const std::optional<QByteArray> bytes
        = safeFileName(question.name) ? readSmallFile(question.source, MaxInstalledSkinSize) : std::nullopt;
    if (bytes) {
        TQXSkin skins;
        if (readSkins(*bytes, skins, &result.readerError) && mayReplace(question.target))
            result.installed = saveFileAtomically(question.target, *bytes);
    }
    result.message = result.installed ? QStringLiteral("Instalacja powłoki zakończona sukcesem.")
                                      : QStringLiteral("Instalacja powłoki nie powiodła się.");
    return result;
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
