/*
 * Finds the news list files: the user's path is built whether or not the file exists, the default
 * one is looked up.
 */
#include "base/NewsListFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace rz {

namespace {

const QString ListName = QStringLiteral("rozbudzik/news.opml");

} // namespace

QString userNewsListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + ListName;
}

QString defaultNewsListPath()
{
    // applicationDirPath needs an application object.
    if (QCoreApplication::instance()) {
        const QString beside = QDir::cleanPath(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + ListName);
        if (QFileInfo::exists(beside))
            return beside;
    }
    // Empty when no data folder has the list.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, ListName);
}

} // namespace rz
