#!/usr/bin/env python3
"""Writes the seed corpora of the feed parser, OPML list, feed cache, site and news-source list reply fuzz targets: the
test feeds of tests/data/feeds, the program's default news list, replies of a content server, and small hand-made cases of what
the readers must refuse or bound. Run it from this folder; the files are committed."""
import json
import os
import shutil

FEEDS = "../data/feeds"


def write(folder, name, data):
    os.makedirs(os.path.join("corpus", folder), exist_ok=True)
    with open(os.path.join("corpus", folder, name), "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def feeds():
    for name in sorted(os.listdir(FEEDS)):
        if not name.endswith(".gz"):
            shutil.copy(os.path.join(FEEDS, name), os.path.join("corpus", "feeds", name))
    rss = '<?xml version="1.0"?><rss version="2.0"><channel><title>K</title>{}</channel></rss>'
    item = "<item><title>{}</title><link>{}</link><description>{}</description><pubDate>{}</pubDate></item>"
    write("feeds", "many-items", rss.format("".join(item.format(f"T{i}", f"/a/{i}", "x", "") for i in range(40))))
    write("feeds", "long-title", rss.format(item.format("słowo " * 80, "https://k.test/", "<p>" + "ab " * 400, "")))
    write("feeds", "links", rss.format("".join(item.format("L", link, "", "") for link in [
        "javascript:alert(1)", " http://a.test/", "//b.test/x", "ftp://c.test/", "data:text/html,x",
        "../w/x?y=1", "HTTPS://D.TEST/", "http://[::1]/", "http://"])))
    write("feeds", "html-title", '<?xml version="1.0"?><feed xmlns="http://www.w3.org/2005/Atom"><title>A</title>'
          '<entry><title type="html">&lt;b&gt;Gruby&lt;/b&gt; &amp;amp; &lt;script&gt;x()&lt;/script&gt;</title>'
          '<link href="e/1"/><updated>2027-01-05T06:00:00+01:00</updated></entry>'
          '<entry><title type="xhtml"><div xmlns="http://www.w3.org/1999/xhtml"><i>Kursywa</i></div></title>'
          '<link rel="alternate" href="https://a.test/2"/><summary type="html"><![CDATA[<p>Tekst</p>]]></summary>'
          '</entry></feed>')
    write("feeds", "dates", rss.format("".join(item.format("D", "", "", d) for d in [
        "Tue, 05 Jan 2027 06:05:00 GMT", "5 Jan 2027 06:05 +0100", "Wed, 31 Feb 2027 25:61:61 CEST",
        "2027-01-05T06:05:00Z", "", "Mon, 99 Xyz 99999 00:00:00 -9999"])))
    write("feeds", "control-chars", rss.format(item.format("A&#1;B&#x7f;\u00a0C\u200b", "", "\tX\r\nY", "")))
    write("feeds", "utf16", '<?xml version="1.0" encoding="UTF-16"?><rss version="2.0"><channel><item><title>Ł'
          '</title></item></channel></rss>'.encode("utf-16"))
    write("feeds", "unknown-encoding", b'<?xml version="1.0" encoding="x-nieznane"?><rss><channel><item><title>'
          b'\xb1</title></item></channel></rss>')
    write("feeds", "empty", b"")
    write("feeds", "not-a-feed", "<html><body><p>Strona</p></body></html>")


def opml():
    shutil.copy("../../assets/news/news.opml", os.path.join("corpus", "opml", "default.opml"))
    doc = '<?xml version="1.0" encoding="UTF-8"?><opml version="2.0"><head><title>L</title></head><body>{}</body></opml>'
    o = '<outline text="{}" xmlUrl="{}"{}/>'
    write("opml", "numbers", doc.format(o.format("A", "https://a.test/", ' number="3"') + o.format("B", "http://b.test/", "")
                                        + o.format("C", "https://c.test/", ' number="3"')
                                        + o.format("D", "https://d.test/", ' number="x"')))
    write("opml", "high-number", doc.format(o.format("A", "https://a.test/", ' number="999999"')
                                            + o.format("B", "https://b.test/", "")))
    write("opml", "nested", doc.format('<outline text="Grupa"><!-- uwaga -->' + o.format("N", "https://n.test/", "")
                                       + '<outline text="G2">' + o.format("M", "https://m.test/", ' number="1"')
                                       + '</outline></outline>' + o.format("", "https://x.test/", ' title="T"')))
    write("opml", "odd-addresses", doc.format(o.format("A", "javascript:x", "") + o.format("B", "", "")
                                              + o.format("&amp;&lt;", "https://a.test/?a=1&amp;b=2", ' extra="1"')))
    write("opml", "no-body", '<?xml version="1.0"?><opml version="1.0"><head/></opml>')
    write("opml", "broken", "<opml><body><outline xmlUrl='a'>")
    write("opml", "latin2", b'<?xml version="1.0" encoding="ISO-8859-2"?><opml><body><outline text="\xb1\xea" '
          b'xmlUrl="https://p.test/"/></body></opml>')


def cache():
    url = "https://kanal.test/rss"
    item = {"title": "Tytuł", "link": "https://k.test/1", "published": "2027-01-05T06:05:00Z", "summary": "S"}
    good = {"url": url, "fetched": "2027-01-05T07:30:00Z", "etag": '"abc"', "lastModified": "Tue, 05 Jan 2027",
            "items": [item]}
    write("feed-cache", "good", json.dumps(good))
    write("feed-cache", "many", json.dumps(dict(good, items=[dict(item, title=f"T{i}") for i in range(12)])))
    write("feed-cache", "hostile", json.dumps(dict(good, items=[
        dict(item, title="<b>" + "x" * 60, link="javascript:alert(1)", summary="\u0001" * 100),
        dict(item, title="", link="ftp://a.test/"), dict(item, title=" ", published="2027-13-45T99:00:00"),
        dict(item, published="2027-01-05T06:05:00.123+01:00"), 7, None])))
    write("feed-cache", "other-url", json.dumps(dict(good, url="https://inny.test/rss")))
    write("feed-cache", "no-fetched", json.dumps(dict(good, fetched="wczoraj")))
    write("feed-cache", "types", json.dumps(dict(good, etag=5, items={"a": 1}, lastModified=["x"])))
    write("feed-cache", "broken", '{"url": "' + url + '", "items": [')
    write("feed-cache", "array", "[1, 2, 3]")


def site():
    # The first byte picks the method and fault mode: b"\0" GET, 1 HEAD, 2 POST, 4 without marker.
    targets = ["/", "/?p=humour", "/?p=info&ni=1&ft=0", "/?p=info&ni=7&bd=1990-05-17&style=zima",
               "/?p=info&ni=99", "/?p=help", "/index.php?p=%3Cscript%3E", "/getnews.php", "/getnews.php?t=full",
               "/go.php?to=mapa", "/go.php?to=%3Cscript", "/images/birthday.gif", "/css/zima.css",
               "/css/<script>.css", "/strony/mapa.html", "/qx/?p=info&ni=1", "/qx/getnews.php",
               "/../etc/passwd", "/?p=info&ni=1&style=%22%3E%3Cscript%3E", "/?%%%&&=&p=", "/\u0142?x=\u00ff"]
    for i, target in enumerate(targets):
        write("site", f"get-{i:02}", b"\0" + target.encode("utf-8"))
    write("site", "head", b"\1/?p=info&ni=1")
    write("site", "post", b"\2/")
    write("site", "without-marker", b"\4/getnews.php")


def news_reply():
    # The first byte picks the sizes of the pieces the reply arrives in.
    body = "<ZWNEWS>\r\n<news>1|Gazeta</news>\r\n<news>12|Wiadomo\xb6ci</news>\r\n</ZWNEWS>\r\n"
    head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=ISO-8859-2\r\n"
    replies = {
        "length": head + f"Content-Length: {len(body)}\r\n\r\n" + body,
        "chunked": head + "Transfer-Encoding: chunked\r\n\r\n" + f"{len(body):x};x=1\r\n" + body + "\r\n0\r\nA: b\r\n\r\n",
        "unframed": "HTTP/1.0 200 OK\r\n\r\n" + body,
        "error": "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\n\r\nnie ma",
        "short": head + "Content-Length: 500\r\n\r\n" + body,
        "bad-items": "HTTP/1.1 200 OK\r\n\r\n<news>0|Zero</news><news>-4|M</news><news>x|I</news><news>7|</news>"
                     "<news>99999999999|Du\xbfo</news><news><news>3|W</news></news>",
        "bad-head": "HTTP/1.1 200\r\nContent-Length: -1\r\nContent-Length: 4\r\n\r\nabcd",
        "bad-chunk": head + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffffff\r\nx",
    }
    for i, (name, reply) in enumerate(replies.items()):
        write("news-reply", name, bytes([i * 37 % 256]) + reply.encode("latin-1"))


if __name__ == "__main__":
    # Files are written over, never removed: the inputs of findings live beside them.
    for folder in ["feeds", "opml", "feed-cache", "site", "news-reply"]:
        os.makedirs(os.path.join("corpus", folder), exist_ok=True)
    feeds()
    opml()
    cache()
    site()
    news_reply()
