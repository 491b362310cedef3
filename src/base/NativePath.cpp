#include "base/NativePath.h"

#include <QFile>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>

namespace rz {

namespace {

const QString DescriptorFolder = QStringLiteral("/proc/self/fd/");

// Bytes that Qt's file names give back unchanged.
bool isFileNameText(const QByteArray &bytes)
{
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

constexpr char16_t EscapeBase = 0xDC00;

} // namespace

QString pathFromNative(const QByteArray &bytes, MissingFolders missing)
{
    if (isFileNameText(bytes))
        return QFile::decodeName(bytes);
    // The names after the last one that is no UTF-8 are spelled as they are; the ones up to it are
    // reached through a descriptor.
    qsizetype end = bytes.size();
    for (qsizetype start = bytes.size(); start >= 0; --start) {
        if (start == 0 || bytes.at(start - 1) == '/') {
            if (!isFileNameText(bytes.mid(start, end - start)))
                break;
            end = start - 1;
        }
    }
    const QByteArray reached = bytes.left(end);
    if (missing == MissingFolders::Create) {
        // Qt cannot make them: it would make the folders its own spelling names.
        for (qsizetype slash = reached.indexOf('/', 1); slash != -1; slash = reached.indexOf('/', slash + 1))
            ::mkdir(reached.left(slash).constData(), 0700);
        ::mkdir(reached.constData(), 0700);
    }
    const int fd = ::open(reached.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return QFile::decodeName(bytes);
    return DescriptorFolder + QString::number(fd) + QFile::decodeName(bytes.mid(end));
}

QString argumentFromNative(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        // One character of UTF-8 from here (one to four bytes), or else one byte kept as an escape.
        qsizetype length = 1;
        while (length <= 4 && !isFileNameText(bytes.mid(at, length)))
            ++length;
        if (length <= 4 && at + length <= bytes.size()) {
            text += QFile::decodeName(bytes.mid(at, length));
            at += length;
        } else {
            text += QChar(char16_t(EscapeBase + std::uint8_t(bytes.at(at))));
            ++at;
        }
    }
    return text;
}

QByteArray nativeFromArgument(const QString &argument)
{
    QByteArray bytes;
    bytes.reserve(argument.size());
    qsizetype textStart = 0;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        const char16_t c = argument.at(i).unicode();
        const bool escape = c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF
            && (i == 0 || !argument.at(i - 1).isHighSurrogate());
        if (!escape)
            continue;
        bytes += QFile::encodeName(argument.mid(textStart, i - textStart));
        bytes += char(c - EscapeBase);
        textStart = i + 1;
    }
    bytes += QFile::encodeName(argument.mid(textStart));
    return bytes;
}

QString displayPath(const QString &path)
{
    if (!path.startsWith(DescriptorFolder))
        return path;
    qsizetype end = DescriptorFolder.size();
    while (end < path.size() && path.at(end).isDigit())
        ++end;
    const QString target = QFile::symLinkTarget(path.left(end));
    return target.isEmpty() ? path : target + path.mid(end);
}

} // namespace rz
