#include "base/Windows1250.h"

#include <QHash>
#include <QStringDecoder>

namespace rz {

QString fromWindows1250(QByteArrayView bytes)
{
    // Opening the converter costs far more than decoding a short text: keep one per thread.
    thread_local QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), bytes.size());
    return decoder.decode(bytes);
}

QByteArray toWindows1250(const QString &text)
{
    // The code page maps single bytes only: its inverse, built once from the decoder, encodes by
    // table look-up. Characters without a byte (and undefined bytes' stand-ins) become '?'.
    static const QHash<char16_t, char> bytesOf = [] {
        QHash<char16_t, char> table;
        for (int b = 255; b >= 0; --b) {
            const char byte = char(b);
            const QString decoded = fromWindows1250(QByteArrayView(&byte, 1));
            if (decoded.size() == 1 && decoded.at(0) != QChar::ReplacementCharacter)
                table.insert(decoded.at(0).unicode(), byte);
        }
        return table;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out += bytesOf.value(c.unicode(), '?');
    }
    return out;
}

} // namespace rz
