#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace rz::server {

// The entries of one fortune file: UTF-8 text whose entries are separated by lines holding "%".
struct FortuneFile
{
    QStringList entries; // without the separator lines and the blank lines around an entry
    QString error; // why the file gave nothing, in Polish; empty when it was read

    bool ok() const { return error.isEmpty(); }
};

// The entries of a fortune file's bytes, in their order; entries that are not valid UTF-8 are left out.
QStringList fortuneEntries(QByteArrayView bytes);

// Reads a fortune file. A missing, unreadable, oversized or empty file, or one with no entry that
// is valid UTF-8, gives an error; entries that are not valid UTF-8 are left out.
FortuneFile readFortuneFile(const QString &path, qint64 maxBytes = 4 * 1024 * 1024);

} // namespace rz::server
