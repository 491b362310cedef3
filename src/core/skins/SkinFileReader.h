#pragma once

#include <QByteArrayView>

namespace rz {

class TItemsCollection;

// Reads a skin file (resource header, then the object stream) from a buffer, appending its skins
// to a collection. Never reads outside the buffer and never allocates more than the buffer holds,
// apart from the pictures, which take at most SkinPictureBudget's limits once decoded.
// Throws SkinFileError; the skins read before the error stay in the collection.
class SkinFileReader final
{
public:
    SkinFileReader(QByteArrayView bytes, TItemsCollection &into)
        : m_bytes(bytes)
        , m_into(into)
    {
    }

    void read();

private:
    QByteArrayView m_bytes;
    TItemsCollection &m_into;
};

// Whether bytes begin as a skin file does: the resource header, then the object stream's
// signature. Nothing after them is looked at, so a damaged skin file still begins as one.
// SkinFileStartSize bytes of a file are enough to tell.
bool startsLikeSkinFile(QByteArrayView bytes);
constexpr qsizetype SkinFileStartSize = 128;

} // namespace rz
