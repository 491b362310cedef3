#include "core/content/MachineId.h"

#include "FakeServices.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace rz;
using rz::test::FakeMachineFacts;

namespace {

TEST(MachineId, DigestOfTheMachineFacts)
{
    FakeMachineFacts facts;
    const QString id = getMachineId(facts);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(id, getMachineId(facts)) << "the same from call to call";
    // MD4 of "QX0123456789abcdef0123456789abcdefstacja500107862016ania", from openssl dgst -md4.
    EXPECT_EQ(id, QStringLiteral("9F5DE54DEFB897D129FDFE533345FA42"));

    FakeMachineFacts missing;
    missing.id.clear();
    missing.host.clear();
    missing.size = -1;
    // MD4 of "QX-1ania": no product id, no host name, a drive size that could not be read.
    EXPECT_EQ(getMachineId(missing), QStringLiteral("D23DA1D6F0B9B6554D3FCA0B449B04D4"));
}

TEST(OsClass, LaterRulesWin)
{
    const struct
    {
        int major, minor, osClass;
    } cases[] = {
        { 4, 0, 0 },
        { 4, 10, 1 },
        { 4, 90, 2 },
        { 5, 0, 3 },
        { 5, 1, 4 },
        { 5, 2, 4 },
        { 6, 0, 0 },
        { 6, 1, 4 },
        { 3, 2, 0 },
        { 6, 12, 4 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(getOsClass(c.major, c.minor), c.osClass) << c.major << "." << c.minor;
}

} // namespace
