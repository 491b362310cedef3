/*
 * Defines the logging categories, which let through warnings and more severe messages by default.
 */
#include "base/Logging.h"

namespace rz {

Q_LOGGING_CATEGORY(lcApp, "rozbudzik.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPage, "rozbudzik.page", QtWarningMsg)
Q_LOGGING_CATEGORY(lcLinks, "rozbudzik.links", QtWarningMsg)
Q_LOGGING_CATEGORY(lcContent, "rozbudzik.content", QtWarningMsg)

} // namespace rz
