#pragma once

#include <QDate>
#include <QStringList>
#include <mutex>

namespace rz::server {

// The jokes of the humour page: the entries of some fortune files that suit a morning page, a few
// a day (daySelection). The files are read once, at the first page that needs them; without any
// readable file a short built-in set stands in. Thread-safe.
//
// Going through every entry of the collections for the suitable ones costs a start more than the
// rest of the page's serving: with a cache file the suitable entries are kept there, with the size,
// times and inode of each collection they came from and a mark of the filter, and read back from
// it while none of these has changed. The cache is written on a thread of the global pool.
class Humour final
{
public:
    explicit Humour(QStringList collectionPaths, int perDay = 3, QString cacheFile = {});

    // Where Debian's Polish fortune files are.
    static QString fortunesFolder();
    // The collections chosen for a morning page: jokes ("dowcipy"), children on love ("dzieci"),
    // Winnie-the-Pooh ("puchatek") and sports commentators' slips ("sport").
    static QStringList defaultCollections();

    struct Day
    {
        QStringList jokes; // plain text with line breaks
        bool builtIn = false; // no fortune file could be read: the built-in set
    };
    Day day(QDate date) const;

    // Whether an entry fits the page: short enough to read at a glance (at most 600 characters and
    // 12 lines) and free of the vulgar or hurtful words the collections hold here and there.
    static bool suitable(const QString &entry);
    // Built-in jokes, for a machine without the fortune files.
    static QStringList builtInJokes();

private:
    void load() const;
    bool loadCached(const QString &sources) const;
    void saveCached(const QString &sources) const;

    QStringList m_paths;
    int m_perDay;
    QString m_cacheFile;
    mutable std::once_flag m_loaded;
    mutable QStringList m_jokes;
    mutable bool m_builtIn = false;
};

} // namespace rz::server
