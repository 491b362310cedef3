#include "server/site/Humour.h"

#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "server/site/DaySelection.h"
#include "server/site/FortuneFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QThreadPool>
#include <array>
#include <sys/stat.h>

namespace rz::server {

namespace {

// Stems of words that have no place on a page shown at breakfast, to children too: swearing, sex,
// and jokes at the expense of a people or a faith.
const char16_t *const unsuitableStems[] = {
    u"kurw",
    u"chuj",
    u"huj",
    u"pierd",
    u"jeb",
    u"dup",
    u"gówn",
    u"srać",
    u"sram",
    u"srom",
    u"cip",
    u"pizd",
    u"kutas",
    u"fiut",
    u"penis",
    u"gwałc",
    u"seks",
    u"sex",
    u"aids",
    u"murzyn",
    u"żyd",
    u"cygan",
    u"pedał",
    u"pederast",
    u"lesb",
    u"homo",
    u"burdel",
    u"prostytut",
    u"dziwk",
    u"kochank",
    u"orgazm",
    u"prezerwa",
    u"piersi",
    u"cyck",
    u"nago",
    u"golas",
    u"sperm",
    u"onani",
    u"masturb",
    u"łóżk",
    u"zdradz",
    u"zabij",
    u"zabił",
    u"trup",
    u"wódk",
    u"wóda",
    u"pijan",
    u"narkot",
    u"hitler",
    u"stalin",
    u"tyłek",
    u"odbyt",
    u"bzyk",
    u"rucha",
    u"majtk",
    u"stanik",
};

Q_LOGGING_CATEGORY(lcHumour, "rozbudzik.humour", QtWarningMsg)

constexpr qsizetype MaxEntryChars = 600;
constexpr qsizetype MaxEntryLines = 12;
constexpr qint64 MaxCacheBytes = 16 * 1024 * 1024;

// A mark of what suitable() lets through: a cache made by a filter with other stems or limits is
// not used.
QString filterMark()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(MaxEntryChars) + ' ' + QByteArray::number(MaxEntryLines));
    for (const char16_t *stem : unsuitableStems)
        hash.addData(QStringView(stem).toUtf8() + '\n');
    return QString::fromLatin1(hash.result().toHex());
}

// What the pool is made from, as the first entry of the cache file: its format and filter, then a
// line per collection with its size, modification and change times (to the nanosecond) and inode,
// or dashes for one that is not there. A collection rewritten in place, even to the same size and
// modification time, changes its change time.
QString sourcesEntry(const QStringList &paths)
{
    static const QString mark = filterMark();
    QString entry = QStringLiteral("rozbudzik jokes 1 ") + mark;
    for (const QString &path : paths) {
        struct stat info = {};
        entry += u'\n';
        if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
            entry += QStringLiteral("%1 %2.%3 %4.%5 %6 ")
                         .arg(qint64(info.st_size))
                         .arg(qint64(info.st_mtim.tv_sec))
                         .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QChar(u'0'))
                         .arg(qint64(info.st_ctim.tv_sec))
                         .arg(qint64(info.st_ctim.tv_nsec), 9, 10, QChar(u'0'))
                         .arg(quint64(info.st_ino));
        } else {
            entry += QStringLiteral("- - - - ");
        }
        entry += path;
    }
    return entry;
}

} // namespace

Humour::Humour(QStringList collectionPaths, int perDay, QString cacheFile)
    : m_paths(std::move(collectionPaths))
    , m_perDay(perDay)
    , m_cacheFile(std::move(cacheFile))
{
}

QString Humour::fortunesFolder()
{
    return QStringLiteral("/usr/share/games/fortunes/pl");
}

QStringList Humour::defaultCollections()
{
    const QDir folder(fortunesFolder());
    QStringList paths;
    for (const char *name : { "dowcipy", "dzieci", "puchatek", "sport" })
        paths << folder.filePath(QLatin1String(name));
    return paths;
}

bool Humour::suitable(const QString &entry)
{
    if (entry.size() > MaxEntryChars || entry.count(u'\n') >= MaxEntryLines)
        return false;
    // One pass over the entry in lower case, trying at each character only the stems that begin
    // like it. The first humour page of a start waits for this filter to go through the whole
    // collection: a search per stem, or QString::toLower, each took longer than the rest together.
    static const std::array<QList<QStringView>, 256> stemsByFirstChar = [] {
        std::array<QList<QStringView>, 256> table;
        for (const char16_t *stem : unsuitableStems)
            table[stem[0] & 0xFF].append(QStringView(stem));
        return table;
    }();
    QString lower(entry.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(lower.data());
    for (const QChar c : entry) {
        const char16_t u = c.unicode();
        *out++ = u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u) : c.toLower().unicode();
    }
    const char16_t *text = reinterpret_cast<const char16_t *>(lower.constData());
    const qsizetype size = lower.size();
    for (qsizetype at = 0; at < size; ++at) {
        for (const QStringView stem : stemsByFirstChar[text[at] & 0xFF]) {
            if (at + stem.size() <= size && text[at] == stem[0].unicode() && text[at + 1] == stem[1].unicode()
                && QStringView(text + at, stem.size()) == stem)
                return false;
        }
    }
    return true;
}

QStringList Humour::builtInJokes()
{
    return {
        QStringLiteral("– Jasiu, dlaczego spóźniłeś się do szkoły?\n– Bo znak przy drodze mówił: "
                       "„Uwaga, szkoła, zwolnij”."),
        QStringLiteral("Rozmawiają dwa budziki:\n– Wiesz, ludzie nas nie lubią.\n– Nic dziwnego, zawsze "
                       "mówimy im to, czego nie chcą słyszeć."),
        QStringLiteral("– Doktorze, nie mogę rano wstać.\n– A wieczorem?\n– Wieczorem nie mogę się położyć."),
        QStringLiteral("Optymista to ktoś, kto nastawia budzik na szóstą i wierzy, że wstanie."),
        QStringLiteral(
            "– Mamo, czy kawa ma nogi?\n– Nie, synku.\n– To znaczy, że tata wypił błotko z kałuży."),
        QStringLiteral("Poniedziałek to taki dzień, w którym nawet kawa potrzebuje kawy."),
        QStringLiteral("– Tato, co to jest budzik?\n– To takie urządzenie, które budzi ludzi, którzy nie "
                       "mają dzieci."),
        QStringLiteral("Rano wstałem lewą nogą. Prawa jeszcze śpi."),
    };
}

void Humour::load() const
{
    // Taken before the collections are read: one changed meanwhile no longer matches next time.
    const QString sources = m_cacheFile.isEmpty() ? QString() : sourcesEntry(m_paths);
    if (!sources.isEmpty() && loadCached(sources))
        return;
    for (const QString &path : m_paths) {
        const FortuneFile file = readFortuneFile(path);
        for (const QString &entry : file.entries) {
            if (suitable(entry))
                m_jokes.append(entry);
        }
    }
    if (m_jokes.isEmpty()) {
        m_jokes = builtInJokes();
        m_builtIn = true;
    } else if (!sources.isEmpty()) {
        saveCached(sources);
    }
}

bool Humour::loadCached(const QString &sources) const
{
    QFile file;
    if (openRegularFile(m_cacheFile, file) != RegularFileOpen::Opened || file.size() > MaxCacheBytes)
        return false;
    // As much as the file holds: QIODevice::read(n) reserves n bytes, whatever the file holds.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > MaxCacheBytes)
        return false;
    // Checked on the bytes before any entry is decoded: a cache of other collections costs little.
    const QByteArray head = sources.toUtf8() + "\n%\n";
    if (!bytes.startsWith(head))
        return false;
    QStringList jokes = fortuneEntries(QByteArrayView(bytes).sliced(head.size()));
    if (jokes.isEmpty())
        return false;
    m_jokes = std::move(jokes);
    return true;
}

void Humour::saveCached(const QString &sources) const
{
    // The entries come trimmed from fortune files, so none holds a line "%" nor starts or ends with
    // blank lines, and they read back as they were written.
    QByteArray bytes = sources.toUtf8();
    for (const QString &joke : std::as_const(m_jokes))
        bytes += "\n%\n" + joke.toUtf8();
    bytes += '\n';
    // On a thread of the pool, so that the page asking for the jokes does not wait for the disk.
    QThreadPool::globalInstance()->start([path = m_cacheFile, bytes = std::move(bytes)] {
        QString error;
        if (!saveFileAtomically(path, bytes, &error))
            qCWarning(lcHumour) << "the jokes were not kept in" << path << error;
    });
}

Humour::Day Humour::day(QDate date) const
{
    std::call_once(m_loaded, [this] { load(); });
    Day day;
    day.builtIn = m_builtIn;
    for (const qsizetype at : daySelection(m_jokes.size(), m_perDay, date.toJulianDay()))
        day.jokes.append(m_jokes.at(at));
    return day;
}

} // namespace rz::server
