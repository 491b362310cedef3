// The humour page's jokes: the suitable entries of the collections, or the built-in set without them.
#include "server/site/Humour.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThreadPool>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using rz::server::Humour;

namespace {

TEST(HumourTest, TakesSuitableEntriesOfEveryCollection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("pierwszy"));
    const QString second = dir.filePath(QStringLiteral("drugi"));
    QFile a(first), b(second);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && b.open(QIODevice::WriteOnly));
    // Of the four entries two are dropped, one for its word and one for its 700 characters. A3
    // ends the file without a percent line and still counts.
    a.write("A1\n%\nA2 kurwa\n%\n" + QByteArray(700, 'x') + "\n%\nA3\n");
    b.write("B1\n%\n");
    a.close();
    b.close();
    // The missing collection stands between the two real ones: it must be skipped without ending
    // the reading of those after it.
    const Humour humour({ first, dir.filePath(QStringLiteral("brak")), second }, 2);
    QStringList seen;
    // Nine days of two jokes make 18 places for three jokes, so repeats are expected and each joke
    // has to turn up at least once.
    for (QDate day(2027, 1, 1); day < QDate(2027, 1, 10); day = day.addDays(1)) {
        const Humour::Day shown = humour.day(day);
        EXPECT_FALSE(shown.builtIn);
        EXPECT_EQ(shown.jokes.size(), 2);
        seen += shown.jokes;
    }
    seen.removeDuplicates();
    seen.sort();
    EXPECT_EQ(seen, (QStringList { "A1", "A3", "B1" }));
}

TEST(HumourTest, WithoutCollectionsTheBuiltInSetStandsIn)
{
    const Humour humour({ QStringLiteral("/nonexistent/dowcipy") }, 3);
    const Humour::Day shown = humour.day(QDate(2027, 1, 5));
    EXPECT_TRUE(shown.builtIn);
    EXPECT_EQ(shown.jokes.size(), 3);
    for (const QString &joke : shown.jokes)
        EXPECT_TRUE(Humour::builtInJokes().contains(joke));
}

TEST(HumourTest, JudgesEntriesForAMorningPage)
{
    struct Case
    {
        QString entry;
        bool suitable;
    };
    // Words are found whatever their case, Polish letters included. Length alone also refuses an
    // entry: 601 harmless letters are too many, and 12 lines pass where 13 do not.
    const QList<Case> cases = {
        { QStringLiteral("– Puk, puk.\n– Kto tam?"), true },
        { QStringLiteral("Zabieram parasol, bo pada."), true }, // "zabi" inside an innocent word
        { QStringLiteral("Idź do DUPY"), false },
        { QStringLiteral("i wtedy go zgwałcił"), false },
        { QStringLiteral("GÓWNO prawda"), false }, // a Polish capital inside the stem
        { QStringLiteral("Żydzi i Cyganie"), false },
        { QStringLiteral("kur"), true }, // a stem's beginning at the very end
        { QStringLiteral("kurw"), false },
        { QString(601, u'a'), false },
        { QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13"), false },
        { QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"), true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Humour::suitable(c.entry), c.suitable) << c.entry.toStdString();
}

TEST(HumourTest, DebiansCollectionsGiveHundredsOfJokes)
{
    // The first collection stands for the whole package; without it the built-in set would be
    // shown and the count below could not be reached.
    if (!QFileInfo::exists(Humour::defaultCollections().constFirst()))
        GTEST_SKIP() << "fortunes-pl is not installed";
    const Humour humour(Humour::defaultCollections(), 4);
    QStringList seen;
    // The end day is left out: 31 days of January and 28 of February make 59 days, at four jokes
    // each 236 jokes that must all differ.
    for (QDate day(2027, 1, 1); day < QDate(2027, 3, 1); day = day.addDays(1))
        seen += humour.day(day).jokes;
    EXPECT_FALSE(humour.day(QDate(2027, 1, 1)).builtIn);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 59 * 4) << "two months without a repeat";
}

// Two collections whose entries test the round trip through the cache: blank lines around an
// entry, indentation, CR LF lines, a percent sign inside a line, an entry that is not UTF-8 and one
// that is not suitable.
struct CachedCollections
{
    CachedCollections()
    {
        // Four jokes survive here: A1, A3, the one with 100% and A5. With the three of the second
        // file that makes seven, the number of jokes a day used below. The literal is broken after
        // \x99 because the "c" that follows would be read as another hexadecimal digit.
        first = write(QStringLiteral("pierwszy"),
            "\n\nA1\n  wci\xc4\x99"
            "cie\n%\nA2 kurwa\n%\r\nA3\r\nlinia\r\n%\n100% prawdy\n%%\n%\nZ\xb3y\n%\n"
            "   A5   \n\n");
        second = write(QStringLiteral("drugi"), "B1\n%\nB2\n%\nB3\n");
        // The folder of the cache does not exist yet; writing the cache has to create it.
        cache = dir.filePath(QStringLiteral("cache/jokes"));
    }
    // Opening for writing empties a file that is already there, so the same call also rewrites a
    // collection. The failure is recorded with ADD_FAILURE because the ASSERT macros return
    // without a value and cannot be used in a function that returns one.
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << name.toStdString();
        return file.fileName();
    }
    // The missing path is kept in the list so that the cache has to record its absence as well;
    // one case below creates that file later.
    QStringList paths() const { return { first, dir.filePath(QStringLiteral("brak")), second }; }
    // Every day of a fortnight, with as many jokes a day as there are.
    static QStringList fortnight(const Humour &humour)
    {
        // The jokes are kept in the order shown, 14 days of 7, so comparing two of these lists
        // also catches a changed order and not only a changed set.
        QStringList shown;
        for (QDate day(2027, 1, 1); day < QDate(2027, 1, 15); day = day.addDays(1))
            shown += humour.day(day).jokes;
        return shown;
    }
    QStringList fortnightThroughCache() const
    {
        const Humour humour(paths(), 7, cache);
        const QStringList shown = fortnight(humour);
        // The wait must come before the return, because callers go on to read, change or delete
        // the cache file and would otherwise race with its writing.
        QThreadPool::globalInstance()->waitForDone(); // the cache is written on the pool
        return shown;
    }
    QByteArray cacheBytes() const
    {
        // A cache that cannot be opened reads as empty, which fails the checks of its beginning
        // instead of stopping the test.
        QFile file(cache);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // QFile creates no folders, so this works only after a run through the cache has made one.
    void writeCache(const QByteArray &bytes) const
    {
        QFile file(cache);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write the cache";
    }

    // The folder is deleted with the object, so each case that builds its own starts without a
    // cache.
    QTemporaryDir dir;
    QString first;
    QString second;
    QString cache;
};

TEST(HumourTest, JokesReadThroughTheCacheAreTheCollectionsOwn)
{
    CachedCollections c;
    ASSERT_TRUE(c.dir.isValid());
    // Without a cache path the jokes come straight from the collections; this is the measure for
    // both runs below.
    const QStringList direct = CachedCollections::fortnight(Humour(c.paths(), 7));
    // As a set, this pins how entries are cut: indentation before the first word stays, blank
    // lines and spaces at the end go, CR LF inside an entry is kept, and "%%" does not separate
    // entries.
    ASSERT_EQ(QSet<QString>(direct.begin(), direct.end()),
        (QSet<QString> {
            QStringLiteral("A1\n  wcięcie"), "A3\r\nlinia", "100% prawdy\n%%", "   A5", "B1", "B2", "B3" }));
    // The first run finds no cache, reads the collections and leaves one behind; the second finds
    // it. Both must give the same jokes in the same order.
    EXPECT_EQ(c.fortnightThroughCache(), direct) << "written";
    ASSERT_TRUE(c.cacheBytes().startsWith("rozbudzik jokes "));
    EXPECT_EQ(c.fortnightThroughCache(), direct) << "read back";
}

TEST(HumourTest, TheCacheServesOnlyWhileTheCollectionsAreAsItRecorded)
{
    // The recorded jokes are swapped for one the collections do not hold, so that a page shows
    // which of the two was read.
    const auto tampered = [](const QByteArray &cache) {
        // All before the first separator is kept, so the record of the collections still matches
        // and only the jokes after it are replaced.
        return cache.left(cache.indexOf("\n%\n"))
            + "\n%\nZ z pami\xc4\x99"
              "ci\n";
    };
    struct Case
    {
        const char *what;
        std::function<void(CachedCollections &)> change;
        bool cacheServes;
    };
    const QList<Case> cases = {
        { "nothing changed", [](CachedCollections &) {}, true },
        { "a collection rewritten in place to the same size and modification time",
            [](CachedCollections &c) {
                // A program can set a file's modification time but not its change time. With size
                // and modification time put back, the change time is what is left to tell that the
                // content is new.
                const QByteArray path = QFile::encodeName(c.second);
                struct stat before = {};
                struct stat after = {};
                ::stat(path.constData(), &before);
                // The change time moves in the clock's steps: rewritten until it has.
                do {
                    // B9 takes the place of B2, so the length stays the same.
                    c.write(QStringLiteral("drugi"), "B1\n%\nB9\n%\nB3\n");
                    const timespec times[2] = { before.st_atim, before.st_mtim };
                    ::utimensat(AT_FDCWD, path.constData(), times, 0);
                    ::stat(path.constData(), &after);
                } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec
                    && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
                // These two check the setup itself: if either differed, the case would pass for a
                // simpler reason than the one it is meant to try.
                EXPECT_EQ(after.st_size, before.st_size);
                EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            },
            false },
        { "a collection gone", [](CachedCollections &c) { QFile::remove(c.first); }, false },
        { "a missing collection there now",
            [](CachedCollections &c) { c.write(QStringLiteral("brak"), "C1\n"); }, false },
        { "the cache of another filter",
            [](CachedCollections &c) {
                // Only the first line is exchanged; the record of the collections and the swapped
                // joke stay, so the first line alone has to turn the cache down.
                c.writeCache("rozbudzik jokes 1 0000" + c.cacheBytes().mid(c.cacheBytes().indexOf('\n')));
            },
            false },
        { "the cache cut short in its first entry",
            [](CachedCollections &c) { c.writeCache(c.cacheBytes().left(40)); }, false },
        { "the cache without jokes",
            [](CachedCollections &c) {
                // The 3 keeps the separator "\n%\n" itself, leaving a complete head with no joke
                // after it.
                c.writeCache(c.cacheBytes().left(c.cacheBytes().indexOf("\n%\n") + 3));
            },
            false },
        { "no cache", [](CachedCollections &c) { QFile::remove(c.cache); }, false },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        CachedCollections c;
        ASSERT_TRUE(c.dir.isValid());
        // This run is made for its side effect: it leaves a genuine cache, whose record the
        // tampered one keeps.
        c.fortnightThroughCache();
        c.writeCache(tampered(c.cacheBytes()));
        // The change has to follow the tampering: some cases edit the tampered cache, and the
        // others must alter the collections after they were recorded.
        test.change(c);
        // Taken after the change, so it holds what the collections say now.
        const QStringList direct = CachedCollections::fortnight(Humour(c.paths(), 7));
        const QStringList shown = c.fortnightThroughCache();
        if (test.cacheServes) {
            EXPECT_EQ(shown.constFirst(), QStringLiteral("Z z pamięci"));
        } else {
            EXPECT_EQ(shown, direct);
            // The first run could have just passed over the stale cache. The second run and the
            // missing "pami" show that it was also replaced.
            EXPECT_EQ(c.fortnightThroughCache(), direct) << "the cache made anew";
            EXPECT_FALSE(c.cacheBytes().contains("pami")) << "the cache made anew";
        }
    }
}

TEST(HumourTest, ACacheThatCannotBeWrittenLeavesTheJokes)
{
    CachedCollections c;
    ASSERT_TRUE(c.dir.isValid());
    // A plain file takes the name of the folder, so the folder cannot be made and the cache can be
    // neither written nor read.
    c.write(QStringLiteral("cache"), "a file where the cache folder would be");
    const QStringList direct = CachedCollections::fortnight(Humour(c.paths(), 7));
    EXPECT_EQ(c.fortnightThroughCache(), direct);
    EXPECT_EQ(c.fortnightThroughCache(), direct);
}

} // namespace
