// The humour page's jokes: the suitable entries of the collections, or the built-in set without them.
#include "server/site/Humour.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    a.write("A1\n%\nA2 kurwa\n%\n" + QByteArray(700, 'x') + "\n%\nA3\n");
    b.write("B1\n%\n");
    a.close();
    b.close();
    const Humour humour({ first, dir.filePath(QStringLiteral("brak")), second }, 2);
    QStringList seen;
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
    if (!QFileInfo::exists(Humour::defaultCollections().constFirst()))
        GTEST_SKIP() << "fortunes-pl is not installed";
    const Humour humour(Humour::defaultCollections(), 4);
    QStringList seen;
    for (QDate day(2027, 1, 1); day < QDate(2027, 3, 1); day = day.addDays(1))
        seen += humour.day(day).jokes;
    EXPECT_FALSE(humour.day(QDate(2027, 1, 1)).builtIn);
    seen.removeDuplicates();
    EXPECT_EQ(seen.size(), 59 * 4) << "two months without a repeat";
}

} // namespace
