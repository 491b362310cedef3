#pragma once

#include <QSize>
#include <QtGlobal>

namespace rz {

// What the pictures read from one skin file may take once decoded, counted as 32-bit pixels: a
// small file of highly compressed pictures must not claim gigabytes. Sizes come from the pictures'
// headers, so a picture over the limit is refused before it is decoded. The budget of the skin
// starts again with every skin; the budget of the file covers all its skins.
class SkinPictureBudget final
{
public:
    // Far above a skin of window-sized pictures (the built-in one takes 1.5 MiB); a 3840 x 2160
    // background alone fits.
    static constexpr qint64 MaxSkinBytes = qint64(32) << 20;
    static constexpr qint64 MaxFileBytes = qint64(64) << 20;

    void startSkin() { m_skin = 0; }
    // Counts a picture of that size; false, counting nothing, when it would take the skin or the
    // file over its limit.
    bool take(QSize size);

private:
    qint64 m_skin = 0;
    qint64 m_file = 0;
};

} // namespace rz
