#include "base/Logging.h"

namespace rz {

Q_LOGGING_CATEGORY(lcPage, "rozbudzik.page", QtWarningMsg)

} // namespace rz
