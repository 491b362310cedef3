#include "base/SaveFile.h"

#include "base/NativePath.h"
#include "base/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rz {

namespace {

// Nobody writes a temporary file this long: its save was killed between writing it and renaming it.
constexpr qint64 StaleTemporaryAgeSecs = 10 * 60;

// QSaveFile writes beside the file it replaces, named after it with a dot and six random ASCII
// letters (the temporary file template "name.XXXXXX"), and renames that over the file. On Linux the
// name exists only for the moment of the rename, elsewhere for the whole save.
bool isSaveTemporaryName(QStringView entry, QStringView targetName)
{
    constexpr qsizetype RandomLetters = 6;
    if (entry.size() != targetName.size() + 1 + RandomLetters || !entry.startsWith(targetName)
        || entry[targetName.size()] != u'.')
        return false;
    const QStringView letters = entry.last(RandomLetters);
    return std::all_of(letters.begin(), letters.end(),
        [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

// Removes what killed saves of path left behind: regular files of this user, named as QSaveFile
// names its temporary files for path, that nobody has written for a while.
void removeStaleTemporaries(const QString &path)
{
    // QSaveFile writes where a link leads; so do its temporary files.
    QFileInfo target(path);
    for (int depth = 0; depth < 16 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    const QDir folder = target.absoluteDir();
    const QString name = target.fileName();
    const QDateTime staleBefore = QDateTime::currentDateTimeUtc().addSecs(-StaleTemporaryAgeSecs);
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &entry : entries) {
        if (!isSaveTemporaryName(entry, name))
            continue;
        const QFileInfo candidate(folder.filePath(entry));
        if (candidate.ownerId() == ::getuid() && candidate.lastModified().toUTC() < staleBefore)
            QFile::remove(candidate.filePath());
    }
}

bool failWith(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// Why a write or flush of file just failed. Qt names the system's error only when nothing at all
// was written; for a write cut short its text says nothing, and the error number of the failed
// call (cleared before it) tells.
QString writeErrorText(const QFileDevice &file, int systemError)
{
    const QString text = fileErrorText(file.errorString());
    return text != file.errorString() || systemError == 0 ? text
                                                          : fileErrorText(qt_error_string(systemError));
}

// Renames the temporary file over the target only once every byte has reached the system. Bytes
// still in Qt's write buffer are written by commit() itself, and QSaveFile renames even when that
// last write fails (a full disk): the target would be replaced by a cut or empty file.
bool commitCompletely(QSaveFile &file, QString *error)
{
    errno = 0;
    if (!file.flush()) {
        const QString why = writeErrorText(file, errno);
        file.cancelWriting();
        return failWith(error, why);
    }
    if (!file.commit())
        return failWith(error, fileErrorText(file.errorString()));
    return true;
}

// Writes bytes into file completely; on failure cancels the save.
bool writeCompletely(QSaveFile &file, const QByteArray &bytes, QString *error)
{
    errno = 0;
    if (file.write(bytes) != bytes.size()) {
        const QString why = writeErrorText(file, errno);
        file.cancelWriting();
        return failWith(error, why);
    }
    return true;
}

// Opens a save of path, creating its folder when missing.
bool openSave(QSaveFile &file, QString *error)
{
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    if (!QDir().mkpath(folder))
        return failWith(error, QStringLiteral("nie można utworzyć folderu %1").arg(folder));
    removeStaleTemporaries(file.fileName());
    if (!file.open(QIODevice::WriteOnly))
        return failWith(error, fileErrorText(file.errorString()));
    return true;
}

} // namespace

QString fileErrorText(const QString &systemText)
{
    // Qt describes a failed call by the text of its error number (qt_error_string): the reasons a
    // user can do something about are told in the program's words.
    static const struct
    {
        int code;
        const char *text;
    } known[] = {
        { ENOSPC, "brak miejsca na dysku" },
        { EDQUOT, "wyczerpany przydział miejsca na dysku" },
        { EACCES, "brak uprawnień" },
        { EPERM, "brak uprawnień" },
        { EROFS, "dysk jest tylko do odczytu" },
        { EFBIG, "plik przekroczyłby dozwolony rozmiar" },
        { EIO, "błąd odczytu lub zapisu dysku" },
    };
    for (const auto &k : known) {
        if (systemText == qt_error_string(k.code))
            return QString::fromUtf8(k.text);
    }
    return systemText;
}

QString unwritableReason(const QString &path)
{
    // QSaveFile writes a new file in the folder and refuses to replace a file it could not write
    // in place; its own words for either blame the file, in English. The check is made with the
    // rights the writes are made with (the effective ones).
    const auto readOnly = [](const QString &at) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(at).constData(), W_OK, AT_EACCESS) != 0
            && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (QFileInfo(folder).isDir() && readOnly(folder))
        return QStringLiteral("folder %1 jest tylko do odczytu").arg(displayPath(folder));
    if (file.exists() && !file.isDir() && readOnly(path))
        return QStringLiteral("plik %1 jest tylko do odczytu").arg(displayPath(path));
    return {};
}

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    if (QFileInfo(path).isDir())
        return failWith(error, QStringLiteral("w miejscu pliku jest folder"));
    if (const QString why = unwritableReason(path); !why.isEmpty())
        return failWith(error, why);
    QSaveFile file(path);
    return openSave(file, error) && writeCompletely(file, bytes, error) && commitCompletely(file, error);
}

namespace {

// False with the reason when something other than a regular file (or a link to one) is at path.
bool refuseNotRegular(const QByteArray &nativePath, QString *error)
{
    struct stat status;
    if (::stat(nativePath.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return failWith(error,
            S_ISDIR(status.st_mode) ? QStringLiteral("w miejscu pliku jest folder")
                                    : QStringLiteral("to nie jest zwykły plik, lecz potok, gniazdo lub "
                                                     "urządzenie; nie zostanie zastąpiony"));
    }
    return true;
}

} // namespace

bool saveUserFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return refuseNotRegular(QFile::encodeName(path), error) && saveFileAtomically(path, bytes, error);
}

bool saveUserFileNative(const QByteArray &nativePath, const QByteArray &bytes, QString *error)
{
    const qsizetype slash = nativePath.lastIndexOf('/');
    const QByteArray name = nativePath.mid(slash + 1);
    if (QFile::encodeName(QFile::decodeName(name)) == name)
        return saveUserFile(pathFromNative(nativePath), bytes, error);
    const QString folder
        = pathFromNative(slash < 0 ? QByteArray(".") : nativePath.left(std::max<qsizetype>(slash, 1)));
    const QByteArray target = QFile::encodeName(folder) + '/' + name;
    if (!refuseNotRegular(target, error))
        return false;
    // Named for this process, so that two programs saving into one folder never share it.
    const QString temporary = folder + QStringLiteral("/.rozbudzik-%1.tmp").arg(::getpid());
    if (!saveFileAtomically(temporary, bytes, error))
        return false;
    if (std::rename(QFile::encodeName(temporary).constData(), target.constData()) != 0) {
        const QString why = fileErrorText(qt_error_string(errno));
        QFile::remove(temporary);
        return failWith(error, why);
    }
    return true;
}

bool copyFileAtomically(const QString &source, const QString &target)
{
    QFile in;
    if (openRegularFile(source, in) != RegularFileOpen::Opened)
        return false;
    QSaveFile out(target);
    if (!openSave(out, nullptr))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (!writeCompletely(out, chunk, nullptr))
            return false;
    }
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        out.cancelWriting();
        return false;
    }
    return commitCompletely(out, nullptr);
}

bool moveFile(const QString &source, const QString &target)
{
    // QFile::rename refuses an existing target; rename(2) replaces it atomically.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace rz
