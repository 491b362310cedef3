/*
 * Turns one HTTP request into a complete response, with nothing written to a socket here.
 * respond() checks the method and the path prefix, then picks a handler by the rest of the path;
 * page() does the same for the value of "p". The handlers build HTML fragments, which pageHtml()
 * wraps into a page with its style sheet link and, if asked, the acceptance marker. Text from
 * feeds, jokes and options is escaped where it enters a fragment, so finished fragments are joined
 * as they are. After the constructor the members are only read; the icon table is filled once, at
 * its first use.
 */
#include "server/site/SiteContent.h"

#include "base/ProgramCaption.h"
#include "server/site/GifWriter.h"
#include "server/site/Horoscope.h"
#include "server/site/Humour.h"
#include "server/site/NewsSources.h"
#include "server/site/NoteIcons.h"

#include <QStringList>
#include <QUrl>

namespace rz::server {

namespace {

const QByteArray HtmlType = "text/html; charset=utf-8";
const QString AcceptMarker = QStringLiteral("<!--QX_OK-->");
// page() puts this between the date line and the news of the info page, and it goes out in the
// response as it stands.
const QString NotesMarker = QStringLiteral("<!--QX_CALENDAR-->");
// The items the info page shows of a source, and how much of a summary.
constexpr int NewsItemsShown = 10;
// Counted in QChar units. The ellipsis that shortened() adds comes on top, so a cut summary has at
// most 241.
constexpr int SummaryLength = 240;

// Link pages behind go.php?to=KEY, with their titles and text.
struct LinkPage
{
    // Serves both as the value of "to" and as the name in strony/KEY.html. It is written unescaped
    // into the Location header and the redirect's HTML, so keep to characters that need no
    // encoding in either.
    const char *key;
    // Plain text without "&" or "<": respond() puts it into the heading unescaped, while
    // pageHtml() escapes it for the title element. The body below is ready HTML.
    const char16_t *title;
    const char16_t *body;
};

// respond() adds this to the "qx" and "kalmora" pages only.
const char16_t licenceParagraph[]
    = u"<p>Rozbudzik! jest wolnym oprogramowaniem na licencji GNU GPL w wersji 3 lub późniejszej: możesz "
      u"go używać, rozpowszechniać i zmieniać na jej warunkach. Tekst licencji instaluje się razem z "
      u"programem w folderze <b>/usr/share/doc/rozbudzik/</b> (pliki licencja.txt i LICENSE); otwiera go "
      u"też odnośnik „Licencja” na stronie „Informacje” w konfiguracji programu.</p>\n";

// The keys are looked up from the top by exact, case-sensitive comparison. A new entry here is
// enough to give both the redirect and its page.
const LinkPage linkPages[] = {
    { "sendfriend", u"Poleć program znajomemu",
        u"<p>Podoba Ci się Rozbudzik!? Wyślij znajomemu kilka słów o programie.</p>\n"
        u"<p><a href=\"mailto:?subject=Rozbudzik!&amp;body=Polecam%20program%20Rozbudzik!%3A%20co%20rano%20"
        u"dowcipy%2C%20wiadomo%C5%9Bci%20i%20notatki%20na%20dzi%C5%9B.%20W%20Debianie%20to%20pakiet%20"
        u"rozbudzik.\">Napisz wiadomość</a></p>\n"
        u"<p>W Debianie i pochodnych program instaluje pakiet <b>rozbudzik</b>.</p>\n" },
    { "qx", u"Rozbudzik! – o programie",
        u"<p>Rozbudzik! wita Cię każdego ranka: pokazuje dowcipy na dziś, wiadomości z wybranego "
        u"źródła RSS, Twoje notatki na dziś oraz horoskop i biorytm, jeśli podasz datę urodzenia. "
        u"Może startować razem z systemem albo o wybranej godzinie, a jego wygląd zmieniają powłoki.</p>\n"
        u"<p>Treści program podaje sam: dowcipy z pakietu fortunes-pl, wiadomości z kanałów RSS i Atom "
        u"z listy w pliku ~/.config/rozbudzik/news.opml. Ten sam serwer treści dla wielu komputerów "
        u"uruchamia program rozbudzik-server.</p>\n" },
    { "kalmora", u"Twórcy programu",
        u"<p>Rozbudzik! tworzą jego autorzy i wszyscy, którzy zechcą go ulepszać – na warunkach licencji "
        u"programu. Uwagi i poprawki są mile widziane.</p>\n" },
    { "skins", u"Dodatkowe powłoki",
        u"<p>Powłoki zmieniają wygląd okna programu. Plik powłoki (z rozszerzeniem .qxskin) otwórz "
        u"dwukrotnym kliknięciem albo poleceniem <b>rozbudzik /install_skin PLIK</b>; program zapyta, czy "
        u"ją zainstalować, i doda ją do listy na stronie „Powłoka” w konfiguracji.</p>\n"
        u"<p>Własną powłokę zbudujesz z obrazków narzędziem qxskin, które potrafi też rozpakować "
        u"istniejącą powłokę do folderu.</p>\n" },
};

// Monday comes first, because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday; the
// index is that number less 1.
const char16_t *const weekdays[]
    = { u"poniedziałek", u"wtorek", u"środa", u"czwartek", u"piątek", u"sobota", u"niedziela" };
const char16_t *const months[] = { u"stycznia", u"lutego", u"marca", u"kwietnia", u"maja", u"czerwca",
    u"lipca", u"sierpnia", u"września", u"października", u"listopada", u"grudnia" };

// Escapes the double quote as well as "<", ">" and "&", so the result also fits an attribute,
// provided the attribute is written in double quotes.
QString html(const QString &text)
{
    return text.toHtmlEscaped();
}

// Escaped text with its line breaks kept.
QString htmlLines(const QString &text)
{
    // Escaping has to come first; the other way round the inserted <br> tags would be escaped too
    // and show as text.
    return html(text).replace(u'\n', QStringLiteral("<br>\n"));
}

// Needs a valid date, since an invalid one would give an index of -1. 5 January 2027 is a Tuesday:
// weekdays[1] and months[0] give "wtorek, 5 stycznia 2027 r."
QString longDate(QDate date)
{
    return QStringLiteral("%1, %2 %3 %4 r.")
        .arg(QString::fromUtf16(weekdays[date.dayOfWeek() - 1]), QString::number(date.day()),
            QString::fromUtf16(months[date.month() - 1]), QString::number(date.year()));
}

// "5 stycznia 2027, 07:30" in local time.
QString dateTime(const QDateTime &when)
{
    // The month is an index below, so callers test isValid() before they call. The conversion to
    // local time may move the day and the month, which is why all parts are taken from the
    // converted value.
    const QDateTime local = when.toLocalTime();
    return QStringLiteral("%1 %2 %3, %4")
        .arg(QString::number(local.date().day()), QString::fromUtf16(months[local.date().month() - 1]),
            QString::number(local.date().year()), local.time().toString(QStringLiteral("HH:mm")));
}

// One page of the site. The marker goes first in the body, so it is there as soon as the top of the
// page has arrived.
QByteArray pageHtml(const QString &title, const QString &style, const QString &content, bool marker)
{
    // The title and the style name are escaped here and must come in as plain text; escaping them
    // earlier would show entities to the reader. The content must already be HTML.
    QString out
        = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\">\n<head>\n<meta charset=\"utf-8\">\n"
                         "<title>Rozbudzik! - %1</title>\n"
                         "<link rel=\"stylesheet\" type=\"text/css\" href=\"css/%2\">\n</head>\n<body>\n")
              .arg(html(title), html(style));
    if (marker)
        out += AcceptMarker + u'\n';
    // Added after arg() has run, so percent sequences in the content, such as the %20 in the mail
    // link, are not taken for place markers.
    out += content;
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

// The result is one of styleNames() whatever the request held. Both the pages and the css/ path go
// through here, so a page's link and the sheet served for it agree: "noc.css" stays, "inny.css"
// becomes "default.css".
QString chosenStyle(const QString &requested)
{
    const QStringList names = SiteContent::styleNames();
    return names.contains(requested) ? requested : names.constFirst();
}

QByteArray styleSheet(const QString &name)
{
    // Sizes and spacing shared by both sheets; the branches below put the body font and the
    // colours in front of it.
    const QByteArray common = "h1 { font-size: 11pt; margin: 0 0 6px 0; }\n"
                              "h2 { font-size: 9pt; margin: 10px 0 4px 0; }\n"
                              "ul { margin: 4px 0; padding-left: 16px; }\n"
                              "p { margin: 4px 0; }\n"
                              "a { font-weight: bold; }\n"
                              ".dowcip { margin: 8px 0; padding-bottom: 6px; border-bottom: 1px dotted; }\n"
                              "ul.news { list-style: none; padding-left: 0; }\n"
                              "ul.news li { margin: 0 0 7px 0; }\n"
                              ".news .data { font-size: 7pt; }\n"
                              ".stan { font-size: 7pt; }\n"
                              ".stan.blad { font-weight: bold; }\n"
                              "svg.biorytm { display: block; max-width: 100%; height: auto; }\n"
                              ".stopka { margin-top: 14px; font-size: 7pt; }\n";
    // Names other than this one get the light sheet, so a name added to styleNames() needs a
    // branch of its own here to look different.
    if (name == u"noc.css") {
        return "body { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; margin: 8px;"
               " color: #e8e8f0; background: #1b2233; }\n"
               "h1, h2 { color: #ffcc55; }\n"
               "a { color: #9cc8ff; } a:hover { color: #ff7070; }\n"
               ".c, .data, .stan, .stopka { color: #a0a8b8; }\n"
               ".stan.blad { color: #ff9a7a; }\n"
               ".dowcip { border-color: #4a5670; }\n"
            + common;
    }
    return "body { font-family: Tahoma, Verdana, sans-serif; font-size: 8pt; margin: 8px;"
           " color: #222222; background: #ffffff; }\n"
           "h1, h2 { color: #1c5aa6; }\n"
           "a { color: #00338d; } a:hover { color: #d00000; }\n"
           ".c, .data, .stan, .stopka { color: #777777; }\n"
           ".stan.blad { color: #b03000; }\n"
           ".dowcip { border-color: #cccccc; }\n"
        + common;
}

// The link of a news item when it is an http or https address, else nothing.
QString safeLink(const QString &link)
{
    const QUrl url(link.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return {};
    // Percent-encoded but not yet HTML-escaped: an "&" between query items stays, so the caller
    // still passes the result through html().
    return url.toString(QUrl::FullyEncoded);
}

// Joins the text into one line, then cuts at a word end where it can. The length does not count
// the ellipsis.
QString shortened(const QString &text, int length)
{
    const QString plain = text.simplified();
    if (plain.size() <= length)
        return plain;
    // The search goes backwards from index length, so a space right after the last allowed
    // character counts and keeps the full length.
    qsizetype cut = plain.lastIndexOf(u' ', length);
    // Covers a text with no space (-1) and one whose last space comes too early. With length 240,
    // a space at 236 gives 236 characters; if the last one is at 90, the text is cut at 240
    // instead of losing most of it.
    if (cut < length / 2)
        cut = length;
    return plain.left(cut) + u'…';
}

QString newsItemsHtml(const QList<NewsItem> &items)
{
    QString out = QStringLiteral("<ul class=\"news\">\n");
    for (const NewsItem &item : items.mid(0, NewsItemsShown)) {
        // Feeds may leave the title out or send only white space; without this text the link would
        // have nothing to click.
        const QString title
            = item.title.simplified().isEmpty() ? QStringLiteral("(bez tytułu)") : item.title.simplified();
        const QString link = safeLink(item.link);
        out += QStringLiteral("<li>");
        // An item whose link was refused still appears, with its title in bold instead of a link.
        // For the link form, both values go into one arg() call, which replaces in a single pass:
        // a "%2" inside a link or title stays as text.
        if (link.isEmpty())
            out += QStringLiteral("<b>%1</b>").arg(html(title));
        else
            out += QStringLiteral("<a href=\"%1\" target=\"_blank\" rel=\"noopener noreferrer\">%2</a>")
                       .arg(html(link), html(title));
        if (item.published.isValid())
            out += QStringLiteral("<br><span class=\"data\">%1</span>").arg(html(dateTime(item.published)));
        const QString summary = shortened(item.summary, SummaryLength);
        if (!summary.isEmpty())
            out += QStringLiteral("<br>%1").arg(html(summary));
        out += QStringLiteral("</li>\n");
    }
    return out + QStringLiteral("</ul>\n");
}

} // namespace

// Missing jokes or horoscope texts are replaced by empty objects, so the page methods can use
// m_humour and m_zodiac without a test. m_news may stay null and is tested at each use.
SiteContent::SiteContent(std::shared_ptr<NewsProvider> news, std::shared_ptr<const Humour> humour,
    std::shared_ptr<const ZodiacTexts> zodiac, SiteOptions options)
    : m_news(std::move(news))
    , m_humour(humour ? std::move(humour) : std::make_shared<const Humour>(QStringList()))
    , m_zodiac(zodiac ? std::move(zodiac) : std::make_shared<const ZodiacTexts>(QString()))
    , m_options(std::move(options))
{
    // respond() relies on a slash at both ends: "site" becomes "/site/", and an empty prefix
    // becomes "/" here and needs nothing more below.
    if (!m_options.prefix.startsWith(u'/'))
        m_options.prefix.prepend(u'/');
    if (!m_options.prefix.endsWith(u'/'))
        m_options.prefix += u'/';
}

SiteContent::~SiteContent() = default;

// The results are dropped, as the calls are made for the reading they cause. The date and the 0
// are just arguments to make them with.
void SiteContent::prepare(const Humour &humour, const ZodiacTexts &zodiac)
{
    humour.day(QDate(2000, 1, 1));
    zodiac.text(0);
}

// The first name is the default for chosenStyle(), failurePage() and the link pages, so the list
// must not be empty and its order matters.
QStringList SiteContent::styleNames()
{
    return { QStringLiteral("default.css"), QStringLiteral("noc.css") };
}

// Static, so it needs no working site: it uses the default style and has no footer. The status
// line serves as both the page title and the text, and the marker is put in regardless of any
// request.
HttpResponse SiteContent::failurePage(int status)
{
    const QString line = QString::number(status) + u' ' + QString::fromLatin1(reasonPhrase(status));
    const QString content = QStringLiteral("<h1>Błąd serwera</h1>\n<p>%1</p>\n").arg(line);
    return HttpResponse::text(status, HtmlType, pageHtml(line, styleNames().constFirst(), content, true));
}

namespace {

// The note icons, drawn once for every site.
const QHash<QString, QByteArray> &noteIcons()
{
    // The language runs this initialiser once, even when several threads ask for their first icon
    // together; the others wait for it. Afterwards the table is only read, so respond() needs no
    // lock for it.
    static const QHash<QString, QByteArray> icons = [] {
        QHash<QString, QByteArray> drawn;
        for (const QString &name : noteIconNames())
            drawn.insert(name, encodeGif(drawNoteIcon(name)));
        return drawn;
    }();
    return icons;
}

} // namespace

// The checks go from general to particular: method (405), prefix (404), then the rest of the path.
// HEAD gets the same response object as GET, body included.
HttpResponse SiteContent::respond(const SiteRequest &request) const
{
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse response = HttpResponse::error(405);
        response.headers.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return response;
    }
    const QByteArray &target = request.target;
    // Splits at the first "?": "/?p=info&ni=3" gives the path "/" and the query "p=info&ni=3". The
    // path is compared as sent, without percent-decoding, so "/index%2Ephp" does not match
    // index.php.
    const qsizetype mark = target.indexOf('?');
    const QString path = QString::fromLatin1(mark < 0 ? target : target.left(mark));
    const QUrlQuery query(QString::fromLatin1(mark < 0 ? QByteArray() : target.mid(mark + 1)));
    if (!path.startsWith(m_options.prefix))
        return HttpResponse::error(404);
    // The prefix ends with a slash, so the rest starts without one: under "/site/", the path
    // "/site/getnews.php" leaves "getnews.php". A request for "/site" has already been answered
    // with 404.
    const QString rest = path.mid(m_options.prefix.size());

    if (rest.isEmpty() || rest == u"index.php") {
        const QString pageName = query.queryItemValue(QStringLiteral("p"), QUrl::FullyDecoded);
        return page(pageName, query, request);
    }
    if (rest == u"getnews.php") {
        // The full form is an HTML table for a reader; any other value of "t", or none, gives the
        // list for the program.
        if (query.queryItemValue(QStringLiteral("t")) == u"full")
            return HttpResponse::text(200, HtmlType, newsTable());
        // The program reads this reply block by block over a plain socket: it is sent in one piece.
        return HttpResponse::text(200, "text/xml; charset=ISO-8859-2", newsList(!request.withoutMarker));
    }
    if (rest == u"go.php") {
        const QString key = query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded);
        for (const LinkPage &link : linkPages) {
            if (key != QLatin1String(link.key))
                continue;
            // Relative to go.php, so the link page is found under whatever name and path the
            // browser reached this server (a reverse proxy's public name too).
            const QByteArray location = QByteArray("strony/") + link.key + ".html";
            // The key in the address comes from the table and not from the request, so nothing the
            // client sent gets into the header or the body. For "to=qx" the address is
            // "strony/qx.html", which the strony/ branch below answers.
            HttpResponse response = HttpResponse::text(302, HtmlType,
                "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>302 Found</title></head>\n"
                "<body><p><a href=\""
                    + location + "\">" + location + "</a></p></body></html>\n");
            response.headers.append(qMakePair(QByteArray("Location"), location));
            return response;
        }
        return HttpResponse::error(404);
    }
    if (rest.startsWith(u"images/")) {
        // 7 is the length of "images/". The lookup is exact, so an unknown name or different
        // letter case gives 404.
        const auto icon = noteIcons().constFind(rest.mid(7));
        if (icon == noteIcons().constEnd())
            return HttpResponse::error(404);
        return HttpResponse::text(200, "image/gif", *icon);
    }
    // 4 is the length of "css/"; the name keeps its ".css", as in styleNames(). An unknown sheet
    // gets the default one with status 200, not a 404.
    if (rest.startsWith(u"css/") && rest.endsWith(u".css"))
        return HttpResponse::text(200, "text/css; charset=utf-8", styleSheet(chosenStyle(rest.mid(4))));
    if (rest.startsWith(u"strony/") && rest.endsWith(u".html")) {
        // Takes off "strony/" (7) and ".html" (5): "strony/qx.html" leaves "qx". The two cannot
        // overlap, as the first ends in a slash and the second has none, so at least 5 characters
        // are there for chopped(). An unknown key leaves the loop and gets the 404 at the end.
        const QString key = rest.mid(7).chopped(5);
        for (const LinkPage &link : linkPages) {
            if (key == QLatin1String(link.key)) {
                QString content = QStringLiteral("<h1>%1</h1>\n").arg(QString::fromUtf16(link.title))
                    + QString::fromUtf16(link.body);
                if (key == u"qx" || key == u"kalmora")
                    content += QString::fromUtf16(licenceParagraph);
                return HttpResponse::text(200, HtmlType,
                    pageHtml(QString::fromUtf16(link.title), styleNames().constFirst(), content, false));
            }
        }
    }
    return HttpResponse::error(404);
}

// Jokes go through htmlLines(), since the line breaks of a dialogue are part of the joke. The
// closing line depends on builtIn: it either suggests the fortunes-pl package or names it as the
// source.
QString SiteContent::humourContent(QDate today) const
{
    QString content
        = QStringLiteral("<h1>Humor na dziś</h1>\n<p class=\"data\">%1</p>\n").arg(longDate(today));
    const Humour::Day day = m_humour->day(today);
    for (const QString &joke : day.jokes)
        content += QStringLiteral("<p class=\"dowcip\">%1</p>\n").arg(htmlLines(joke));
    if (day.builtIn) {
        content += QStringLiteral("<p class=\"stan\">Więcej dowcipów – co dzień innych – przyniesie pakiet "
                                  "fortunes-pl: <b>sudo apt install fortunes-pl</b></p>\n");
    } else {
        content += QStringLiteral("<p class=\"stan\">Dowcipy z pakietu fortunes-pl.</p>\n");
    }
    return content;
}

// May hold up the calling thread, as the provider is given newsWait (3 seconds by default) as its
// waiting time. An unknown source returns early with advice; the other states get a heading, a
// status line and then the items.
QString SiteContent::newsContent(int number) const
{
    const NewsSnapshot news = m_news ? m_news->news(number, m_options.newsWait) : NewsSnapshot();
    if (news.state == NewsSnapshot::State::Unknown) {
        return QStringLiteral("<h2>Wiadomości</h2>\n<p>Nieznane źródło wiadomości (numer %1). Wybierz źródło "
                              "w konfiguracji programu.</p>\n")
            .arg(number);
    }
    const QString name = news.sourceName.isEmpty() ? QStringLiteral("Wiadomości") : news.sourceName;
    QString out = QStringLiteral("<h2>%1</h2>\n").arg(html(name));
    switch (news.state) {
    case NewsSnapshot::State::Pending:
        out += QStringLiteral("<p class=\"stan\">Wiadomości są w drodze – trwa pierwsze pobieranie. "
                              "Zajrzyj tu za chwilę.</p>\n");
        break;
    case NewsSnapshot::State::Fresh:
        if (news.fetched.isValid())
            out += QStringLiteral("<p class=\"stan\">Pobrano %1.</p>\n").arg(html(dateTime(news.fetched)));
        break;
    case NewsSnapshot::State::Stale: {
        const QString problem
            = news.problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(news.problem);
        // The sentence promises a copy below and gives its time, so it needs both a valid time and
        // at least one item. Otherwise the reader is told that there is no copy yet.
        if (news.fetched.isValid() && !news.items.isEmpty())
            out += QStringLiteral("<p class=\"stan blad\">Źródło jest teraz nieosiągalne%1. Poniżej ostatnia "
                                  "pobrana kopia z %2.</p>\n")
                       .arg(html(problem), html(dateTime(news.fetched)));
        else
            out += QStringLiteral("<p class=\"stan blad\">Źródło jest teraz nieosiągalne%1; nie ma jeszcze "
                                  "żadnej pobranej kopii wiadomości.</p>\n")
                       .arg(html(problem));
        break;
    }
    // Not reached, because this state has returned above.
    case NewsSnapshot::State::Unknown:
        break;
    }
    // Items are listed in any state that has them. Only a fresh but empty source needs a sentence
    // here; the other states have already explained themselves in their status line.
    if (!news.items.isEmpty())
        out += newsItemsHtml(news.items);
    else if (news.state == NewsSnapshot::State::Fresh)
        out += QStringLiteral("<p>To źródło nie ma teraz żadnych wiadomości.</p>\n");
    return out;
}

// Each named page is a branch that returns, and an unknown name falls through to 404. The footer
// goes on the humour, info and help pages, not on the two root pages.
HttpResponse SiteContent::page(
    const QString &pageName, const QUrlQuery &query, const SiteRequest &request) const
{
    const QString style = chosenStyle(query.queryItemValue(QStringLiteral("style"), QUrl::FullyDecoded));
    const bool marker = !request.withoutMarker;
    // longDate() needs a valid date, so a request without a day gets the calendar date of this
    // computer.
    const QDate today = request.today.isValid() ? request.today : QDate::currentDate();
    const QString footer = m_options.footer.isEmpty()
        ? QString()
        : QStringLiteral("<p class=\"stopka\">%1</p>\n").arg(html(m_options.footer));
    if (pageName == u"humour") {
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Humor"), style, humourContent(today) + footer, marker));
    }
    if (pageName == u"info") {
        QString content
            = QStringLiteral("<h1>Informacje na dziś</h1>\n<p class=\"data\">%1</p>\n").arg(longDate(today));
        content += NotesMarker + u'\n';
        // A missing or non-numeric "ni" becomes 0, and the provider is asked for that number like
        // any other.
        content += newsContent(query.queryItemValue(QStringLiteral("ni")).toInt());
        // Without "bd" the page has no horoscope part at all. An empty value, an impossible date
        // such as 2027-02-30 or a day after today gets the error text instead; being born today is
        // accepted.
        if (query.hasQueryItem(QStringLiteral("bd"))) {
            const QDate born
                = QDate::fromString(query.queryItemValue(QStringLiteral("bd")), QStringLiteral("yyyy-MM-dd"));
            if (born.isValid() && born <= today)
                content += horoscopeHtml(born, today, *m_zodiac);
            else
                content += QStringLiteral("<h2>Horoskop</h2>\n<p>Nieprawidłowa data urodzenia.</p>\n");
        }
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Informacje"), style, content + footer, marker));
    }
    if (pageName == u"help") {
        // The link near the end is relative, so it also works when the site is served under a
        // longer prefix.
        const QString content = QStringLiteral(
            "<h1>Pomoc programu Rozbudzik!</h1>\n"
            "<p>Rozbudzik! co rano pobiera stronę z humorem albo z informacjami i pokazuje ją, gdy tylko "
            "będzie gotowa. Szara ikona w obszarze powiadomień oznacza pobieranie, kolorowa – że strona "
            "czeka. Kliknij ikonę, by otworzyć okno.</p>\n"
            "<h2>Przyciski okna</h2>\n<ul>\n"
            "<li><b>Humor</b> – dowcipy na dziś; co dzień inne.</li>\n"
            "<li><b>Informacje</b> – wiadomości z wybranego źródła RSS, Twoje notatki na dziś oraz "
            "horoskop i biorytm, jeśli podasz datę urodzenia.</li>\n"
            "<li><b>Pomoc</b> – ta strona.</li>\n"
            "<li><b>Wyślij do znajomego!</b> i <b>Odwiedź stronę domową programu</b> – otwierają "
            "przeglądarkę.</li>\n"
            "<li><b>Konfiguracja</b> – ustawienia programu (poniżej).</li>\n"
            "</ul>\n"
            "<h2>Konfiguracja</h2>\n<ul>\n"
            "<li><b>Ogólne</b> – uruchamianie razem z systemem albo o wybranej godzinie, automatyczne "
            "pokazywanie okna po pobraniu strony, położenie okna i domyślna zakładka.</li>\n"
            "<li><b>Zawartość</b> – źródło wiadomości (przycisk „Wybierz”) oraz horoskop i biorytm dla "
            "podanej daty urodzenia.</li>\n"
            "<li><b>Notatki</b> – wydarzenia, spotkania, rocznice, urodziny i zadania; notatki na dziś "
            "pojawiają się na stronie informacji.</li>\n"
            "<li><b>Powłoka</b> – wygląd okna; nowe powłoki instaluje się z plików .qxskin.</li>\n"
            "<li><b>Informacje</b> – wersja programu i jego licencja.</li>\n"
            "</ul>\n"
            "<h2>Uruchamianie</h2>\n"
            "<p>Uruchomiony automatycznie program pokazuje się tylko przy pierwszym uruchomieniu danego "
            "dnia (dzień zaczyna się o 4:00). Uruchomiony ręcznie pokazuje się zawsze.</p>\n"
            "<h2>Skąd są treści</h2>\n"
            "<p>Dowcipy pochodzą z pakietu fortunes-pl, a opisy znaków zodiaku z jego pliku znaki_zodiaku. "
            "Wiadomości program pobiera z kanałów RSS i Atom; ich listę trzyma w pliku "
            "~/.config/rozbudzik/news.opml, a ostatnio pobrane wiadomości w ~/.cache/rozbudzik/, więc "
            "pokazuje je od razu, także bez połączenia z Internetem.</p>\n"
            "<p>Więcej <a href=\"go.php?to=qx\" target=\"_blank\">o programie i jego licencji</a>.</p>\n");
        return HttpResponse::text(
            200, HtmlType, pageHtml(QStringLiteral("Pomoc"), style, content + footer, marker));
    }
    if (pageName.isEmpty() && m_options.rootIndex) {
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
    // Reached only when rootIndex is off. Like the page list above, this one leaves out the marker
    // whatever the request says.
    if (pageName.isEmpty()) {
        const QString content = QStringLiteral("<h1>Rozbudzik!</h1>\n<p>Treści programu Rozbudzik!: "
                                               "<a href=\"?p=humour\">humor</a>, "
                                               "<a href=\"?p=info&amp;ni=1\">informacje</a>, "
                                               "<a href=\"?p=help\">pomoc</a>.</p>\n");
        return HttpResponse::text(200, HtmlType, pageHtml(programCaption(), style, content, false));
    }
    return HttpResponse::error(404);
}

QByteArray SiteContent::newsList(bool withSources) const
{
    // With no provider, or when the sources are to be withheld, an empty list goes through the
    // same function, so the client still gets a normal reply and not an error.
    return newsListBody(withSources && m_news ? m_news->sources() : QList<NewsSourceEntry>());
}

// A page complete in itself, with its own styles instead of a sheet from styleSheet(). Without a
// provider it has just the table's heading row.
QByteArray SiteContent::newsTable() const
{
    QString rows;
    for (const NewsSourceEntry &source : m_news ? m_news->sources() : QList<NewsSourceEntry>())
        rows += QStringLiteral("<tr><td class=\"n\">%1</td><td>%2</td></tr>\n")
                    .arg(QString::number(source.number), html(source.name));
    // The rows are joined with "+" and not through arg(), so a percent sign in a source name stays
    // as it is.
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

} // namespace rz::server
