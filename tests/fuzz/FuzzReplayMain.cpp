// Runs a fuzz target over the files and folders given, as a plain program: the corpora replay in
// every build, without libFuzzer.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

// Defined by the fuzz target linked with this main; C linkage makes the names match.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    int runs = 0;
    // Returns false only when the file can't be opened. A target that finds a fault aborts the
    // process, so its return value isn't looked at.
    auto run = [&runs](const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return false;
        }
        const QByteArray bytes = file.readAll();
        LLVMFuzzerTestOneInput(
            reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
        ++runs;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            QDirIterator it(arg, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                if (!run(it.next()))
                    return 1;
        } else if (!run(arg)) {
            return 1;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    // A run without inputs fails, so an empty or misnamed corpus folder can't pass as a good
    // replay.
    return runs > 0 ? 0 : 1;
}
