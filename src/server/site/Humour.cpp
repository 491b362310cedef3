#include "server/site/Humour.h"

#include "server/site/DaySelection.h"
#include "server/site/FortuneFile.h"

#include <QDir>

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
    const QString lower = entry.toLower();
    for (const char16_t *stem : unsuitableStems) {
        if (lower.contains(QStringView(stem)))
            return false;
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
