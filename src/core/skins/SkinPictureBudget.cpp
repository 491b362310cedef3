/*
 * Tests both running totals against their limits before adding to either, so a refusal leaves both
 * unchanged.
 */
#include "core/skins/SkinPictureBudget.h"

namespace rz {

bool SkinPictureBudget::take(QSize size)
{
    const qint64 bytes = qint64(qMax(size.width(), 0)) * qMax(size.height(), 0) * 4;
    if (m_skin + bytes > MaxSkinBytes || m_file + bytes > MaxFileBytes)
        return false;
    m_skin += bytes;
    m_file += bytes;
    return true;
}

} // namespace rz
