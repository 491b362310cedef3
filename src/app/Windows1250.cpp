#include "app/Windows1250.h"

#include <QStringDecoder>
#include <QStringEncoder>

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
    QStringEncoder encoder("windows-1250");
    if (!encoder.isValid())
        return text.toLatin1();
    // Encode one character at a time so an unmappable one becomes '?' instead of the
    // encoder's substitution byte 0x1A.
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder one("windows-1250");
        const QByteArray bytes = one.encode(QStringView(text).mid(i, len));
        out += one.hasError() || bytes.isEmpty() ? QByteArray("?") : bytes;
        i += len - 1;
    }
    return out;
}

} // namespace rz
