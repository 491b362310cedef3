#pragma once

#include <QString>

namespace rz {

// The list file of news sources the user keeps: $XDG_CONFIG_HOME/rozbudzik/news.opml.
QString userNewsListPath();
// The list installed with the program: share/rozbudzik/news.opml beside the program's folder (the
// build tree has it in the same place), otherwise wherever the XDG data folders hold it.
QString defaultNewsListPath();

// The two list files together: the user's, and the default one a first change starts from.
struct NewsListFiles
{
    QString userList;
    QString defaultList;

    // The files where the program keeps them (the functions above).
    static NewsListFiles standard() { return { userNewsListPath(), defaultNewsListPath() }; }
};

} // namespace rz
