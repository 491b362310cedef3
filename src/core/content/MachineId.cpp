/*
 * Derives the machine's identifier from facts supplied by the platform, and sorts system version
 * numbers into classes.
 */
#include "core/content/MachineId.h"

#include <QCryptographicHash>

namespace rz {

QString getMachineId(const MachineFacts &facts)
{
    QByteArray text("QX");
    // The parts are joined without separators, so changing their order or encoding would give the
    // same machine another identifier.
    text += facts.productId();
    text += facts.hostName().toUtf8();
    text += QByteArray::number(facts.systemVolumeSize());
    text += currentUserName(facts).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md4).toHex().toUpper());
}

QString currentUserName(const MachineFacts &facts)
{
    return facts.userName();
}

int getOsClass(int major, int minor)
{
    // Later matching rules win.
    int osClass = 0;
    if (major == 4 && minor == 0)
        osClass = 0;
    if (major == 4 && minor == 10)
        osClass = 1;
    if (major == 4 && minor == 90)
        osClass = 2;
    if (major == 5 && minor == 0)
        osClass = 3;
    // Version 5.1 ends as class 4, while 5.0 keeps the 3 set above.
    if (major > 4 && minor > 0)
        osClass = 4;
    return osClass;
}

} // namespace rz
