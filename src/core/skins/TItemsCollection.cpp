#include "core/skins/TItemsCollection.h"

#include "base/RegularFile.h"
#include "core/skins/SkinFileError.h"
#include "core/skins/SkinFileReader.h"

#include <QFile>

namespace rz {

TItemsCollectionItem &TItemsCollection::add()
{
    m_items.push_back(std::make_unique<TItemsCollectionItem>());
    return *m_items.back();
}

namespace {

// Only regular files: a folder, pipe or device node is not a skin file.
void openSkinFile(const QString &path, QFile &file)
{
    if (openRegularFile(path, file) != RegularFileOpen::Opened)
        throw SkinFileError(QStringLiteral("Cannot open file %1").arg(path));
}

} // namespace

void TItemsCollection::loadFromFile(const QString &path)
{
    clear();
    QFile file;
    openSkinFile(path, file);
    loadFromStream(file);
}

void TItemsCollection::loadListingFromFile(const QString &path)
{
    clear();
    QFile file;
    openSkinFile(path, file);
    if (file.size() > MaxFileSize)
        throw SkinFileError(QStringLiteral("Stream read error"));
    // Read whole rather than mapped: for files of tens of kilobytes, mapping, touching and unmapping
    // the pages cost more than copying them.
    SkinFileReader(file.readAll(), *this, SkinFileReader::Pictures::PassOver).read();
}

void TItemsCollection::loadFromStream(QIODevice &device)
{
    clear();
    // A buffer of the data's own size where the device knows it (a file): reading into one of the
    // limit's size would take 64 MiB for every skin file. Streams are read in pieces up to the limit.
    QByteArray bytes;
    if (!device.isSequential()) {
        const qint64 left = device.size() - device.pos();
        if (left > MaxFileSize)
            throw SkinFileError(QStringLiteral("Stream read error"));
        bytes = device.read(left);
    } else {
        while (bytes.size() <= MaxFileSize) {
            const QByteArray piece = device.read(qMin<qint64>(1 << 16, MaxFileSize + 1 - bytes.size()));
            if (piece.isEmpty() && !device.waitForReadyRead(-1))
                break;
            bytes += piece;
        }
    }
    if (bytes.size() > MaxFileSize)
        throw SkinFileError(QStringLiteral("Stream read error"));
    loadFromBytes(bytes);
}

void TItemsCollection::loadFromBytes(QByteArrayView bytes)
{
    clear();
    SkinFileReader(bytes, *this).read();
}

bool TItemsCollection::loadFromFile(const QString &path, QString *error)
{
    return catchSkinFileError([&] { loadFromFile(path); }, error);
}

bool TItemsCollection::loadFromStream(QIODevice &device, QString *error)
{
    return catchSkinFileError([&] { loadFromStream(device); }, error);
}

bool TItemsCollection::loadFromBytes(QByteArrayView bytes, QString *error)
{
    return catchSkinFileError([&] { loadFromBytes(bytes); }, error);
}

bool TItemsCollection::loadListingFromFile(const QString &path, QString *error)
{
    return catchSkinFileError([&] { loadListingFromFile(path); }, error);
}

} // namespace rz
