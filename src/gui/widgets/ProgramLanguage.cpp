/*
 * Makes Polish the default locale and installs Qt's Polish translations. usePolish must run before
 * the widgets are made, since a widget takes the default locale at its creation.
 */
#include "gui/widgets/ProgramLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace rz {

QLocale programLocale()
{
    return QLocale(QLocale::Polish, QLocale::Poland);
}

bool usePolish(QCoreApplication &application)
{
    QLocale::setDefault(programLocale());
    // qtbase: dialogs, menus and buttons of the widgets; qtwebengine: the engine's own dialogs.
    bool found = false;
    for (const QString &catalogue : { QStringLiteral("qtbase"), QStringLiteral("qtwebengine") }) {
        auto *translator = new QTranslator(&application);
        // Tries names such as qtbase_pl_PL.qm, then qtbase_pl.qm.
        if (translator->load(programLocale(), catalogue, QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
            // A missing qtwebengine catalogue does not change the result.
            found = found || catalogue == QLatin1String("qtbase");
        } else {
            delete translator;
        }
    }
    return found;
}

} // namespace rz
