#pragma once

#include <QByteArray>
#include <QImage>

namespace rz::server {

// Writes a picture of at most 255 colours as a GIF89a file (Qt reads GIF but does not write it).
// Pixels with alpha below 128 become the transparent colour. Returns an empty array when the picture
// has more colours or is empty.
QByteArray encodeGif(const QImage &image);

} // namespace rz::server
