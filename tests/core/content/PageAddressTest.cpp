#include "core/content/PageAddress.h"

#include "FakeServices.h"
#include "base/DateValue.h"
#include "core/content/MachineId.h"

#include <gtest/gtest.h>

using namespace rz;
using rz::test::FakeMachineFacts;

namespace {

AppState stateOn(int serverIndex)
{
    AppState s;
    s.serverList = { "a.example/", "b.example/sub/", "c.example:8080/" };
    s.serverIndex = std::uint8_t(serverIndex);
    s.settings.setNewsIndex(1);
    return s;
}

TEST(BuildQuery, JoinsThePiecesUnescaped)
{
    FakeMachineFacts facts;
    AppState s = stateOn(0);
    s.skinStyle = QStringLiteral("zima & lato.css");
    s.settings.setNewsIndex(-3);
    s.newDay = 1;
    const QString id = getMachineId(facts);
    EXPECT_EQ(buildQuery("humour", s, facts),
        "?p=humour&version=30&giud=" + id + "&style=zima & lato.css&ni=-3&ft=1");
    EXPECT_EQ(pageAddress("humour", s, facts), "http://a.example/" + buildQuery("humour", s, facts));
}

TEST(PageAddress, BirthDateOnlyOnTheInfoPageWithTheHoroscope)
{
    FakeMachineFacts facts;
    AppState s = stateOn(1);
    s.settings.setBornDate(toDateValue(QDateTime(QDate(1980, 3, 5), QTime(14, 30))));
    EXPECT_TRUE(pageAddress("info", s, facts).endsWith("&ft=0"));
    s.settings.setShowHoroscope(true);
    EXPECT_TRUE(pageAddress("info", s, facts).startsWith("http://b.example/sub/?p=info&"));
    EXPECT_TRUE(pageAddress("info", s, facts).endsWith("&ft=0&bd=1980-03-05"));
    EXPECT_TRUE(pageAddress("humour", s, facts).endsWith("&ft=0"));
}

// A stored birth date outside the years 1 to 9999 is no date: the request says so in the same
// fourteen characters (a record whose birth date is the day after 31 December 9999 gave a fifth
// digit of the year).
TEST(PageAddress, BirthDateOutsideTheYearsIsSentAsNone)
{
    const struct
    {
        double value;
        const char *part;
    } cases[] = {
        { 2958465.0, "&bd=9999-12-31" },
        { 2958465.75, "&bd=9999-12-31" },
        { 2958466.0, "&bd=0000-00-00" },
        { -693593.0, "&bd=0001-01-01" },
        { -693594.0, "&bd=0000-00-00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(birthDatePart(c.value), QLatin1StringView(c.part)) << c.value;
}

TEST(QuerySuffix, RepeatsTheQueryOnTheCurrentRoot)
{
    const struct
    {
        QString address;
        QString suffix;
    } cases[] = {
        { "http://a.example/?p=info&ft=1&bd=1980-03-05", "?p=info&ft=1&bd=1980-03-05" },
        { "http://b.example/sub/?p=humour&x=/?p=y", "?p=humour&x=/?p=y" },
        { "http://a.example/go.php?to=qx", "" },
        { "http://a.example/p=humour", "" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(querySuffix(c.address), c.suffix) << c.address.toStdString();

    const AppState s = stateOn(2);
    EXPECT_EQ(repeatAddress("http://a.example/?p=info&ft=1", s), "http://c.example:8080/?p=info&ft=1");
    EXPECT_EQ(repeatAddress("http://a.example/other", s), "http://c.example:8080/");
    EXPECT_EQ(linkAddress("go.php?to=sendfriend", s), "http://c.example:8080/go.php?to=sendfriend");
}

TEST(ServerAddress, PlainHttpUnlessTheRootAsksForTls)
{
    FakeMachineFacts facts;
    AppState s;
    s.serverList = { "https://tls.example:8443/rz/", "" };
    EXPECT_EQ(serverAddress("a.example/"), "http://a.example/");
    EXPECT_EQ(serverAddress("https://a.example/"), "https://a.example/");
    EXPECT_EQ(serverAddress(""), "");
    // Every address on a TLS root keeps it: the page, its repetition, the links.
    EXPECT_TRUE(pageAddress("humour", s, facts).startsWith("https://tls.example:8443/rz/?p=humour&"));
    EXPECT_EQ(repeatAddress("http://a.example/?p=info&ft=1", s), "https://tls.example:8443/rz/?p=info&ft=1");
    EXPECT_EQ(linkAddress("go.php?to=qx", s), "https://tls.example:8443/rz/go.php?to=qx");

    // A place without a root: the request is its query alone, which a repetition on a root that
    // has come meanwhile still carries; a link leads nowhere.
    s.serverIndex = 1;
    const QString request = pageAddress("info", s, facts);
    EXPECT_TRUE(request.startsWith("?p=info&")) << request.toStdString();
    EXPECT_EQ(linkAddress("go.php?to=qx", s), "");
    s.serverList[1] = "127.0.0.1:4711/";
    EXPECT_EQ(repeatAddress(request, s), "http://127.0.0.1:4711/" + request);
}

} // namespace
