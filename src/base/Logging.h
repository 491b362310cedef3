#pragma once

#include <QLoggingCategory>

// The program's own diagnostics, off unless QT_LOGGING_RULES switches them on, for example
// QT_LOGGING_RULES="rozbudzik.*.info=true".
namespace rz {

// The start, the command line and the exit tasks.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
// Page loading: a page delivered and ready.
Q_DECLARE_LOGGING_CATEGORY(lcPage)
// Addresses a page hands to the desktop, and those dropped because they would start another program.
Q_DECLARE_LOGGING_CATEGORY(lcLinks)
// The program's local content: its start, its list of news sources.
Q_DECLARE_LOGGING_CATEGORY(lcContent)

} // namespace rz
