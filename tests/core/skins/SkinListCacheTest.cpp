// The cache of the skin files' listings: a file unchanged since it was listed comes from the cache
// with the same skins as its own listing; a change of any kind lists it afresh; a damaged, foreign
// or crafted cache file is ignored as a whole.
#include "core/skins/SkinListCache.h"

#include "SkinTestFiles.h"
#include "core/skins/TItemsCollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <zlib.h>

using namespace rz;
using test::makeSkin;
using Source = SkinListCache::Source;

namespace {

// Passed to the cache in place of a real program version. A cache file is readable just by the
// version that wrote it, and the length of this text enters the offsets calculated further down.
const QString Version = QStringLiteral("9.9.9");

class SkinListCacheTest : public testing::Test
{
protected:
    QString skinPath(const QString &name) const { return folder.path() + u'/' + name; }
    void writeSkins(const QString &name, const std::vector<TItemsCollectionItem> &skins)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which runs on with
        // the failure recorded.
        ASSERT_TRUE(test::writeFile(skinPath(name), test::skinFile(skins)));
    }
    // A cache as a start makes it, its clock an hour ahead of the files' times unless told otherwise.
    SkinListCache cache(
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now() + std::chrono::hours(1),
        const QString &version = Version) const
    {
        // The clock an hour ahead makes files written a moment ago count as old enough. With the
        // present time their listings would not be kept, and no second start could find them in
        // the cache.
        return SkinListCache(cacheFile, now, version);
    }
    // Lists the files with a fresh cache and saves it; the sources in file order.
    std::vector<Source> listAll(const QStringList &names, QStringList *skinNames = nullptr)
    {
        // One call plays one start of the program: it opens the saved cache, lists the files and
        // saves. Calling it twice with the same names shows what the second start takes from the
        // cache.
        SkinListCache start = cache();
        std::vector<Source> sources;
        for (const QString &name : names) {
            TItemsCollection into;
            const std::optional<Source> source = start.list(skinPath(name), into);
            EXPECT_TRUE(source) << name.toStdString();
            sources.push_back(source.value_or(Source::File));
            for (int i = 0; skinNames && i < into.count(); ++i)
                *skinNames << into.item(i).name();
        }
        // Saving counts as successful also when there was nothing to write.
        EXPECT_TRUE(start.save());
        return sources;
    }
    QByteArray cacheBytes() const
    {
        QFile file(cacheFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    QTemporaryDir cacheFolder;
    // Declared after cacheFolder because members are initialised in order of declaration and this
    // one needs the folder's path. The cache has a folder apart from the skins.
    const QString cacheFile = SkinListCache::fileIn(cacheFolder.path());
};

// Every kind of value a listing holds, at the ends of its range.
TItemsCollectionItem oddSkin()
{
    TItemsCollectionItem skin = makeSkin(QStringLiteral("Żółć — zażółcona"));
    skin.setDescription(QString());
    skin.setQXVer(255);
    // The smallest number sits in the first slot and the largest in the last, so a lost sign or a
    // skipped slot at either end changes the listing.
    skin.setPosX(0, std::numeric_limits<std::int32_t>::min());
    skin.setPosY(TItemsCollectionItem::PositionCount - 1, std::numeric_limits<std::int32_t>::max());
    skin.setColor(0, 0xFFFFFFFF);
    skin.setColor(TItemsCollectionItem::ColorCount - 1, 0x00FF00FF);
    return skin;
}

TEST_F(SkinListCacheTest, AnUnchangedFileComesFromTheCacheAsItsOwnListingWouldBe)
{
    writeSkins(QStringLiteral("dwie.qxskin"), { oddSkin(), makeSkin(QStringLiteral("Lato")) });
    writeSkins(QStringLiteral("jedna.qxskin"), { makeSkin(QStringLiteral("Zima")) });
    const QStringList files { QStringLiteral("dwie.qxskin"), QStringLiteral("jedna.qxskin") };
    // The first start has no cache yet, so both files are read.
    EXPECT_EQ(listAll(files), (std::vector { Source::File, Source::File }));

    SkinListCache second = cache();
    for (const QString &name : files) {
        TItemsCollection cached;
        // If list() appended to the collection, the count would be 3 instead of 2 for the first
        // file.
        cached.add(); // emptied first
        EXPECT_EQ(second.list(skinPath(name), cached), Source::Cache) << name.toStdString();
        TItemsCollection own;
        // The reference listing is read straight from the file without any cache, so the cached
        // one is measured against the loader itself.
        ASSERT_TRUE(own.loadListingFromFile(skinPath(name), nullptr));
        ASSERT_EQ(cached.count(), own.count()) << name.toStdString();
        for (int i = 0; i < own.count(); ++i)
            EXPECT_TRUE(cached.item(i) == own.item(i)) << name.toStdString() << " skin " << i;
    }
}

// Puts back the modification time a file had, to the nanosecond.
void setModified(const QString &path, const struct timespec &time)
{
    // The first entry is the access time, which UTIME_OMIT leaves alone. The change time cannot be
    // set this way: the system moves it to the present, and the rewritten file is recognised by
    // that.
    const struct timespec times[2] = { { 0, UTIME_OMIT }, time };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

struct timespec modifiedOf(const QString &path)
{
    // The braces zero the structure, so a failed call returns a zero time and not random memory.
    // The word struct is needed because a function has the same name.
    struct stat status
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mtim;
}

TEST_F(SkinListCacheTest, AnyChangeOfAFileListsItAfresh)
{
    const QString path = skinPath(QStringLiteral("zmiana.qxskin"));
    // Names of one length: the files stay the same size.
    const QByteArray before = test::skinFile({ makeSkin(QStringLiteral("Stara")) });
    const QByteArray after = test::skinFile({ makeSkin(QStringLiteral("Nowa!")) });
    // A difference in size would give the change away by itself, and the first two cases would no
    // longer test what they claim.
    ASSERT_EQ(before.size(), after.size());
    const struct Case
    {
        const char *name;
        // Run by the loop below after the first listing. An ASSERT that fails inside leaves just
        // the lambda.
        std::function<void()> change;
        QString expected;
    } cases[] = {
        { "rewritten in place, size and modification time kept",
            [&] {
                // Past the file system's time resolution, or the change time could stay as it was.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                const struct timespec modified = modifiedOf(path);
                QFile file(path);
                // ReadWrite opens without emptying the file, so it stays the same file on disk
                // with the same size.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write(after) == after.size());
                file.close();
                // Done after closing, because writing out the buffer would set a new modification
                // time again.
                setModified(path, modified);
            },
            QStringLiteral("Nowa!") },
        { "replaced by another file renamed over it, modification time kept",
            [&] {
                const struct timespec modified = modifiedOf(path);
                const QString other = path + QStringLiteral(".nowy");
                ASSERT_TRUE(test::writeFile(other, after));
                // The old time is put on the new file before the rename, which carries it along.
                // Size and modification time then match, but it is another file on disk.
                setModified(other, modified);
                ASSERT_EQ(
                    ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
            },
            QStringLiteral("Nowa!") },
        { "only its modification time set",
            [&] {
                // Seconds and nanoseconds. The contents stay the same, so the old name is
                // expected, yet the file has to be read again.
                setModified(path, { 1'000'000'000, 5 });
            },
            QStringLiteral("Stara") },
        { "grown by a byte",
            [&] {
                QFile file(path);
                // The reader accepts the extra byte after the skins, so the listing still
                // succeeds; the different size alone makes the cached one stale.
                ASSERT_TRUE(file.open(QIODevice::Append) && file.write("x", 1) == 1);
            },
            QStringLiteral("Stara") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::writeFile(path, before));
        // remove() fails when there is no cache file, which is the case in the first round, so its
        // absence is accepted as well. Each case thus begins without a cache.
        ASSERT_TRUE(QFile::remove(cacheFile) || !QFile::exists(cacheFile));
        // Puts the unchanged file into the cache; without this step the File result below would
        // prove nothing.
        listAll({ QStringLiteral("zmiana.qxskin") });
        c.change();
        QStringList names;
        EXPECT_EQ(listAll({ QStringLiteral("zmiana.qxskin") }, &names), std::vector { Source::File });
        EXPECT_EQ(names, QStringList { c.expected });
        EXPECT_EQ(listAll({ QStringLiteral("zmiana.qxskin") }), std::vector { Source::Cache })
            << "the new listing is kept";
    }
}

TEST_F(SkinListCacheTest, AFileNoLongerReadableIsListedFromItselfAndFails)
{
    writeSkins(QStringLiteral("teczka.qxskin"), { makeSkin(QStringLiteral("Była")) });
    listAll({ QStringLiteral("teczka.qxskin") });
    ASSERT_TRUE(QFile::remove(skinPath(QStringLiteral("teczka.qxskin"))));
    // A folder now has the file's name: the path still exists but cannot be opened as a file. The
    // listing kept from before must not be served for it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("teczka.qxskin")));

    SkinListCache second = cache();
    TItemsCollection into;
    QString error;
    EXPECT_FALSE(second.list(skinPath(QStringLiteral("teczka.qxskin")), into, &error));
    // Just the beginning is compared, which leaves the rest of the message free.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open file "))) << error.toStdString();
}

// A file changed just before the listing could change again within the file system's time
// resolution without its key changing: its listing is not kept until it is older.
TEST_F(SkinListCacheTest, AFileChangedJustBeforeTheListingIsNotKept)
{
    writeSkins(QStringLiteral("nowa.qxskin"), { makeSkin(QStringLiteral("Nowa")) });
    {
        // The clock stands at the present, so the file written a moment ago is too young. It is
        // listed properly all the same, and only the keeping is left out.
        SkinListCache young = cache(std::chrono::system_clock::now());
        TItemsCollection into;
        EXPECT_EQ(young.list(skinPath(QStringLiteral("nowa.qxskin")), into), Source::File);
        EXPECT_EQ(into.count(), 1);
        EXPECT_TRUE(young.save());
    }
    EXPECT_FALSE(QFile::exists(cacheFile)) << "nothing to keep, nothing written";
    // Nothing was saved by the young cache, so this start reads the file again. With its clock an
    // hour ahead it may keep the listing, and the next start uses it.
    EXPECT_EQ(listAll({ QStringLiteral("nowa.qxskin") }), std::vector { Source::File });
    EXPECT_EQ(listAll({ QStringLiteral("nowa.qxskin") }), std::vector { Source::Cache });
}

// A file renamed over another brings its own inode number, while a file left alone keeps the one
// it had. This is how the next test notices a cache that was written again.
ino_t inodeOf(const QString &path)
{
    struct stat status
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_ino;
}

TEST_F(SkinListCacheTest, TheCacheIsWrittenOnlyWhenItChangesAndKeepsOnlyFilesStillListed)
{
    writeSkins(QStringLiteral("a.qxskin"), { makeSkin(QStringLiteral("A")) });
    writeSkins(QStringLiteral("b.qxskin"), { makeSkin(QStringLiteral("B")) });
    listAll({ QStringLiteral("a.qxskin"), QStringLiteral("b.qxskin") });
    const ino_t written = inodeOf(cacheFile);

    EXPECT_EQ(listAll({ QStringLiteral("a.qxskin"), QStringLiteral("b.qxskin") }),
        (std::vector { Source::Cache, Source::Cache }));
    EXPECT_EQ(inodeOf(cacheFile), written) << "an unchanged cache is not written again";

    // b is gone: the cache is written without it.
    EXPECT_EQ(listAll({ QStringLiteral("a.qxskin") }), std::vector { Source::Cache });
    // The saved file is decoded directly, because listing b again could not tell a dropped entry
    // from a stale one.
    const auto entries = SkinListCache::decode(cacheBytes(), Version);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().path, skinPath(QStringLiteral("a.qxskin")));
}

TEST_F(SkinListCacheTest, WithoutACacheFileNothingIsKept)
{
    writeSkins(QStringLiteral("a.qxskin"), { makeSkin(QStringLiteral("A")) });
    // The second round would find the listing if the first had kept it anywhere.
    for (int start = 0; start < 2; ++start) {
        SkinListCache none(QString(), std::chrono::system_clock::now() + std::chrono::hours(1), Version);
        TItemsCollection into;
        EXPECT_EQ(none.list(skinPath(QStringLiteral("a.qxskin")), into), Source::File);
        EXPECT_EQ(into.count(), 1);
        EXPECT_TRUE(none.save());
    }
    // Without a cache folder the path stays empty, which is the value that turns the cache off
    // above; a bare file name must not be made up.
    EXPECT_EQ(SkinListCache::fileIn(QString()), QString());
}

// Listings of two files with texts a skin file may carry but UTF-8 could not: a lone surrogate.
std::vector<SkinListCache::Entry> sampleEntries()
{
    SkinListCache::Skin odd;
    // A lone surrogate, an empty text and one of 300 characters, more than a length of one byte
    // could hold.
    odd.texts = { QString(QChar(0xD800)) + QStringLiteral("ż"), QString(), QString(300, u'x'),
        QStringLiteral("Autor"), QStringLiteral("styl.css") };
    odd.qxVer = 7;
    odd.posX[0] = -1;
    odd.posY[9] = std::numeric_limits<std::int32_t>::max();
    odd.colors[3] = 0xFFFFFFFF;
    // The first file has two skins, the second of them with default values, and the other file has
    // none. The five numbers after each path belong to the file's key; one is negative to test the
    // sign.
    return { { QStringLiteral("/skóry/a.qxskin"), { 1, 2, 3, -4, 5 }, { odd, {} } },
        { QStringLiteral("/b"), { 9, 8, 0, 0, 0 }, {} } };
}

TEST(SkinListCacheFile, ListingsReadBackAsWritten)
{
    const auto entries = sampleEntries();
    EXPECT_EQ(SkinListCache::decode(SkinListCache::encode(entries, Version), Version), entries);
    // An empty cache is valid: the result is a list without entries, which is not the same as the
    // missing value that means refusal.
    EXPECT_EQ(SkinListCache::decode(SkinListCache::encode({}, Version), Version),
        std::vector<SkinListCache::Entry> {});
}

// The checksum over everything after the signature, the format and the checksum itself.
void resum(QByteArray &bytes)
{
    // The first 16 bytes are left out, and the sum itself is stored in bytes 12 to 15, lowest byte
    // first. The inner call returns the starting value of the checksum.
    const uLong sum = ::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.constData()) + 16,
        uInt(bytes.size() - 16));
    qToLittleEndian(std::uint32_t(sum), bytes.data() + 12);
}

TEST(SkinListCacheFile, DamagedForeignAndCraftedCachesAreRefused)
{
    const QByteArray good = SkinListCache::encode(sampleEntries(), Version);
    ASSERT_TRUE(SkinListCache::decode(good, Version));
    EXPECT_FALSE(SkinListCache::decode(good, QStringLiteral("9.9.8"))) << "another program version";
    // Tries each shorter length from zero up to one byte less than the whole.
    for (qsizetype size = 0; size < good.size(); ++size)
        EXPECT_FALSE(SkinListCache::decode(good.first(size), Version)) << "cut to " << size;
    for (qsizetype at = 0; at < good.size(); ++at) {
        QByteArray flipped = good;
        // One bit is changed in one byte at a time, in the signature, format and checksum as well
        // as in the data.
        flipped[at] = char(flipped[at] ^ 0x10);
        EXPECT_FALSE(SkinListCache::decode(flipped, Version)) << "byte " << at << " changed";
    }
    EXPECT_FALSE(SkinListCache::decode(good + '\0', Version)) << "a byte after the end";

    // A checksum made for the bytes does not make counts beyond them believable.
    const qsizetype files = 16 + 4 + 2 * Version.size();
    const qsizetype firstPath = files + 4;
    const qsizetype firstSkins = firstPath + 4 + 2 * sampleEntries().front().path.size() + 5 * 8;
    for (const qsizetype at : { files, firstPath, firstSkins }) {
        QByteArray crafted = good;
        qToLittleEndian(std::uint32_t(0xFFFFFFFF), crafted.data() + at);
        // With a matching checksum the bytes pass that test, and the refusal has to come from the
        // count being too large for the data.
        resum(crafted);
        EXPECT_FALSE(SkinListCache::decode(crafted, Version)) << "count at " << at;
    }
    QByteArray resummed = good;
    // Summing the unchanged bytes must give a cache that is still accepted. Otherwise the crafted
    // ones might have been refused just for a wrong sum.
    resum(resummed);
    EXPECT_TRUE(SkinListCache::decode(resummed, Version)) << "the counts' offsets are those of the file";
}

TEST_F(SkinListCacheTest, ADamagedCacheFileListsTheFilesAndIsReplaced)
{
    writeSkins(QStringLiteral("a.qxskin"), { makeSkin(QStringLiteral("A")) });
    listAll({ QStringLiteral("a.qxskin") });
    QByteArray damaged = cacheBytes();
    // The lowest bit of the last byte is turned over; the length stays the same, so the checksum
    // has to reveal the damage.
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    ASSERT_TRUE(test::writeFile(cacheFile, damaged));

    QStringList names;
    EXPECT_EQ(listAll({ QStringLiteral("a.qxskin") }, &names), std::vector { Source::File });
    EXPECT_EQ(names, QStringList { QStringLiteral("A") });
    EXPECT_EQ(listAll({ QStringLiteral("a.qxskin") }), std::vector { Source::Cache }) << "written anew";

    // The cache of another version of the program is read as none.
    SkinListCache other
        = cache(std::chrono::system_clock::now() + std::chrono::hours(1), QStringLiteral("1.0"));
    TItemsCollection into;
    // The cache file is valid again at this point, written by the listings above, so the other
    // version is the one reason for reading the skin file itself.
    EXPECT_EQ(other.list(skinPath(QStringLiteral("a.qxskin")), into), Source::File);
}

} // namespace
