// The news-source picker filling its list: the user-interface thread's time from the first part of
// the source list to the list painted, for 1,000, 10,000 and 20,000 sources arriving in parts as a
// socket delivers them (64 KiB reads, about 1,450 items, and 4 KiB reads, about 90). The client's
// server accepts and stays silent, so only the parts the benchmark hands over reach the dialog; the
// event loop runs after each part as it would between two reads.
//   build/bin/picker_fill_bench [--benchmark_filter=...]
#include "BenchmarkDefaults.h"
#include "ScriptedWebView.h"
#include "core/app/AppState.h"
#include "core/content/NewsClient.h"
#include "gui/dialogs/News.h"

#include <QApplication>
#include <QListWidget>
#include <QTcpServer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

using namespace rz;

// Names like the servers' (Polish letters, a running number), about 45 bytes an item on the wire.
QList<TNewsInfo> sources(int count)
{
    QList<TNewsInfo> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append({ i + 1, QStringLiteral("Wiadomości ze świata nr %1").arg(i + 1) });
    return list;
}

void BM_PickerFill(benchmark::State &state)
{
    const int count = int(state.range(0));
    const int perPart = int(state.range(1));
    const QList<TNewsInfo> all = sources(count);
    QList<QList<TNewsInfo>> parts;
    for (int at = 0; at < count; at += perPart)
        parts.append(all.mid(at, perPart));

    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    AppState appState;
    appState.serverList = { QStringLiteral("127.0.0.1:%1/").arg(silent.serverPort()) };
    auto *client = new NewsClient;
    TfrmNews dialog(
        appState, [](QWidget *) { return std::make_unique<test::ScriptedWebView>(); }, nullptr, client);
    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbNewsList"));

    for (auto _ : state) {
        state.PauseTiming();
        dialog.open();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        for (const QList<TNewsInfo> &part : parts) {
            Q_EMIT client->sourcesArrived(part);
            QCoreApplication::processEvents();
        }
        Q_EMIT client->finished();
        QCoreApplication::processEvents();
        list->viewport()->repaint();
        state.PauseTiming();
        if (list->count() != count)
            state.SkipWithError("not every source was listed");
        dialog.reject();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PickerFill)
    ->ArgNames({ "sources", "perPart" })
    ->Args({ 1000, 1450 })
    ->Args({ 10000, 1450 })
    ->Args({ 20000, 1450 })
    ->Args({ 1000, 90 })
    ->Args({ 10000, 90 })
    ->Args({ 20000, 90 })
    ->Unit(benchmark::kMillisecond)
    ->Apply([](benchmark::internal::Benchmark *b) { rz::bench::withSpread(b); });

int main(int argc, char **argv)
{
    // The help needs no application (which would make the runtime folder).
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0)
            return rz::bench::runInterleaved(argc, argv, 9);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return rz::bench::runInterleaved(argc, argv, 9);
}
