// Memory over many fail-over cycles: the page loading with the real engine against three roots that
// refuse every connection, the retry pauses cut to 1 ms. Prints the process tree's PSS after a warm-up
// and after the last cycle. Usage: failover-cycles [CYCLES]
#include "ProcessTreeMemory.h"
#include "core/app/AppState.h"
#include "core/content/PageLoader.h"
#include "core/content/QtOneShotTimer.h"
#include "core/platform/MachineFacts.h"
#include "gui/WebEngineWebView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QWidget>
#include <cstdio>

namespace {

// The retry timer with every pause cut to 1 ms: the benchmark's only change to the program.
class ShortTimer final : public rz::OneShotTimer
{
public:
    ShortTimer()
    {
        m_timer.setCallback([this] { fire(); });
    }
    void start(int) override { m_timer.start(1); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    rz::QtOneShotTimer m_timer;
};

class NoDisplay final : public rz::PageLoaderDisplay
{
public:
    void setBusy(bool busy) override { m_busy = busy; }
    bool isBusyPanelVisible() const override { return m_busy; }
    void showProgressState(rz::ProgressState) override { }
    void setGauge(int, int) override { }
    void setConnErrorVisible(bool) override { }
    void setConnServerText(const QString &) override { ++texts; }
    void showPageView() override { }
    bool isPageButtonSelected(rz::PageButton) const override { return false; }
    void resetPageButtons() override { }
    void selectPageButton(rz::PageButton) override { }
    void setTrayReady(bool) override { }
    void showMainWindow(bool) override { }

    // One text per retry.
    int texts = 0;

private:
    bool m_busy = false;
};

class Facts final : public rz::MachineFacts
{
public:
    QByteArray productId() const override { return "bench"; }
    QString hostName() const override { return QStringLiteral("bench"); }
    qint64 systemVolumeSize() const override { return 1; }
    QString userName() const override { return QStringLiteral("bench"); }
    int versionMajor() const override { return 6; }
    int versionMinor() const override { return 1; }
};

QString refusingRoot()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1/").arg(port);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (qstrcmp(argv[1], "--help") == 0 || qstrcmp(argv[1], "-h") == 0)) {
        std::printf("usage: failover-cycles [CYCLES]\n"
                    "Loads pages with the real engine from three roots that refuse every connection,\n"
                    "CYCLES times (default 1000) with the retry pauses cut to 1 ms, and prints the\n"
                    "process tree's memory (PSS) after a warm-up and after the last cycle.\n");
        return 0;
    }
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cycles = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const int warmUp = 20;

    rz::AppState state;
    state.serverList = QStringList { refusingRoot(), refusingRoot(), refusingRoot() };
    Facts facts;
    QWidget window;
    window.resize(490, 301);
    rz::WebEngineWebView view(&window);
    view.widget()->resize(490, 301);
    window.show();
    NoDisplay display;
    ShortTimer retry;
    rz::QtOneShotTimer loadTimer;
    rz::PageLoader loader(state, facts, view, display, retry, loadTimer);

    qint64 startPss = 0;
    QElapsedTimer clock;
    QObject::connect(&view, &rz::WebView::beforeNavigate, [&] {
        if (display.texts == warmUp && !clock.isValid()) {
            startPss = rz::bench::processTreePssKiB(QCoreApplication::applicationPid());
            clock.start();
        }
        if (display.texts >= warmUp + cycles)
            QCoreApplication::quit();
    });
    loader.pressPageButton(rz::PageButton::Humour);
    app.exec();
    const qint64 endPss = rz::bench::processTreePssKiB(QCoreApplication::applicationPid());
    std::printf("%d fail-over cycles against refusing roots in %.1f s (%.1f ms each)\n", cycles,
        clock.elapsed() / 1000.0, double(clock.elapsed()) / cycles);
    std::printf(
        "PSS of the process tree: %.1f MiB after %d warm-up cycles, %.1f MiB at the end (%+.1f MiB)\n",
        startPss / 1024.0, warmUp, endPss / 1024.0, (endPss - startPss) / 1024.0);
    return 0;
}
