// Feeds arbitrary bytes to the start as the stored settings record, on both sides of the day's start
// at 04:00, then drives everything the program reads of the record (the request addresses, the
// scheduler's time, the first-day rule, the texts) and stores it as at the end. The record must be
// kept as stored apart from the repairs, or replaced by a new one, and always be stored whole.
#include "FakeServices.h"
#include "base/DateValue.h"
#include "core/app/Lifecycle.h"
#include "core/app/Settings.h"
#include "core/app/WindowRules.h"
#include "core/content/PageAddress.h"
#include "core/platform/linux/FileSettingsStore.h"
#include "core/platform/linux/MemoryNavigationSound.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "settings record fuzz: %s\n", what);
        std::abort();
    }
}

double storedDouble(const QByteArray &bytes, std::size_t at)
{
    double value;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

// Whether a and b hold the same bytes outside the 8-byte fields at the given offsets.
bool sameOutside(const QByteArray &a, const QByteArray &b, std::initializer_list<std::size_t> fields)
{
    QByteArray x = a, y = b;
    for (const std::size_t at : fields) {
        x.replace(qsizetype(at), 8, QByteArray(8, '\0'));
        y.replace(qsizetype(at), 8, QByteArray(8, '\0'));
    }
    return x == y;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace rz;
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/Config");
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "cannot write the input");
    }
    // The file store reads the value as it lies; the starts below store into memory, since every
    // save of the file store waits for the disk.
    const std::optional<QByteArray> stored = FileSettingsStore(path).read();
    check(stored && input.startsWith(*stored), "the file store does not read the value as it lies");
    const bool keptAsStored = input.size() == qsizetype(SettingsRecord::Size)
        && std::uint8_t(input[0]) == SettingsRecord::CurrentVersion;

    for (const QTime &time : { QTime(3, 59), QTime(4, 1) }) {
        const QDateTime now(QDate(2024, 3, 1), time);
        test::FakeClock clock(now);
        test::FakeSettingsStore store;
        store.value = stored;
        MemoryNavigationSound sound;
        AppState state;
        loadSettings(state, store, sound, clock);
        const SettingsRecord &s = state.settings;
        const QByteArray record = s.toBytes();

        check(record.size() == qsizetype(SettingsRecord::Size), "record of another size");
        check(store.value == record, "the record is not stored as it is in memory");
        check(state.newDay <= 1, "new day neither 0 nor 1");
        check(state.newDay == 0 || s.lastDayStamp() == toDateValue(now), "new day without its stamp");
        check(s.bornDate() != 0.0 && s.startupTime() != 0.0, "not repaired");
        if (keptAsStored) {
            check(sameOutside(input, record,
                      { SettingsRecord::LastDayStampAt, SettingsRecord::BornDateAt,
                          SettingsRecord::StartupTimeAt }),
                "stored bytes changed");
            check(state.newDay == 1
                    || record.mid(SettingsRecord::LastDayStampAt, 8)
                        == input.mid(SettingsRecord::LastDayStampAt, 8),
                "stamp changed on a day that is not new");
            check(storedDouble(input, SettingsRecord::BornDateAt) == 0.0
                    || record.mid(SettingsRecord::BornDateAt, 8) == input.mid(SettingsRecord::BornDateAt, 8),
                "birth date changed");
            check(storedDouble(input, SettingsRecord::StartupTimeAt) == 0.0
                    || record.mid(SettingsRecord::StartupTimeAt, 8)
                        == input.mid(SettingsRecord::StartupTimeAt, 8),
                "start time changed");
        } else {
            check(s.version() == 0 && s.newsIndex() == 1 && s.startAuto() && s.startWindows()
                    && !s.startAtTime() && s.newsName() == SettingsRecord::defaultNewsName()
                    && s.skinName().isEmpty(),
                "no creation values");
        }

        // What the program reads of the record.
        check(s.newsName().size() <= SettingsRecord::NewsNameCapacity, "news name over its capacity");
        check(s.skinName().size() <= SettingsRecord::SkinNameCapacity, "skin name over its capacity");
        state.serverList = QStringList { QStringLiteral("a.test/") };
        test::FakeMachineFacts facts;
        for (const QString &page : { QStringLiteral("humour"), QStringLiteral("info") })
            check(pageAddress(page, state, facts).startsWith(QLatin1String("http://a.test/?p=")), "address");
        check(birthDatePart(s.bornDate()).size() == 14, "birth date part");
        check(schedulerTimeArgument(s.startupTime()).size() == 8, "scheduler time");
        ProgramPaths paths;
        paths.executableFolder = QStringLiteral("/opt/rozbudzik/");
        paths.executableFile = paths.executableFolder + QStringLiteral("rozbudzik");
        const auto command = autostartCommand(s, paths);
        check(!command || s.startAuto(), "autostart command without automatic start");
        Q_UNUSED(isFirstDayOfUse(s.firstRunDate(), now));
        Q_UNUSED(fromDateValue(s.firstRunDate()));

        // Stored at the end: the same record with the current version.
        check(storeSettings(state, store), "cannot store the record");
        check(store.value && store.value->size() == qsizetype(SettingsRecord::Size)
                && std::uint8_t(store.value->at(0)) == SettingsRecord::CurrentVersion
                && store.value->mid(1) == record.mid(1),
            "the stored record differs");
    }
    return 0;
}
