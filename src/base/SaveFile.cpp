#include "base/SaveFile.h"

#include "base/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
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

} // namespace

bool saveFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("Cannot create folder %1").arg(folder));
    removeStaleTemporaries(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool copyFileAtomically(const QString &source, const QString &target)
{
    QFile in;
    if (openRegularFile(source, in) != RegularFileOpen::Opened)
        return false;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    removeStaleTemporaries(target);
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    while (!(chunk = in.read(1 << 16)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError || !in.atEnd()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

bool moveFile(const QString &source, const QString &target)
{
    // QFile::rename refuses an existing target; rename(2) replaces it atomically.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

} // namespace rz
