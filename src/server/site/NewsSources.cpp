#include "server/site/NewsSources.h"

#include <QStringEncoder>

namespace rz::server {

QByteArray toLatin2(const QString &text)
{
    // Typographic marks the charset lacks get their plain forms; control characters go, so that the
    // encoder's mark for a missing character (0x1A) can become "?".
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'–':
        case u'—':
            plain += u'-';
            break;
        case u'„':
        case u'”':
        case u'“':
            plain += u'"';
            break;
        case u'…':
            plain += QStringLiteral("...");
            break;
        default:
            if (c.category() != QChar::Other_Control)
                plain += c;
        }
    }
    QStringEncoder encoder("ISO-8859-2");
    Q_ASSERT(encoder.isValid());
    QByteArray bytes = encoder.encode(plain);
    bytes.replace('\x1a', '?');
    return bytes;
}

QByteArray newsListBody(const QList<NewsSourceEntry> &sources)
{
    QByteArray body = "<ZWNEWS>\r\n";
    for (const NewsSourceEntry &source : sources) {
        QString name = source.name.simplified().left(200);
        name.replace(u'<', u'(');
        if (source.number <= 0 || name.isEmpty())
            continue;
        body += "<news>" + QByteArray::number(source.number) + '|' + toLatin2(name) + "</news>\r\n";
    }
    body += "</ZWNEWS>\r\n";
    return body;
}

} // namespace rz::server
