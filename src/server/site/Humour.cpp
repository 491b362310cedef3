#include "server/site/Humour.h"

#include "server/site/DaySelection.h"
#include "server/site/FortuneFile.h"

#include <QDir>
#include <array>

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

} // namespace

Humour::Humour(QStringList collectionPaths, int perDay)
    : m_paths(std::move(collectionPaths))
    , m_perDay(perDay)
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
    if (entry.size() > 600 || entry.count(u'\n') >= 12)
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
    }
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
