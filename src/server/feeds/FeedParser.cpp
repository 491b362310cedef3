/*
 * Reads feed XML in one forward pass and turns its entries into NewsItem values. parseFeed settles
 * the Kind from the root element, then gathers the fields of an entry into a RawItem with the
 * reader for that kind, and makeItem converts them to bounded text, an absolute link and a UTC
 * date. The field readers share the stream position with parseFeed, so they must leave it at the
 * end tag of the field they were given. An XML error met on the way discards the items gathered so
 * far.
 */
#include "server/feeds/FeedParser.h"

#include "server/feeds/FeedDate.h"
#include "server/feeds/FeedText.h"

#include <QXmlStreamReader>

namespace rz::server {

namespace {

// Elements are matched by these exact namespace strings, so the prefix a feed chooses for them
// does not matter.
const QString AtomNs = QStringLiteral("http://www.w3.org/2005/Atom");
const QString RdfNs = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString Rss10Ns = QStringLiteral("http://purl.org/rss/1.0/");
const QString Rss09Ns = QStringLiteral("http://my.netscape.com/rdf/simple/0.9/");
const QString DcNs = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString ContentNs = QStringLiteral("http://purl.org/rss/1.0/modules/content/");

enum class Kind
{
    Rss, // RSS 0.9x and 2.0: items without a namespace
    Rdf, // RSS 1.0 and 0.90: items in the RSS namespace
    Atom,
};

// What an item gave before it is turned into a NewsItem.
struct RawItem
{
    QString title;
    // The RSS reader never changes these flags, so RSS text is treated as HTML; the Atom reader
    // sets them from the type attribute.
    bool titleIsHtml = true;
    QString link;
    QString permaLink; // RSS guid or rdf:about, when no link is given
    QString summary;
    bool summaryIsHtml = true;
    QString fallbackSummary; // content:encoded or Atom content, when no summary is given
    bool fallbackIsHtml = true;
    QString date;
    QString fallbackDate; // Atom updated, when no published date is given
};

bool isItemElement(const QXmlStreamReader &reader, Kind kind)
{
    switch (kind) {
    case Kind::Rss:
        return reader.name() == u"item" && reader.namespaceUri().isEmpty();
    case Kind::Rdf:
        return reader.name() == u"item"
            && (reader.namespaceUri() == Rss10Ns || reader.namespaceUri() == Rss09Ns);
    case Kind::Atom:
        return reader.name() == u"entry" && reader.namespaceUri() == AtomNs;
    }
    return false;
}

// An Atom text construct: its text, and whether it is HTML to be turned into text.
QString readAtomText(QXmlStreamReader &reader, bool &isHtml)
{
    // The attribute is read before the text, because readElementText moves the reader off the
    // start tag. Without a type the text counts as plain, as Atom prescribes.
    const QStringView type = reader.attributes().value(QLatin1String("type"));
    isHtml = type == u"html";
    // xhtml content is elements: their text is what a reader sees.
    return reader.readElementText(QXmlStreamReader::IncludeChildElements);
}

// Whatever branch is taken consumes the whole element, nested ones included. Otherwise the loop in
// parseFeed would take a child for the next field or stop at the wrong end tag.
void readAtomField(QXmlStreamReader &reader, RawItem &item)
{
    const QStringView name = reader.name();
    if (name == u"title") {
        item.title = readAtomText(reader, item.titleIsHtml);
    } else if (name == u"summary") {
        item.summary = readAtomText(reader, item.summaryIsHtml);
    } else if (name == u"content") {
        // Content with a src attribute lies at another address, so there is no text here to use.
        if (reader.attributes().hasAttribute(QLatin1String("src")))
            reader.skipCurrentElement();
        else
            item.fallbackSummary = readAtomText(reader, item.fallbackIsHtml);
    } else if (name == u"link") {
        const QStringView rel = reader.attributes().value(QLatin1String("rel"));
        // The first link without a rel or with "alternate" wins; others, such as "self" or
        // "enclosure", do not name the article's page.
        if ((rel.isEmpty() || rel == u"alternate") && item.link.isEmpty())
            item.link = reader.attributes().value(QLatin1String("href")).toString();
        reader.skipCurrentElement();
    } else if (name == u"published") {
        item.date = reader.readElementText(QXmlStreamReader::SkipChildElements);
    } else if (name == u"updated") {
        item.fallbackDate = reader.readElementText(QXmlStreamReader::SkipChildElements);
    } else {
        reader.skipCurrentElement();
    }
}

void readRssField(QXmlStreamReader &reader, RawItem &item, Kind kind)
{
    const QStringView ns = reader.namespaceUri();
    const QStringView name = reader.name();
    // The namespace test keeps an extension's title or link, for example one from a media module,
    // from overwriting the item's own.
    const bool own = kind == Kind::Rss ? ns.isEmpty() : (ns == Rss10Ns || ns == Rss09Ns);
    // Child elements are included so that unescaped markup in a field adds its text instead of
    // raising a reader error.
    const auto text = [&reader] { return reader.readElementText(QXmlStreamReader::IncludeChildElements); };
    if (own && name == u"title") {
        item.title = text();
    } else if (own && name == u"link") {
        item.link = text();
    } else if (own && name == u"description") {
        item.summary = text();
    } else if (own && name == u"guid") {
        // Read before text() moves on. A guid without the attribute counts as a permanent link;
        // one marked "false" is a mere identifier and is dropped.
        const bool permaLink = reader.attributes().value(QLatin1String("isPermaLink")) != u"false";
        const QString guid = text();
        if (permaLink)
            item.permaLink = guid;
    } else if (own && name == u"pubDate") {
        item.date = text();
    } else if (ns == DcNs && name == u"date") {
        item.fallbackDate = text();
    } else if (ns == ContentNs && name == u"encoded") {
        item.fallbackSummary = text();
    } else {
        reader.skipCurrentElement();
    }
}

// The summary is made before the title because an untitled item borrows its title from the
// summary.
NewsItem makeItem(const RawItem &raw, const QUrl &feedUrl, const FeedLimits &limits)
{
    const auto text = [](const QString &value, bool isHtml, qsizetype length) {
        return isHtml ? htmlToText(value, length) : plainText(value, length);
    };
    NewsItem item;
    item.title = text(raw.title, raw.titleIsHtml, limits.maxTitleLength);
    item.summary = text(raw.summary, raw.summaryIsHtml, limits.maxSummaryLength);
    // The test is on the converted text: a description holding just an image tag comes out empty,
    // and the fuller content is used.
    if (item.summary.isEmpty())
        item.summary = text(raw.fallbackSummary, raw.fallbackIsHtml, limits.maxSummaryLength);
    // The summary is already plain text, so it is cut again but not decoded a second time.
    if (item.title.isEmpty())
        item.title = plainText(item.summary, limits.maxTitleLength);
    item.link = safeLink(raw.link, feedUrl);
    if (item.link.isEmpty())
        item.link = safeLink(raw.permaLink, feedUrl);
    item.published = parseFeedDate(raw.date);
    // The fallback date also serves when the first date is present but cannot be read.
    if (!item.published.isValid())
        item.published = parseFeedDate(raw.fallbackDate);
    return item;
}

// A document that breaks off is told apart from a malformed one, since the first often means an
// incomplete transfer.
QString xmlError(const QXmlStreamReader &reader)
{
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("kanał urywa się w wierszu %1").arg(reader.lineNumber());
    return QStringLiteral("kanał nie jest poprawnym dokumentem XML (wiersz %1, kolumna %2)")
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

FeedParseResult failure(const QString &why)
{
    FeedParseResult result;
    result.error = why;
    return result;
}

} // namespace

QString safeLink(QStringView link, const QUrl &base)
{
    const QString trimmed = link.trimmed().toString();
    if (trimmed.isEmpty())
        return {};
    // Resolving comes before the checks, so "/news/1" gains the scheme and host of base and
    // passes, while an absolute "mailto:" or "javascript:" link keeps its scheme and is refused
    // below.
    const QUrl url = base.resolved(QUrl(trimmed));
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

FeedParseResult parseFeed(const QByteArray &bytes, const QUrl &feedUrl, const FeedLimits &limits)
{
    QXmlStreamReader reader(bytes);
    // No resolver is set: a reference to an external entity stays unresolved and reads as nothing.
    if (!reader.readNextStartElement())
        return failure(reader.hasError() ? xmlError(reader) : QStringLiteral("kanał jest pusty"));
    Kind kind;
    if (reader.name() == u"rss" && reader.namespaceUri().isEmpty())
        kind = Kind::Rss;
    else if (reader.name() == u"RDF" && reader.namespaceUri() == RdfNs)
        kind = Kind::Rdf;
    else if (reader.name() == u"feed" && reader.namespaceUri() == AtomNs)
        kind = Kind::Atom;
    else
        return failure(QStringLiteral("to nie jest kanał RSS ani Atom"));

    FeedParseResult result;
    // Reading stops once maxItems items are kept, so damage later in the document goes unnoticed.
    // Items dropped for lack of a title do not count.
    while (!reader.atEnd() && result.items.size() < limits.maxItems) {
        // Items are looked for at any depth, because RSS 2.0 puts them inside the channel and RSS
        // 1.0 beside it.
        if (reader.readNext() != QXmlStreamReader::StartElement || !isItemElement(reader, kind))
            continue;
        RawItem raw;
        // The attribute belongs to the item's start tag and is out of reach once the loop below
        // moves the reader.
        if (kind == Kind::Rdf)
            raw.permaLink = reader.attributes().value(RdfNs, QLatin1String("about")).toString();
        // Ends at the item's end tag or at an XML error; hasError() tells which, so a half-read
        // item is not kept.
        while (reader.readNextStartElement()) {
            if (kind == Kind::Atom)
                readAtomField(reader, raw);
            else
                readRssField(reader, raw, kind);
        }
        if (reader.hasError())
            break;
        NewsItem item = makeItem(raw, feedUrl, limits);
        // An item that has neither title nor summary text ends up here without a title and is left
        // out.
        if (!item.title.isEmpty())
            result.items.append(std::move(item));
    }
    if (reader.hasError())
        return failure(xmlError(reader));
    result.ok = true;
    return result;
}

} // namespace rz::server
