// Fuzz target of the skin file reader. Any input must end in skins or a failure with its message, never in a
// crash, a hang or a huge allocation; skins that were read must write out and read back the same.
// Built with libFuzzer it is the fuzz target; built without, FuzzReplayMain.cpp replays the
// committed corpus through it as a regression test.
#include "core/skins/SkinFileWriter.h"
#include "core/skins/TItemsCollection.h"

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
    QString error;
    const std::optional<QByteArray> written = rz::writeSkinFile(skins, &error);
    if (!written || !again.loadFromBytes(*written, &error)) {
        std::fprintf(stderr, "skins that were read do not write and read back: %s\n", qPrintable(error));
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
    QString error;
    if (!skins.loadFromBytes(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &error)
        && error.isEmpty())
        std::abort();
    checkRoundTrip(skins);
    return 0;
}
