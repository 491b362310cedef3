/*
 * Reduces the text of a feed to a single line of readable characters, cut to a length. htmlToText
 * walks the markup once, skips tags and hidden elements, and hands the stretches between them to
 * appendCharacters, which decodes references and feeds code points to a TextSink; plainText uses
 * the same sink without reading any markup. The sink alone decides about white space, dropped
 * characters and when enough has been gathered, and its result() makes the final cut.
 */
#include "server/feeds/FeedText.h"

#include <QHash>

namespace rz::server {

namespace {

// The named character references that news feeds use: HTML's Latin-1 set, typography and the
// letters of Polish and its neighbours. An unknown name stays as written.
const QHash<QString, char32_t> &namedEntities()
{
    // Built on the first call; C++ makes the initialisation of a local static thread-safe, so
    // parses on several pool threads can share the table. Names are case-sensitive, as "Aacute"
    // and "aacute" are different letters.
    static const QHash<QString, char32_t> names = [] {
        static const struct
        {
            const char *name;
            char32_t code;
        } table[] = {
            { "amp", '&' },
            { "lt", '<' },
            { "gt", '>' },
            { "quot", '"' },
            { "apos", '\'' },
            { "nbsp", 0xA0 },
            { "iexcl", 0xA1 },
            { "cent", 0xA2 },
            { "pound", 0xA3 },
            { "curren", 0xA4 },
            { "yen", 0xA5 },
            { "brvbar", 0xA6 },
            { "sect", 0xA7 },
            { "uml", 0xA8 },
            { "copy", 0xA9 },
            { "ordf", 0xAA },
            { "laquo", 0xAB },
            { "not", 0xAC },
            { "shy", 0xAD },
            { "reg", 0xAE },
            { "macr", 0xAF },
            { "deg", 0xB0 },
            { "plusmn", 0xB1 },
            { "sup2", 0xB2 },
            { "sup3", 0xB3 },
            { "acute", 0xB4 },
            { "micro", 0xB5 },
            { "para", 0xB6 },
            { "middot", 0xB7 },
            { "cedil", 0xB8 },
            { "sup1", 0xB9 },
            { "ordm", 0xBA },
            { "raquo", 0xBB },
            { "frac14", 0xBC },
            { "frac12", 0xBD },
            { "frac34", 0xBE },
            { "iquest", 0xBF },
            { "Agrave", 0xC0 },
            { "Aacute", 0xC1 },
            { "Acirc", 0xC2 },
            { "Atilde", 0xC3 },
            { "Auml", 0xC4 },
            { "Aring", 0xC5 },
            { "AElig", 0xC6 },
            { "Ccedil", 0xC7 },
            { "Egrave", 0xC8 },
            { "Eacute", 0xC9 },
            { "Ecirc", 0xCA },
            { "Euml", 0xCB },
            { "Igrave", 0xCC },
            { "Iacute", 0xCD },
            { "Icirc", 0xCE },
            { "Iuml", 0xCF },
            { "ETH", 0xD0 },
            { "Ntilde", 0xD1 },
            { "Ograve", 0xD2 },
            { "Oacute", 0xD3 },
            { "Ocirc", 0xD4 },
            { "Otilde", 0xD5 },
            { "Ouml", 0xD6 },
            { "times", 0xD7 },
            { "Oslash", 0xD8 },
            { "Ugrave", 0xD9 },
            { "Uacute", 0xDA },
            { "Ucirc", 0xDB },
            { "Uuml", 0xDC },
            { "Yacute", 0xDD },
            { "THORN", 0xDE },
            { "szlig", 0xDF },
            { "agrave", 0xE0 },
            { "aacute", 0xE1 },
            { "acirc", 0xE2 },
            { "atilde", 0xE3 },
            { "auml", 0xE4 },
            { "aring", 0xE5 },
            { "aelig", 0xE6 },
            { "ccedil", 0xE7 },
            { "egrave", 0xE8 },
            { "eacute", 0xE9 },
            { "ecirc", 0xEA },
            { "euml", 0xEB },
            { "igrave", 0xEC },
            { "iacute", 0xED },
            { "icirc", 0xEE },
            { "iuml", 0xEF },
            { "eth", 0xF0 },
            { "ntilde", 0xF1 },
            { "ograve", 0xF2 },
            { "oacute", 0xF3 },
            { "ocirc", 0xF4 },
            { "otilde", 0xF5 },
            { "ouml", 0xF6 },
            { "divide", 0xF7 },
            { "oslash", 0xF8 },
            { "ugrave", 0xF9 },
            { "uacute", 0xFA },
            { "ucirc", 0xFB },
            { "uuml", 0xFC },
            { "yacute", 0xFD },
            { "thorn", 0xFE },
            { "yuml", 0xFF },
            { "Aogon", 0x104 },
            { "aogon", 0x105 },
            { "Cacute", 0x106 },
            { "cacute", 0x107 },
            { "Ccaron", 0x10C },
            { "ccaron", 0x10D },
            { "Eogon", 0x118 },
            { "eogon", 0x119 },
            { "Ecaron", 0x11A },
            { "ecaron", 0x11B },
            { "Lstrok", 0x141 },
            { "lstrok", 0x142 },
            { "Nacute", 0x143 },
            { "nacute", 0x144 },
            { "Sacute", 0x15A },
            { "sacute", 0x15B },
            { "Scaron", 0x160 },
            { "scaron", 0x161 },
            { "Zacute", 0x179 },
            { "zacute", 0x17A },
            { "Zdot", 0x17B },
            { "zdot", 0x17C },
            { "Zcaron", 0x17D },
            { "zcaron", 0x17E },
            { "OElig", 0x152 },
            { "oelig", 0x153 },
            { "ensp", 0x2002 },
            { "emsp", 0x2003 },
            { "thinsp", 0x2009 },
            { "zwnj", 0x200C },
            { "zwj", 0x200D },
            { "lrm", 0x200E },
            { "rlm", 0x200F },
            { "ndash", 0x2013 },
            { "mdash", 0x2014 },
            { "lsquo", 0x2018 },
            { "rsquo", 0x2019 },
            { "sbquo", 0x201A },
            { "ldquo", 0x201C },
            { "rdquo", 0x201D },
            { "bdquo", 0x201E },
            { "dagger", 0x2020 },
            { "Dagger", 0x2021 },
            { "bull", 0x2022 },
            { "hellip", 0x2026 },
            { "permil", 0x2030 },
            { "prime", 0x2032 },
            { "Prime", 0x2033 },
            { "lsaquo", 0x2039 },
            { "rsaquo", 0x203A },
            { "euro", 0x20AC },
            { "trade", 0x2122 },
            { "larr", 0x2190 },
            { "rarr", 0x2192 },
            { "minus", 0x2212 },
        };
        QHash<QString, char32_t> map;
        for (const auto &entry : table)
            map.insert(QString::fromLatin1(entry.name), entry.code);
        return map;
    }();
    return names;
}

// Elements whose content is no text for a reader.
bool isHiddenElement(QStringView name)
{
    // The name is compared whole and without regard to case, so "SCRIPT" matches but "scripted"
    // does not. A title element is hidden because it names the document and is not part of its
    // text.
    for (const char *hidden : { "script", "style", "noscript", "template", "iframe", "object", "svg", "math",
             "head", "title", "select", "textarea" }) {
        if (name.compare(QLatin1String(hidden), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Elements that part words: they become a space, not nothing.
bool isBreakingElement(QStringView name)
{
    // Inline elements such as "b" or "a" are absent on purpose: "<b>wi</b>de" has to stay one
    // word.
    for (const char *block : { "br", "p", "div", "li", "ul", "ol", "dl", "dt", "dd", "tr", "td", "th",
             "table", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "hr", "section", "article",
             "header", "footer", "figure", "figcaption", "img" }) {
        if (name.compare(QLatin1String(block), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Collects the visible characters: white space collapsed, controls dropped, stops growing a little
// beyond the length it will be cut to.
class TextSink
{
public:
    // The extra room lets the sink run past maxLength, so that result() can tell a text that was
    // too long from one that fits exactly. For a maxLength of 200 the limit is 201, and the sink
    // is full from 202 UTF-16 units on.
    explicit TextSink(qsizetype maxLength)
        : m_limit(maxLength + 1)
    {
    }

    bool full() const { return m_text.size() > m_limit; }
    // A space is merely noted here and written before the next visible character. Runs therefore
    // collapse into one, and none appears at the start or the end.
    void space() { m_pendingSpace = !m_text.isEmpty(); }
    void append(char32_t c)
    {
        // A no-break space and the Unicode line and paragraph separators count as ordinary white
        // space.
        if (c == 0xA0 || c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0x2028 || c == 0x2029) {
            space();
            return;
        }
        // Controls, lone surrogates, non-characters and what lies beyond Unicode show nothing.
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF || c == 0xFFFE
            || c == 0xFFFF || c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF)
            return;
        // Dropped characters returned above without reaching this point, so a space noted before
        // them is still pending.
        if (m_pendingSpace)
            m_text += u' ';
        m_pendingSpace = false;
        // A code point above 0xFFFF is stored as two UTF-16 units, and lengths count units.
        m_text += QString::fromUcs4(&c, 1);
    }

    QString result(qsizetype maxLength) const
    {
        if (m_text.size() <= maxLength)
            return m_text;
        // One unit is left for the ellipsis, so the result does not exceed maxLength.
        qsizetype cut = maxLength - 1;
        // If the cut fell on the second half of a surrogate pair, the first half would stay behind
        // alone; stepping back drops the whole character.
        if (cut > 0 && m_text[cut].isLowSurrogate())
            --cut;
        const qsizetype space = m_text.lastIndexOf(u' ', cut);
        // The cut moves back to a word boundary unless that would lose about half the text. With
        // maxLength 10, "Monday wide world" has its space at 6, which is more than 5, and gives
        // "Monday…"; "Hello wide world" has it at 5 and gives "Hello wid…".
        if (space > maxLength / 2)
            cut = space;
        return m_text.left(cut).trimmed() + QChar(0x2026);
    }

private:
    qsizetype m_limit;
    QString m_text;
    bool m_pendingSpace = false;
};

// Decodes the character reference at text[at] ('&'); on success sets the code and returns the
// length of the reference, otherwise 0.
qsizetype decodeEntity(QStringView text, qsizetype at, char32_t &code)
{
    const qsizetype end = text.indexOf(u';', at + 1);
    // A semicolon more than 32 characters away belongs to later text, so the ampersand stands for
    // itself.
    if (end < 0 || end - at > 32)
        return 0;
    const QStringView body = text.sliced(at + 1, end - at - 1);
    if (body.startsWith(u'#')) {
        bool ok = false;
        // In "&#x2014;" the digits start after "#x" and are read as hexadecimal; in "&#8212;" they
        // start after "#" and are decimal. Both give the same dash.
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const qulonglong value = body.sliced(hex ? 2 : 1).toULongLong(&ok, hex ? 16 : 10);
        if (!ok)
            return 0;
        // A number beyond Unicode becomes the replacement character; the test is made before the
        // cast, which would cut a large value down to some other code.
        code = value > 0x10FFFF ? 0xFFFD : char32_t(value);
        return end - at + 1;
    }
    const auto found = namedEntities().constFind(body.toString());
    if (found == namedEntities().constEnd())
        return 0;
    code = *found;
    // The length covers the ampersand and the semicolon: for "&amp;" at 0 the semicolon is at 4
    // and the result is 5.
    return end - at + 1;
}

void appendCharacters(QStringView text, TextSink &sink, bool decodeEntities)
{
    // Stops as soon as the sink is full, so a huge text costs little more than the part that is
    // kept.
    for (qsizetype i = 0; i < text.size() && !sink.full(); ++i) {
        const QChar c = text[i];
        if (decodeEntities && c == u'&') {
            char32_t code = 0;
            if (const qsizetype length = decodeEntity(text, i, code)) {
                sink.append(code);
                // The loop adds the last step itself. The decoded character is not scanned again,
                // so "&amp;lt;" comes out as the text "&lt;" and not as "<".
                i += length - 1;
                continue;
            }
        }
        // A pair is joined into one code point here, because the sink drops surrogates that reach
        // it singly.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            sink.append(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
            continue;
        }
        sink.append(c.unicode());
    }
}

// Where the tag that starts at text[at] ('<') ends (the index after its '>'), quotes respected.
qsizetype tagEnd(QStringView text, qsizetype at)
{
    // A null quote means outside quotes. In a tag like <a title="a > b"> the first ">" is inside
    // them and does not end the tag. A tag or quote left open runs to the end of the text.
    QChar quote;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

QString htmlToText(QStringView html, qsizetype maxLength)
{
    TextSink sink(maxLength);
    qsizetype i = 0;
    while (i < html.size() && !sink.full()) {
        const qsizetype lt = html.indexOf(u'<', i);
        // The text before the next tag, or all the rest when there is no further tag.
        appendCharacters(html.sliced(i, (lt < 0 ? html.size() : lt) - i), sink, true);
        if (lt < 0)
            break;
        const QStringView rest = html.sliced(lt);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", lt + 4);
            // A comment that is never closed hides the rest of the text.
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (rest.startsWith(u"<![CDATA[")) {
            const qsizetype end = html.indexOf(u"]]>", lt + 9);
            const qsizetype stop = end < 0 ? html.size() : end;
            // CDATA is literal: references in it are not decoded and its angle brackets are plain
            // characters.
            appendCharacters(html.sliced(lt + 9, stop - lt - 9), sink, false);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        const qsizetype nameAt = lt + (closing ? 2 : 1);
        // A "<" that no tag name follows is text, as in "3 < 5". Only the bracket is consumed, and
        // the scan goes on right after it.
        if (nameAt >= html.size()
            || !(html[nameAt].isLetter() || html[nameAt] == u'!' || html[nameAt] == u'?')) {
            sink.append('<');
            i = lt + 1;
            continue;
        }
        qsizetype nameEnd = nameAt;
        while (nameEnd < html.size() && (html[nameEnd].isLetterOrNumber() || html[nameEnd] == u'-'))
            ++nameEnd;
        // The name is empty for "<!DOCTYPE" and "<?xml", which are skipped as tags and match
        // neither list below.
        const QStringView name = html.sliced(nameAt, nameEnd - nameAt);
        i = tagEnd(html, lt);
        // Opening and closing tags both part words, so "<p>One</p><p>Two</p>" gives "One Two".
        if (isBreakingElement(name))
            sink.space();
        // A self-closed element has no end tag; looking for one would hide text that follows it.
        if (!closing && isHiddenElement(name) && !html.sliced(lt, i - lt).endsWith(u"/>")) {
            // Everything up to the element's end tag is hidden, whatever it holds.
            const QString endTag = QStringLiteral("</") + name.toString();
            qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
            // Without an end tag the rest of the text is hidden.
            i = end < 0 ? html.size() : tagEnd(html, end);
            // Keeps the words on both sides of the hidden element apart.
            sink.space();
        }
    }
    return sink.result(maxLength);
}

QString plainText(QStringView text, qsizetype maxLength)
{
    TextSink sink(maxLength);
    // Tags and references stay as written here; white space and length are still treated by the
    // sink.
    appendCharacters(text, sink, false);
    return sink.result(maxLength);
}

} // namespace rz::server
