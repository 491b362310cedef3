#pragma once

#include <QLoggingCategory>

// The program's own diagnostics, off unless QT_LOGGING_RULES switches them on, for example
// QT_LOGGING_RULES="rozbudzik.*.info=true".
namespace rz {

// Page loading: a page delivered and ready.
Q_DECLARE_LOGGING_CATEGORY(lcPage)

} // namespace rz
