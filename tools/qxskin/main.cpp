// qxskin: skin files for skin authors.
//   qxskin dump FILE              the skins of FILE as JSON on standard output
//   qxskin pack MANIFEST -o FILE  a skin file from a manifest (JSON naming texts, positions, colours
//                                 and picture files) of one or more skins
//   qxskin unpack FILE -o DIR     the pictures of FILE as PNG files and its manifest, DIR/manifest.json
#include "base/SaveFile.h"
#include "base/StreamOutput.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/SkinManifest.h"
#include "core/skins/TItemsCollection.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// Converts between skin files and a JSON manifest with PNG pictures, with an rz::TItemsCollection
// as the form in memory between reading and writing. main picks the command by the number and
// position of the arguments, and each command returns the exit status: 0 for success, 1 when
// reading or writing failed; main itself returns 2 for wrong usage. An rz::SkinFileError is caught
// inside the command and printed on standard error, so it does not mix with the JSON on standard
// output.
constexpr char Usage[] = "usage: qxskin dump FILE\n"
                         "       qxskin pack MANIFEST -o FILE\n"
                         "       qxskin unpack FILE -o DIR\n";
constexpr char Details[]
    = "\n"
      "Skin files (.qxskin) of Rozbudzik! for skin authors:\n"
      "  dump    the skins of FILE as JSON on standard output\n"
      "  pack    a skin file from a manifest (JSON naming texts, positions, colours\n"
      "          and picture files) of one or more skins\n"
      "  unpack  the pictures of FILE as PNG files and its manifest, DIR/manifest.json\n";

void printError(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// Writes bytes to standard output and flushes it; false, with the reason printed, when they did not
// all get there (a full disk, a closed pipe).
bool writeOut(const QByteArray &bytes)
{
    if (rz::writeAndFlush(stdout, bytes))
        return true;
    printError(
        QStringLiteral("Cannot write standard output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return false;
}

// Prints the reason itself when writing fails, so callers only turn the result into an exit
// status.
bool save(const QString &path, const QByteArray &bytes)
{
    QString why;
    if (rz::saveFileAtomically(path, bytes, &why))
        return true;
    printError(QStringLiteral("Cannot write %1: %2").arg(path, why));
    return false;
}

int dump(const QString &file)
{
    rz::TItemsCollection skins;
    QString failure;
    const bool read = skins.loadFromFile(file, &failure);
    const bool written = writeOut(rz::skinsToJson(
        skins, [](int, const char *, const QImage &picture) { return rz::pictureSizeJson(picture); }));
    if (!read)
        printError(failure);
    return read && written ? 0 : 1;
}

int pack(const QString &manifest, const QString &file)
{
    rz::TItemsCollection skins;
    QString failure;
    std::optional<QByteArray> bytes;
    if (rz::readSkinManifest(manifest, skins, &failure))
        bytes = rz::writeSkinFile(skins, &failure);
    if (!bytes) {
        printError(failure);
        return 1;
    }
    return save(file, *bytes) ? 0 : 1;
}

int unpack(const QString &file, const QString &folder)
{
    rz::TItemsCollection skins;
    QString failure;
    if (!skins.loadFromFile(file, &failure)) {
        printError(failure);
        return 1;
    }
    bool ok = true;
    const QByteArray manifest = rz::skinsToJson(
        skins, [&](int skin, const char *property, const QImage &picture) {
            if (picture.isNull())
                return QByteArray("null");
            const QString name = QStringLiteral("%1-%2.png").arg(skin + 1).arg(QString::fromLatin1(property));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            const QString path = QDir(folder).filePath(name);
            QImageWriter writer(&buffer, "png");
            if (!writer.write(picture)) {
                printError(QStringLiteral("Cannot write %1: %2").arg(path, writer.errorString()));
                ok = false;
            } else {
                ok = save(path, png) && ok;
            }
            return rz::jsonString(name);
        });
    return ok && save(QDir(folder).filePath(QStringLiteral("manifest.json")), manifest) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        return writeOut(QByteArray(Usage) + Details) ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("dump"))
        return dump(args[1]);
    if (args.size() == 4 && args[2] == QLatin1String("-o")) {
        if (args[0] == QLatin1String("pack"))
            return pack(args[1], args[3]);
        if (args[0] == QLatin1String("unpack"))
            return unpack(args[1], args[3]);
    }
    std::fputs(Usage, stderr);
    return 2;
}
