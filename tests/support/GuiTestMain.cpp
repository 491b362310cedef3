// main() of the GUI tests: a QApplication on the offscreen platform, WebEngine without sandbox
// and GPU, so the tests run the same under CTest, by hand and in CI without a display.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    auto setDefault = [](const char *name, const char *value) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, value);
    };
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    setDefault("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
