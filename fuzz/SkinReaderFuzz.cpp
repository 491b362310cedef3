// Fuzz target of the skin file reader. Any input must end in skins or a SkinFileError, never in a
// crash, a hang or a huge allocation; skins that were read must write out and read back the same.
// Built with libFuzzer it is the fuzz target; built without, it replays the files and folders
// named on its command line (the committed corpus runs as a regression test).
#include "skins/SkinFileError.h"
#include "skins/SkinFileWriter.h"
#include "skins/TItemsCollection.h"

#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkRoundTrip(const rz::TItemsCollection &skins)
{
    if (skins.count() == 0)
        return;
    rz::TItemsCollection again;
    try {
        again.loadFromBytes(rz::writeSkinFile(skins));
    } catch (const rz::SkinFileError &error) {
        std::fprintf(stderr, "skins that were read do not write and read back: %s\n", error.what());
        std::abort();
    }
    if (again.count() != skins.count())
        std::abort();
    for (int i = 0; i < skins.count(); ++i) {
        if (!(again.item(i) == skins.item(i))) {
            std::fprintf(stderr, "skin %d differs after writing and reading\n", i);
            std::abort();
        }
    }
}

void ignoreMessages(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = [] {
        qInstallMessageHandler(ignoreMessages); // libpng's warnings about damaged pictures
        return true;
    }();
    Q_UNUSED(quiet);
    rz::TItemsCollection skins;
    try {
        skins.loadFromBytes(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const rz::SkinFileError &error) {
        if (error.message().isEmpty())
            std::abort();
    }
    checkRoundTrip(skins);
    return 0;
}

#ifndef ROZBUDZIK_LIBFUZZER
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

int main(int argc, char **argv)
{
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        QStringList paths;
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(argument).isDir()) {
            QDirIterator it(argument, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                paths << it.next();
        } else {
            paths << argument;
        }
        for (const QString &path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 1;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.constData()), bytes.size());
            ++files;
        }
    }
    std::printf("%d inputs replayed\n", files);
    return files > 0 ? 0 : 1;
}
#endif
