#pragma once

#include <QLocale>

class QCoreApplication;

namespace rz {

// The locale of every date, time and calendar the windows show: Polish, whatever the system's
// language, as every text of the program is.
QLocale programLocale();

// Makes Qt's own texts in this application Polish: the file dialogs, the text fields' context menus
// and the standard buttons come from Qt's Polish catalogues (Debian's qt6-translations-l10n), and
// programLocale() becomes the locale of every widget made from now on. Returns whether Qt's
// catalogue was found; without it those texts stay English.
bool usePolish(QCoreApplication &application);

} // namespace rz
