/*
 * Turns typed server addresses into roots, picks the list of roots to try, and reads and writes
 * the servers file. The file and ServerChoice hold the configured addresses as text; they pass
 * through serverRootFromAddress only when roots are asked for, so a mistyped one is kept but not
 * used. Roots from the environment are converted before they are set.
 */
#include "core/app/ServerChoice.h"

#include "base/NativePath.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"

#include <QFile>
#include <QUrl>

namespace rz {

std::optional<QString> serverRootFromAddress(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    // Looks for "://" and not just a colon, since "host:8701" would otherwise be read as a URL
    // with the scheme "host".
    const bool hasScheme = text.contains(QLatin1String("://"));
    const QUrl url(hasScheme ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // port() is -1 when none is given, which passes; only an explicit 0 is refused here.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() || url.port() == 0)
        return std::nullopt;
    QString root = url.authority(QUrl::FullyEncoded) + url.path(QUrl::FullyEncoded);
    if (!root.endsWith(u'/'))
        root += u'/';
    if (scheme == u"https")
        root.prepend(QStringLiteral("https://"));
    return root;
}

QStringList ServerChoice::namedRoots() const
{
    QStringList roots;
    for (const QString &address : m_named) {
        // Counts the roots found, not the addresses seen, so an invalid entry does not use up a
        // place.
        if (roots.size() == Places)
            break;
        if (const std::optional<QString> root = serverRootFromAddress(address))
            roots << *root;
    }
    return roots;
}

bool ServerChoice::usesLocalContent() const
{
    return m_environment.isEmpty() && namedRoots().isEmpty();
}

QStringList ServerChoice::roots() const
{
    // Returned whole: the limit of Places applies to the configured servers, not to these.
    if (!m_environment.isEmpty())
        return m_environment;
    QStringList roots = namedRoots();
    if (roots.isEmpty()) {
        for (int i = 0; i < Places; ++i)
            roots << m_localRoot;
    }
    return roots;
}

QStringList environmentServerRoots()
{
    QStringList roots;
    const QStringList parts = qEnvironmentVariable("ROZBUDZIK_SERVERS").split(u',', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Blanks around a part are trimmed inside serverRootFromAddress.
        if (const std::optional<QString> root = serverRootFromAddress(part))
            roots << *root;
    }
    return roots;
}

std::optional<QStringList> readServersFile(const QString &path, QString *error)
{
    QFile file;
    switch (openRegularFile(path, file)) {
    case RegularFileOpen::Opened:
        break;
    case RegularFileOpen::Missing:
        return QStringList();
    case RegularFileOpen::NotRegular:
        if (error)
            *error
                = QStringLiteral("w miejscu pliku serwerów %1 nie ma zwykłego pliku").arg(displayPath(path));
        return std::nullopt;
    case RegularFileOpen::Denied:
    case RegularFileOpen::Failed:
        break;
    }
    // A servers file is a few lines; anything much longer is not one.
    constexpr qint64 MaxBytes = 64 * 1024;
    const QByteArray bytes = file.isOpen() ? file.read(MaxBytes) : QByteArray();
    // read() may return few or no bytes both for a short file and after a failure, so error()
    // tells them apart.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("nie można odczytać pliku serwerów %1").arg(displayPath(path));
        return std::nullopt;
    }
    QStringList addresses;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (const QString &line : lines) {
        // Trimming also removes the "\r" of files with Windows line ends.
        const QString address = line.trimmed();
        if (!address.isEmpty())
            addresses << address;
    }
    return addresses;
}

// A list without addresses writes an empty file, which reads back as an empty list.
bool writeServersFile(const QString &path, const QStringList &addresses, QString *error)
{
    QByteArray bytes;
    for (const QString &address : addresses) {
        if (!address.trimmed().isEmpty())
            bytes += address.trimmed().toUtf8() + '\n';
    }
    return saveFileAtomically(path, bytes, error);
}

} // namespace rz
