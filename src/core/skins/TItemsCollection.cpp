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

void TItemsCollection::assign(const TItemsCollection &other)
{
    if (&other == this)
        return;
    clear();
    for (const auto &item : other.m_items)
        add().assign(*item);
}

void TItemsCollection::loadFromFile(const QString &path)
{
    clear();
    // Only regular files: a folder, pipe or device node is not a skin file.
    QFile file;
    if (openRegularFile(path, file) != RegularFileOpen::Opened)
        throw SkinFileError(QStringLiteral("Cannot open file %1").arg(path));
    loadFromStream(file);
}

void TItemsCollection::loadFromStream(QIODevice &device)
{
    clear();
    const QByteArray bytes = device.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize)
        throw SkinFileError(QStringLiteral("Stream read error"));
    loadFromBytes(bytes);
}

void TItemsCollection::loadFromBytes(QByteArrayView bytes)
{
    clear();
    SkinFileReader(bytes, *this).read();
}

} // namespace rz
