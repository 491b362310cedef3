#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

namespace rz {

class TItemsCollection;
class TItemsCollectionItem;

// Skins as JSON, the form skin authors edit and qxskin prints: an array with one object per skin
// holding "Name", "Version", "QXVer", "Description", "Author", "Style", then "positions" (the 20
// positions by property name), "colors" (the 4 colours, each "0x" and 8 hex digits or a colour
// identifier) and "pictures" (the 33 pictures by property name).

// What a picture is written as: its size for a listing, a file name in a manifest.
using PictureToJson = std::function<QByteArray(int skinIndex, const char *property, const QImage &picture)>;

// The skins as indented JSON in property order; texts in UTF-8.
QByteArray skinsToJson(const TItemsCollection &skins, const PictureToJson &picture);
// A picture as [width, height], or null when empty.
QByteArray pictureSizeJson(const QImage &picture);
// A JSON string literal.
QByteArray jsonString(const QString &text);

// Reads a manifest: the JSON above, where each picture is the path of an image file relative to
// the manifest's folder, or null. Absent properties keep their initial values; unknown keys, wrong
// types, unreadable pictures and pictures over the limits of SkinPictureBudget (the skin reader's)
// end the reading: false, with a message naming the problem in *error (may be null); the skins read
// before stay in the collection.
bool readSkinManifest(const QString &path, TItemsCollection &into, QString *error = nullptr);

} // namespace rz
