#pragma once

#include "core/platform/MachineFacts.h"

#include <QString>

namespace rz {

// 32 uppercase hexadecimal digits: MD4 over "QX", the product id, the host name, the size of the
// system volume and the user name.
QString getMachineId(const MachineFacts &facts);
QString currentUserName(const MachineFacts &facts);
// The system version class 0 to 4 from its major and minor numbers.
int getOsClass(int major, int minor);

} // namespace rz
