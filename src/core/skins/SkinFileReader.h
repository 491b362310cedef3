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
    // PassOver reads every property but the pictures, which stay empty: their data is stepped over
    // by its byte count, neither looked at nor checked, so only faults of the stream itself (and of
    // the texts, numbers and colours) are found.
    enum class Pictures
    {
        Read,
        PassOver
    };

    SkinFileReader(QByteArrayView bytes, TItemsCollection &into, Pictures pictures = Pictures::Read)
        : m_bytes(bytes)
        , m_into(into)
        , m_pictures(pictures)
    {
    }

    void read();

private:
    QByteArrayView m_bytes;
    TItemsCollection &m_into;
    Pictures m_pictures;
};

// Whether bytes begin as a skin file does: the resource header, then the object stream's
// signature. Nothing after them is looked at, so a damaged skin file still begins as one.
// SkinFileStartSize bytes of a file are enough to tell.
bool startsLikeSkinFile(QByteArrayView bytes);
constexpr qsizetype SkinFileStartSize = 128;

} // namespace rz
