/*
 * Serves fixed Polish news from memory, out of two tables that do not depend on each other. The
 * first holds numbered sources with their headlines: a caller gets the numbers from the source
 * list and passes one back to fetch that source's headlines. The second holds feed items with
 * marked-up descriptions and is rendered in two ways, as an RSS document and as one HTML page per
 * item. Those two agree on an item's number, its position in the table counted from 1, because the
 * feed's links carry it. Nothing here changes between calls; the feed's dates come from the time
 * the caller passes in.
 */
#include "CannedNews.h"

#include <QLocale>

namespace rz::server {

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and callers can loop over it without a copy. The numbers are the keys that news()
// looks up, so a new row needs one of its own.
const QList<DemoNewsSource> &demoNewsSources()
{
    // Each name carries Polish letters, among them the six whose codes differ between ISO-8859-2
    // and Windows-1250 (ś ą ź Ś Ą Ź), so a client that converts them can be checked.
    static const QList<DemoNewsSource> sources = {
        { 1, QStringLiteral("rano24.pl - Wiadomości"),
            { QStringLiteral("Sejm przyjął ustawę o dniu wolnym od pracy w święto patrona"),
                QStringLiteral("Ceny paliw spadają trzeci tydzień z rzędu"),
                QStringLiteral("Nad Bałtykiem ciepło jak w lipcu") } },
        { 2, QStringLiteral("Gazeta Poranna - Kraj"),
            { QStringLiteral("Nowa linia kolejowa połączy Rzeszów z Lublinem"),
                QStringLiteral("Gminy dostaną więcej pieniędzy na drogi lokalne"),
                QStringLiteral("Rekordowa liczba chętnych na studia medyczne") } },
        { 3, QStringLiteral("Świat w pigułce"),
            { QStringLiteral("Szczyt klimatyczny zakończył się porozumieniem"),
                QStringLiteral("Wybory w Portugalii: zwycięstwo opozycji"),
                QStringLiteral("Japonia otwiera najdłuższy most w Azji") } },
        { 4, QStringLiteral("Sport - Piłka nożna"),
            { QStringLiteral("Remis na szczycie tabeli ekstraklasy"),
                QStringLiteral("Reprezentacja zagra towarzysko z Czechami"),
                QStringLiteral("Młodzieżowcy awansowali do półfinału") } },
        { 5, QStringLiteral("Gospodarka i Finanse"),
            { QStringLiteral("Złoty umocnił się wobec euro"),
                QStringLiteral("Inflacja niższa, niż przewidywali ekonomiści"),
                QStringLiteral("Giełda: dzień wzrostów na warszawskim parkiecie") } },
        { 6, QStringLiteral("Nauka i Technika"),
            { QStringLiteral("Polscy astronomowie odkryli nową planetę"),
                QStringLiteral("Szybszy internet światłowodowy w małych miastach"),
                QStringLiteral("Robot z Wrocławia wygrał międzynarodowy konkurs") } },
        { 7, QStringLiteral("Kultura - Książki i Filmy"),
            { QStringLiteral("Nagroda literacka dla debiutantki z Poznania"),
                QStringLiteral("Festiwal filmowy w Gdyni rozpoczęty"),
                QStringLiteral("Muzeum Narodowe otwiera nową wystawę") } },
        { 8, QStringLiteral("Zdrowie i Uroda"),
            { QStringLiteral("Jesienią warto jeść więcej warzyw korzeniowych"),
                QStringLiteral("Ruch na świeżym powietrzu poprawia sen"),
                QStringLiteral("Lekarze radzą: szczepienia przed sezonem grypowym") } },
        { 9, QStringLiteral("Pogoda - Prognozy dla regionów"),
            { QStringLiteral("Jutro słonecznie, na wschodzie przelotne opady"),
                QStringLiteral("W górach możliwe pierwsze przymrozki"),
                QStringLiteral("Weekend pogodny i ciepły") } },
        { 10, QStringLiteral("Motoryzacja"),
            { QStringLiteral("Nowe przepisy o fotoradarach wchodzą w życie"),
                QStringLiteral("Test: małe auto miejskie na co dzień"),
                QStringLiteral("Remonty dróg ekspresowych przed zimą") } },
        { 11, QStringLiteral("Łódź - Wiadomości lokalne"),
            { QStringLiteral("Piotrkowska z nowym oświetleniem"),
                QStringLiteral("Dworzec Fabryczny najlepszym dworcem roku"),
                QStringLiteral("Festiwal światła przyciągnął tłumy") } },
        { 12, QStringLiteral("Kraków - Wiadomości lokalne"),
            { QStringLiteral("Tramwaj dojedzie na Górkę Narodową"),
                QStringLiteral("Na Rynku rozpoczął się jarmark"),
                QStringLiteral("Wawel: nowa ścieżka zwiedzania") } },
        { 13, QStringLiteral("Gdańsk i Pomorze"),
            { QStringLiteral("Sezon żeglarski zakończony rekordem"),
                QStringLiteral("Nowe ścieżki rowerowe na Żuławach"),
                QStringLiteral("Port w Gdańsku przeładował więcej towarów") } },
        { 14, QStringLiteral("Ciekawostki ze świata"),
            { QStringLiteral("Kot, który wrócił do domu po trzech latach"),
                QStringLiteral("Najstarsze drzewo Europy ma ponad tysiąc lat"),
                QStringLiteral("Źrebię zebry urodziło się w zoo w Opolu") } },
        { 15, QStringLiteral("Źródła historyczne - Dzień w historii"),
            { QStringLiteral("Tego dnia w 1918 roku..."),
                QStringLiteral("Źródła archiwalne odnalezione w Toruniu"),
                QStringLiteral("Historia polskiego radia") } },
        { 16, QStringLiteral("POLACY ZA GRANICĄ - ŚWIAT"),
            { QStringLiteral("Polska szkoła w Dublinie świętuje jubileusz"),
                QStringLiteral("Spotkanie Polonii w Chicago"), QStringLiteral("Dzień Polski w Londynie") } },
        // Longer than the 60 characters the program keeps of a name.
        { 17,
            QStringLiteral("Śląsk, Zagłębie i Podbeskidzie - wiadomości regionalne z całego południa Polski"),
            { QStringLiteral("Katowice: nowa linia tramwajowa do Zagłębia"),
                QStringLiteral("Bielsko-Biała gospodarzem mistrzostw w skokach"),
                QStringLiteral("Szlak zabytków techniki przyciągnął rekord zwiedzających") } },
    };
    return sources;
}

// Keeps the table's order. The third field stays empty because the table has nothing to put there.
QList<NewsSourceEntry> CannedNewsProvider::sources() const
{
    QList<NewsSourceEntry> entries;
    for (const DemoNewsSource &source : demoNewsSources())
        entries.append({ source.number, source.name, QString() });
    return entries;
}

// The unnamed duration is ignored, since the answer comes from memory and there is nothing to wait
// for.
NewsSnapshot CannedNewsProvider::news(int number, std::chrono::milliseconds)
{
    // A number that no row has, such as 99, leaves this snapshot as its type initialises it, with
    // no name or headlines filled in here.
    NewsSnapshot snapshot;
    for (const DemoNewsSource &source : demoNewsSources()) {
        // The loop does not stop at a match, which is harmless while the numbers are unique. If
        // two rows shared a number, the headlines of both would be appended and the later row's
        // name would win.
        if (source.number != number)
            continue;
        snapshot.state = NewsSnapshot::State::Fresh;
        snapshot.sourceName = source.name;
        // Only the headline is known for these sources, so the other fields are two empty strings
        // and an invalid date.
        for (const QString &headline : source.headlines)
            snapshot.items.append({ headline, QString(), QDateTime(), QString() });
    }
    return snapshot;
}

namespace {

// The order of the rows matters: an item's position gives its number in the feed's links, its
// publication time and its article page. The third row's description also links to article 3,
// which is itself, so moving that row means changing its link.
struct FeedItem
{
    // Plain text, escaped wherever it is written out, so it must not hold entities of its own.
    const char16_t *title;
    // {BASE} marks where the address prefix goes; the feed and the article page each put in their
    // own.
    const char16_t *description; // as the feed carries it: with markup, inside CDATA
};

// A dozen items as a Polish news site writes them: markup, entities and pictures in the descriptions.
const FeedItem feedItems[] = {
    { u"Pociągi pojadą szybciej między Warszawą a Krakowem",
        u"<p>Od poniedziałku podróż skróci się o <b>kwadrans</b>. Przewoźnik zapowiada też nowe "
        u"połączenia w weekendy.</p>" },
    { u"Synoptycy: mroźny poranek, w południe słońce",
        u"<p><img src=\"{BASE}images/ev_event.gif\" alt=\"\"> Temperatura rano spadnie do &minus;8&nbsp;°C, "
        u"po południu wypogodzi się w całym kraju.</p>" },
    { u"Biblioteki wydłużają godziny otwarcia",
        u"Czytelnicy mogą wypożyczać książki do 20:00 – także w soboty. <a "
        u"href=\"{BASE}rss/artykul/3.html\">Pełna lista placówek</a>." },
    { u"Ceny masła spadły po raz pierwszy od roku",
        u"<p>Według danych GUS masło potaniało o 3&nbsp;%. Drożeją za to jaja &amp; mleko.</p>" },
    { u"Nowy park w Łodzi otwarty dla mieszkańców",
        u"<div class=\"lead\"><p>Na terenie dawnej fabryki powstało 5 hektarów zieleni, plac zabaw i "
        u"ścieżka rowerowa.</p></div>" },
    { u"Szkoły: ferie zimowe w czterech turach",
        u"Ministerstwo przypomina o terminach ferii. <em>Pierwsze województwa</em> zaczynają za dwa "
        u"tygodnie." },
    { u"Rekord frekwencji w schroniskach górskich",
        u"<p>Turyści ruszyli w Tatry i Beskidy. Ratownicy apelują o ostrożność: na szlakach jest "
        u"&quot;ślisko jak na lodowisku&quot;.</p>" },
    { u"Polscy naukowcy opracowali tańszy test na grypę",
        u"<p>Wynik po 15 minutach, koszt poniżej 10 zł.<br/>Test trafi do aptek wiosną.</p>" },
    { u"Kolejka do lekarza krótsza o tydzień",
        u"<ul><li>Kardiologia: 40 dni</li><li>Okulistyka: 55 dni</li></ul>" },
    { u"Festiwal kolęd w Gdańsku zakończony",
        u"<p>Wystąpiło 30 chórów z całej Polski. Grand Prix zdobył chór z Zakopanego.</p>" },
    { u"Tramwaje wrócą na ulicę Grójecką",
        u"<p>Remont torowiska zakończy się przed terminem &ndash; w piątek.</p>" },
    { u"Zbiórka dla schroniska: 2 tony karmy w tydzień",
        u"<p>Wolontariusze dziękują darczyńcom. <strong>Pomoc</strong> wciąż jest potrzebna.</p>" },
};

} // namespace

// The base must end in a slash, because paths such as "rss/wiadomosci.xml" are appended to it
// directly.
QByteArray demoRssFeed(const QString &base, const QDateTime &now)
{
    const QLocale c = QLocale::c();
    // The C locale gives the English day and month names that RSS dates require, whatever the
    // system's language. The conversion to UTC must come first because the offset is written as a
    // fixed +0000: 14:00 at +02:00 becomes 12:00:00 +0000.
    auto rfc822 = [&](const QDateTime &when) {
        return c.toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
            + QStringLiteral(" +0000");
    };
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a "%20" in the base could be taken for a place marker.
    QString out = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n"
        "<title>Wiadomości – serwer demonstracyjny</title>\n<link>%1</link>\n"
        "<description>Najnowsze wiadomości z kraju (kanał demonstracyjny programu Rozbudzik!)</description>\n"
        "<atom:link href=\"%1rss/wiadomosci.xml\" rel=\"self\" type=\"application/rss+xml\"/>\n"
        "<language>pl</language>\n<lastBuildDate>%2</lastBuildDate>\n<ttl>30</ttl>\n")
                      .arg(base.toHtmlEscaped(), rfc822(now));
    int index = 1;
    // With index 1 the item is dated 300 seconds before now, with index 2 it is 5100 seconds, and
    // the twelfth is 53100 seconds, or 14 hours 45 minutes. The dates therefore move with each
    // request.
    for (const FeedItem &item : feedItems) {
        // The newest first, 80 minutes apart.
        const QDateTime published = now.addSecs(-80 * 60 * (index - 1) - 300);
        // The number in the link is the one demoArticlePage() takes.
        const QString link = base + QStringLiteral("rss/artykul/%1.html").arg(index);
        // The link doubles as the guid, so an item keeps its identity between requests with the
        // same base although its date moves. The title and link are escaped, but the description
        // goes in as it is because CDATA protects its markup; a description must therefore never
        // contain "]]>".
        out += QStringLiteral(
            "<item>\n<title>%1</title>\n<link>%2</link>\n<guid isPermaLink=\"true\">%2</guid>\n"
            "<pubDate>%3</pubDate>\n<description><![CDATA[%4]]></description>\n</item>\n")
                   .arg(QString::fromUtf16(item.title).toHtmlEscaped(), link.toHtmlEscaped(),
                       rfc822(published),
                       QString::fromUtf16(item.description).replace(QStringLiteral("{BASE}"), base));
        ++index;
    }
    out += QStringLiteral("</channel>\n</rss>\n");
    // The encoding has to match the one named in the XML declaration.
    return out.toUtf8();
}

// Takes the number from the feed's links, 1 to 12 with the present table, and returns an empty
// array for anything else, including zero and negative numbers.
QByteArray demoArticlePage(int index)
{
    if (index < 1 || index > int(std::size(feedItems)))
        return {};
    const FeedItem &item = feedItems[index - 1];
    const QString title = QString::fromUtf16(item.title).toHtmlEscaped();
    // The page gets no base address, so {BASE} becomes "../../", which climbs from rss/artykul/ to
    // the root: the picture in item 2 resolves to ../../images/ev_event.gif. The description is
    // inserted unescaped so that its markup is rendered.
    return QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
        "</head>\n<body>\n<h1>%1</h1>\n%2\n<p><i>Artykuł z kanału demonstracyjnego.</i></p>\n"
        "</body>\n</html>\n")
        .arg(title,
            QString::fromUtf16(item.description).replace(QStringLiteral("{BASE}"), QStringLiteral("../../")))
        .toUtf8();
}

} // namespace rz::server
