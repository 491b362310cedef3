#pragma once

#include <QImageReader>

namespace rz {

// Makes a reader read a skin picture's bytes in the format it was given (the one the picture's
// class names) and in no other. Guessing from the contents would also load every image format
// plugin, and the libraries behind them, to ask each about the data.
inline void readOnlyInGivenFormat(QImageReader &reader)
{
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
}

} // namespace rz
