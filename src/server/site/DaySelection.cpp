#include "server/site/DaySelection.h"

#include <numeric>

namespace rz::server {

namespace {

// A step through 0..size-1 that visits every position once: near size / phi^2 and coprime with size.
qint64 scatterStep(qint64 size)
{
    qint64 step = std::max<qint64>(1, qint64(double(size) * 0.381966 + 0.5));
    while (std::gcd(step, size) != 1)
        ++step;
    return step;
}

qint64 modulo(qint64 value, qint64 size)
{
    const qint64 rest = value % size;
    return rest < 0 ? rest + size : rest;
}

} // namespace

QList<qsizetype> daySelection(qsizetype poolSize, int perDay, qint64 dayNumber)
{
    QList<qsizetype> picks;
    if (poolSize <= 0 || perDay <= 0)
        return picks;
    const qint64 size = poolSize;
    const qint64 count = std::min<qint64>(perDay, size);
    const qint64 step = scatterStep(size);
    // Day d shows the positions d * count ... d * count + count - 1 of the order, counted round the
    // collection; position p of the order is entry p * step (mod size).
    const qint64 first = modulo(modulo(dayNumber, size) * count, size);
    for (qint64 i = 0; i < count; ++i)
        picks.append(qsizetype(modulo((first + i) * step, size)));
    return picks;
}

} // namespace rz::server
