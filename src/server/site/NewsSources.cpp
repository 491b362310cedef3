#include "server/site/NewsSources.h"

#include <QStringEncoder>

namespace rz::server {

const QList<NewsSource> &newsSources()
{
    // Each name carries Polish letters, among them the six whose codes differ between ISO-8859-2
    // and Windows-1250 (ś ą ź Ś Ą Ź), so a client that converts them can be checked.
    static const QList<NewsSource> sources = {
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

const NewsSource *findNewsSource(int number)
{
    for (const NewsSource &source : newsSources()) {
        if (source.number == number)
            return &source;
    }
    return nullptr;
}

QByteArray toLatin2(const QString &text)
{
    QStringEncoder encoder("ISO-8859-2");
    Q_ASSERT(encoder.isValid());
    return encoder.encode(text);
}

QByteArray newsListBody(bool withSources)
{
    QByteArray body = "<ZWNEWS>\r\n";
    if (withSources) {
        for (const NewsSource &source : newsSources())
            body
                += "<news>" + QByteArray::number(source.number) + '|' + toLatin2(source.name) + "</news>\r\n";
    }
    body += "</ZWNEWS>\r\n";
    return body;
}

} // namespace rz::server
