// Baseline for start-up measurements: a program that only creates a QApplication and ends.
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return 0;
}
