// Baseline for start-up measurements: a program that only creates a QApplication and ends.
#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::printf("usage: bare-qapplication\n"
                    "Creates a QApplication and ends: the baseline of tools/bench/auto-start.sh.\n");
        return 0;
    }
    QApplication app(argc, argv);
    return 0;
}
