#include "server/site/SiteContent.h"

#include "server/site/GifWriter.h"
#include "server/site/Horoscope.h"
#include "server/site/NewsSources.h"
#include "server/site/NoteIcons.h"

#include <QStringList>
#include <QUrl>

namespace rz::server {

namespace {

const QByteArray HtmlType = "text/html; charset=utf-8";
const QString AcceptMarker = QStringLiteral("<!--QX_OK-->");
const QString NotesMarker = QStringLiteral("<!--QX_CALENDAR-->");

// Link pages behind go.php?to=KEY, with their titles and text.
struct LinkPage
{
    const char *key;
    const char16_t *title;
    const char16_t *body;
};

const LinkPage linkPages[] = {
    { "sendfriend", u"Poleć program znajomemu",
        u"<p>Podoba Ci się Rozbudzik!? Wyślij znajomemu wiadomość z adresem programu.</p>\n"
        u"<p><a href=\"mailto:?subject=Rozbudzik!&amp;body=Polecam%20program%20Rozbudzik!%3A%20"
        u"http%3A%2F%2Fqx.kalmora.pl%2F\">Napisz wiadomość</a></p>\n" },
    { "qx", u"Rozbudzik! - strona domowa programu",
        u"<p>Rozbudzik! wita Cię każdego ranka porcją humoru, wiadomościami z wybranego źródła, "
        u"horoskopem i Twoimi notatkami na dziś.</p>\n"
        u"<p>To jest strona serwera demonstracyjnego; prawdziwa strona programu ma pod tym adresem "
        u"opis, pytania i odpowiedzi oraz najnowszą wersję do pobrania.</p>\n" },
    { "kalmora", u"Kalmora - twórca programu",
        u"<p>Kalmora tworzy małe programy, które umilają dzień.</p>\n"
        u"<p>Kontakt: <a href=\"mailto:qx@kalmora.pl\">qx@kalmora.pl</a></p>\n" },
    { "skins", u"Dodatkowe powłoki",
        u"<p>Powłoki zmieniają wygląd okna programu. Pobrany plik z rozszerzeniem .qxskin otwórz "
        u"dwukrotnym kliknięciem albo skopiuj do folderu programu.</p>\n"
        u"<p>Serwer demonstracyjny nie ma jeszcze powłok do pobrania.</p>\n" },
};

const char16_t *const weekdays[]
    = { u"poniedziałek", u"wtorek", u"środa", u"czwartek", u"piątek", u"sobota", u"niedziela" };
const char16_t *const months[] = { u"stycznia", u"lutego", u"marca", u"kwietnia", u"maja", u"czerwca",
    u"lipca", u"sierpnia", u"września", u"października", u"listopada", u"grudnia" };

const char16_t *const jokes[] = {
    u"– Jasiu, dlaczego spóźniłeś się do szkoły?<br>– Bo znak przy drodze mówił: „Uwaga, szkoła, zwolnij”.",
    u"Rozmawiają dwa budziki:<br>– Wiesz, ludzie nas nie lubią.<br>– Nic dziwnego, zawsze mówimy im to, "
    u"czego nie chcą słyszeć.",
    u"– Doktorze, nie mogę rano wstać.<br>– A wieczorem?<br>– Wieczorem nie mogę się położyć.",
    u"Optymista to ktoś, kto nastawia budzik na szóstą i wierzy, że wstanie.",
    u"– Mamo, czy kawa ma nogi?<br>– Nie, synku.<br>– To znaczy, że tata wypił błotko z kałuży.",
    u"Poniedziałek to taki dzień, w którym nawet kawa potrzebuje kawy.",
};

QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

QString longDate(QDate date)
{
    return QStringLiteral("%1, %2 %3 %4 r.")
        .arg(QString::fromUtf16(weekdays[date.dayOfWeek() - 1]), QString::number(date.day()),
            QString::fromUtf16(months[date.month() - 1]), QString::number(date.year()));
}

// One page of the site. The marker goes first in the body, so it is there as soon as the top of the
// page has arrived.
QByteArray pageHtml(const QString &title, const QString &style, const QString &content, bool marker)
{
    QString out
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>Rozbudzik! - %1</title>\n"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"css/%2\">\n</head>\n<body>\n")
              .arg(html(title), html(style));
    if (marker)
        out += AcceptMarker + u'\n';
    out += content;
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

QString chosenStyle(const QString &requested)
{
    const QStringList names = SiteContent::styleNames();
    return names.contains(requested) ? requested : names.constFirst();
}

QByteArray styleSheet(const QString &name)
{
    const QByteArray common = "h1 { font-size: 11pt; margin: 0 0 6px 0; }\n"
                              "h2 { font-size: 9pt; margin: 10px 0 4px 0; }\n"
                              "ul { margin: 4px 0; padding-left: 16px; }\n"
                              "p { margin: 4px 0; }\n"
                              "a { font-weight: bold; }\n"
                              ".stopka { margin-top: 14px; font-size: 7pt; }\n";
    if (name == u"noc.css") {
        return "body { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; margin: 8px;"
               " color: #e8e8f0; background: #1b2233; }\n"
               "h1, h2 { color: #ffcc55; }\n"
               "a { color: #9cc8ff; } a:hover { color: #ff7070; }\n"
               ".c, .data, .stopka { color: #a0a8b8; }\n"
            + common;
    }
    return "body { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; margin: 8px;"
           " color: #222222; background: #ffffff; }\n"
           "h1, h2 { color: #1c5aa6; }\n"
           "a { color: #00338d; } a:hover { color: #d00000; }\n"
           ".c, .data, .stopka { color: #777777; }\n"
        + common;
}

QString newsHtml(int number)
{
    const NewsSource *source = findNewsSource(number);
    if (!source) {
        return QStringLiteral("<h2>Wiadomości</h2>\n<p>Nieznane źródło wiadomości (numer %1). Wybierz źródło "
                              "w konfiguracji programu.</p>\n")
            .arg(number);
    }
    QString out = QStringLiteral("<h2>%1</h2>\n<ul class=\"news\">\n").arg(html(source->name));
    for (const QString &headline : source->headlines)
        out += QStringLiteral("<li>%1</li>\n").arg(html(headline));
    return out + QStringLiteral("</ul>\n");
}

QByteArray newsTable()
{
    QString rows;
    for (const NewsSource &source : newsSources())
        rows += QStringLiteral("<tr><td class=\"n\">%1</td><td>%2</td></tr>\n")
                    .arg(source.number)
                    .arg(html(source.name));
    const QString out
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>Źródła wiadomości RSS</title>\n<style>\n"
                         "body { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; margin: 4px; }\n"
                         "table { border-collapse: collapse; width: 100%; }\n"
                         "th { text-align: left; color: #1c5aa6; border-bottom: 1px solid #1c5aa6; }\n"
                         "td { padding: 1px 4px; border-bottom: 1px solid #e4e4e4; }\n"
                         "td.n { text-align: right; font-weight: bold; width: 3em; }\n"
                         "</style>\n</head>\n<body>\n"
                         "<p>Wpisz numer wybranego źródła w polu pod listą.</p>\n"
                         "<table>\n<tr><th>Numer</th><th>Źródło</th></tr>\n")
        + rows + QStringLiteral("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

} // namespace

QString RootInfo::address() const
{
    return QStringLiteral("127.0.0.1:%1%2").arg(port).arg(prefix);
}

SiteContent::SiteContent()
{
    for (const QString &name : noteIconNames())
        m_icons.insert(name, encodeGif(drawNoteIcon(name)));
}

QStringList SiteContent::styleNames()
{
    return { QStringLiteral("default.css"), QStringLiteral("noc.css") };
}

HttpResponse SiteContent::failurePage(int status)
{
    const QString line = QString::number(status) + u' ' + QString::fromLatin1(reasonPhrase(status));
    const QString content = QStringLiteral("<h1>Błąd serwera</h1>\n<p>%1</p>\n").arg(line);
    return HttpResponse::text(status, HtmlType, pageHtml(line, styleNames().constFirst(), content, true));
}

HttpResponse SiteContent::respond(const QByteArray &method, const QByteArray &target, const RootInfo &root,
    bool noMarker, QDate today) const
{
    if (method != "GET" && method != "HEAD") {
        HttpResponse response = HttpResponse::error(405);
        response.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return response;
    }
    const qsizetype mark = target.indexOf('?');
    const QString path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    if (!path.startsWith(root.prefix))
        return HttpResponse::error(404);
    const QString rest = path.mid(root.prefix.size());

    if (rest.isEmpty() || rest == u"index.php") {
        const QString pageName = query.queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
        return page(pageName, query, root, noMarker, today);
    }
    if (rest == u"getnews.php") {
        if (query.queryItemValue(QStringLiteral("t")) == u"full")
            return HttpResponse::text(200, HtmlType, newsTable());
        // The program reads this reply block by block over a plain socket: it is sent in one piece.
        return HttpResponse::text(200, "text/xml; charset=ISO-8859-2", newsListBody(!noMarker));
    }
    if (rest == u"go.php")
        return redirect(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), root);
    if (rest.startsWith(u"images/")) {
        const auto icon = m_icons.constFind(rest.mid(7));
        if (icon == m_icons.constEnd())
            return HttpResponse::error(404);
        return HttpResponse::text(200, "image/gif", *icon);
    }
    if (rest.startsWith(u"css/") && rest.endsWith(u".css"))
        return HttpResponse::text(200, "text/css; charset=utf-8", styleSheet(chosenStyle(rest.mid(4))));
    if (rest.startsWith(u"strony/") && rest.endsWith(u".html")) {
        const QString key = rest.mid(7).chopped(5);
        for (const LinkPage &link : linkPages) {
            if (key == QLatin1String(link.key)) {
                const QString content = QStringLiteral("<h1>%1</h1>\n").arg(QString::fromUtf16(link.title))
                    + QString::fromUtf16(link.body);
                return HttpResponse::text(200, HtmlType,
                    pageHtml(QString::fromUtf16(link.title), styleNames().constFirst(), content, false));
            }
        }
    }
    return HttpResponse::error(404);
}

HttpResponse SiteContent::page(
    const QString &pageName, const QUrlQuery &query, const RootInfo &root, bool noMarker, QDate today) const
{
    const QString style = chosenStyle(query.queryItemValue(QStringLiteral("style"), QUrl::FullyDecoded));
    const bool marker = !noMarker;
    const QString footer = QStringLiteral("<p class=\"stopka\">Serwer demonstracyjny programu Rozbudzik! "
                                          "(serwer %1)</p>\n")
                               .arg(root.index + 1);
    if (pageName == u"humour") {
        QString content
            = QStringLiteral("<h1>Humor na dziś</h1>\n<p class=\"data\">%1</p>\n").arg(longDate(today));
        const int count = int(std::size(jokes));
        for (int i = 0; i < 3; ++i)
            content += QStringLiteral("<p>%1</p>\n")
                           .arg(QString::fromUtf16(jokes[(today.dayOfYear() + i) % count]));
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Humor"), style, content + footer, marker));
    }
    if (pageName == u"info") {
        QString content
            = QStringLiteral("<h1>Informacje na dziś</h1>\n<p class=\"data\">%1</p>\n").arg(longDate(today));
        content += NotesMarker + u'\n';
        content += newsHtml(query.queryItemValue(QStringLiteral("ni")).toInt());
        if (query.hasQueryItem(QStringLiteral("bd"))) {
            const QDate born
                = QDate::fromString(query.queryItemValue(QStringLiteral("bd")), QStringLiteral("yyyy-MM-dd"));
            if (born.isValid() && born <= today)
                content += horoscopeHtml(born, today);
            else
                content += QStringLiteral("<h2>Horoskop</h2>\n<p>Nieprawidłowa data urodzenia.</p>\n");
        }
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Informacje"), style, content + footer, marker));
    }
    if (pageName == u"help") {
        const QString content = QStringLiteral(
            "<h1>Pomoc programu Rozbudzik!</h1>\n"
            "<p>Rozbudzik! pobiera co rano stronę z humorem albo z informacjami i pokazuje ją, "
            "gdy tylko będzie gotowa. Szara ikona w obszarze powiadomień oznacza pobieranie, kolorowa – "
            "że strona czeka. Kliknij ikonę, by otworzyć okno.</p>\n"
            "<h2>Przyciski</h2>\n<ul>\n"
            "<li><b>Humor</b> – dowcipy na dziś.</li>\n"
            "<li><b>Informacje</b> – wiadomości z wybranego źródła RSS, Twoje notatki na dziś "
            "oraz horoskop i biorytm, jeśli podasz datę urodzenia.</li>\n"
            "<li><b>Wyślij do znajomego</b> – poleć program.</li>\n"
            "<li><b>Strona domowa</b> – nowości i nowe wersje programu.</li>\n"
            "<li><b>Konfiguracja</b> – sposób uruchamiania, wygląd, notatki, źródło wiadomości.</li>\n"
            "</ul>\n"
            "<h2>Uruchamianie</h2>\n"
            "<p>Program może startować razem z systemem albo o wybranej godzinie; wtedy pokazuje się "
            "tylko przy pierwszym uruchomieniu danego dnia.</p>\n"
            "<p>Więcej na <a href=\"go.php?to=qx\" target=\"_blank\">stronie domowej programu</a>.</p>\n");
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Pomoc"), style, content + footer, marker));
    }
    if (pageName.isEmpty()) {
        // The bare root, which is also what a repeated request without a page asks for: no marker.
        const QString content
            = QStringLiteral("<h1>Serwer demonstracyjny programu Rozbudzik!</h1>\n<ul>\n"
                             "<li><a href=\"?p=humour\">Humor</a></li>\n"
                             "<li><a href=\"?p=info&amp;ni=1\">Informacje</a></li>\n"
                             "<li><a href=\"?p=help\">Pomoc</a></li>\n"
                             "<li><a href=\"getnews.php?t=full\">Źródła wiadomości</a></li>\n"
                             "</ul>\n");
        return HttpResponse::text(200, HtmlType, pageHtml(QStringLiteral("Serwer"), style, content, false));
    }
    return HttpResponse::error(404);
}

HttpResponse SiteContent::redirect(const QString &key, const RootInfo &root) const
{
    for (const LinkPage &link : linkPages) {
        if (key == QLatin1String(link.key)) {
            const QByteArray location
                = "http://" + root.address().toLatin1() + "strony/" + link.key + ".html";
            HttpResponse response = HttpResponse::text(302, HtmlType,
                "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>302 Found</title></head>\n"
                "<body><p><a href=\""
                    + location + "\">" + location + "</a></p></body></html>\n");
            response.headers.append(qMakePair(QByteArray("Location"), QByteArray(location)));
            return response;
        }
    }
    return HttpResponse::error(404);
}

} // namespace rz::server
