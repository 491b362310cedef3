#pragma once

#include "core/skins/TItemsCollectionItem.h"

#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

class QIODevice;

namespace rz {

// The ordered list of skins of a skin container. Items keep their addresses while they live.
class TItemsCollection final
{
public:
    TItemsCollection() = default;
    TItemsCollection(const TItemsCollection &) = delete;
    TItemsCollection &operator=(const TItemsCollection &) = delete;

    int count() const { return static_cast<int>(m_items.size()); }
    TItemsCollectionItem &item(int index) { return *m_items.at(index); }
    const TItemsCollectionItem &item(int index) const { return *m_items.at(index); }
    TItemsCollectionItem &operator[](int index) { return item(index); }
    const TItemsCollectionItem &operator[](int index) const { return item(index); }

    // Appends a new skin with the initial values and returns it.
    TItemsCollectionItem &add();
    void clear() { m_items.clear(); }
    // Keeps the first `count` skins.
    void truncate(int count) { m_items.resize(std::min<std::size_t>(m_items.size(), std::max(count, 0))); }

    // Far above any real skin file (33 pictures of a window's size).
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    // Each empties the collection, then reads a skin file into it: true when the whole file was
    // read; false, with the reason in *error (may be null), when it was not, and the skins read
    // before the fault stay in the collection.
    [[nodiscard]] bool loadFromFile(const QString &path, QString *error);
    // Reads from the device's current position to its end. A stream longer than MaxFileSize is
    // refused with "Stream read error" before it is read into memory.
    [[nodiscard]] bool loadFromStream(QIODevice &device, QString *error);
    [[nodiscard]] bool loadFromBytes(QByteArrayView bytes, QString *error);
    // As loadFromFile, but for a listing of the file's skins: their texts, numbers and colours, with
    // empty pictures (SkinFileReader::Pictures::PassOver): the pictures are neither checked nor kept.
    [[nodiscard]] bool loadListingFromFile(const QString &path, QString *error);

private:
    // The readings themselves, throwing SkinFileError; the public forms catch it.
    void loadFromFile(const QString &path);
    void loadFromBytes(QByteArrayView bytes);
    void loadListingFromFile(const QString &path);
    void loadFromStream(QIODevice &device);

    std::vector<std::unique_ptr<TItemsCollectionItem>> m_items;
};

} // namespace rz
