// The window outline cut from a background picture, beside Qt's own mask of the same picture
// (createMaskFromColor, a QBitmap, then a QRegion); and the skin list of the window's creation,
// built from 1, 10 and 1,000 skin files in the program folder (and from 1,000 with the cache of their
// listings written by an earlier start), with the last skin applied (CPU time of
// the process, as the chosen skin is decoded on a worker thread, and the heap the list keeps). Before timing,
// both outlines of each picture are compared: they must cover the same area (the program ends with an error
// otherwise), and their rectangle counts are printed. The repetitions of all benchmarks are interleaved at
// random (BenchmarkDefaults.h). Usage: outline_bench [Google Benchmark flags]
#include "BenchmarkDefaults.h"
#include "core/app/AppState.h"
#include "core/skins/BitToFrm.h"
#include "core/skins/DefaultSkin.h"
#include "core/skins/SkinFileWriter.h"
#include "core/skins/SkinListCache.h"
#include "core/skins/TQXSkin.h"
#include "core/skins/WindowSkins.h"

#include <QBitmap>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr QRgb Magenta = qRgb(255, 0, 255);

// A 512 x 460 background without magenta, like the built-in skin's.
QImage plainBackground()
{
    QImage image(512, 460, QImage::Format_RGB32);
    image.fill(qRgb(120, 170, 220));
    return image;
}

// A 2048 x 2048 background with a ragged edge on all four sides, rounded corners and scattered
// magenta holes: several rectangles on most rows.
QImage raggedBackground()
{
    QImage image(2048, 2048, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 60));
    QRandomGenerator random(2048);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int left = random.bounded(40) + (y < 200 ? (200 - y) : 0);
        const int right = random.bounded(40) + (y > 1848 ? (y - 1848) : 0);
        for (int x = 0; x < left; ++x)
            line[x] = Magenta;
        for (int x = image.width() - right; x < image.width(); ++x)
            line[x] = Magenta;
        for (int hole = random.bounded(6); hole > 0; --hole) {
            const int at = 100 + random.bounded(1800);
            for (int x = at; x < at + 1 + random.bounded(30); ++x)
                line[x] = Magenta;
        }
    }
    return image;
}

void ours(benchmark::State &state, const QImage &image)
{
    qsizetype rects = 0;
    for (auto _ : state) {
        const auto region = rz::regionFromBitmap(image, rz::OutlineKey, rz::OutlineTolerance);
        rects = region->rectCount();
        benchmark::DoNotOptimize(rects);
    }
    state.counters["rects"] = double(rects);
}

QRegion qtOutline(const QImage &image)
{
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(Magenta, Qt::MaskInColor)));
}

// Both outlines of the picture cover the same area; prints their rectangle counts.
bool sameOutline(const char *name, const QImage &image)
{
    const auto ours = rz::regionFromBitmap(image, rz::OutlineKey, rz::OutlineTolerance);
    const QRegion qt = qtOutline(image);
    if (!ours || !(*ours ^ qt).isEmpty()) {
        std::fprintf(stderr, "%s: the outline is not the area of Qt's own mask\n", name);
        return false;
    }
    std::printf("%s: %lld rectangles, Qt's own mask %lld\n", name, static_cast<long long>(ours->rectCount()),
        static_cast<long long>(qt.rectCount()));
    return true;
}

void qtMask(benchmark::State &state, const QImage &image)
{
    qsizetype rects = 0;
    for (auto _ : state) {
        const QRegion region = qtOutline(image);
        rects = region.rectCount();
        benchmark::DoNotOptimize(rects);
    }
    state.counters["rects"] = double(rects);
}

// Bytes of the heap in use, mapped chunks included.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Takes the outline as the window would, and drops the rest.
class OutlineOnlyWindow final : public rz::SkinnedWindow
{
public:
    void applySkinLayout(const rz::SkinLayout &) override { }
    void setOutline(const std::optional<QRegion> &outline) override
    {
        rects = outline ? outline->rectCount() : -1;
    }
    qsizetype rects = 0;
};

// A folder of `files` skin files, each the built-in skin under its own name ("Powłoka N").
bool writeSkinFolder(const QTemporaryDir &folder, const rz::TItemsCollectionItem &builtIn, int files)
{
    for (int i = 0; i < files; ++i) {
        rz::TItemsCollectionItem skin = builtIn;
        skin.setName(QStringLiteral("Powłoka %1").arg(i));
        const rz::TItemsCollectionItem *one[] = { &skin };
        const std::optional<QByteArray> bytes = rz::writeSkinFile(one);
        QFile file(folder.path() + QStringLiteral("/skin%1.qxskin").arg(i));
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
            return false;
    }
    return true;
}

// A program whose data folder holds `files` skin files, each the built-in skin under its own name,
// and the window's skins step over them: the list built, the skin named in the settings chosen and
// shown. ready is false when the files could not be written. Without a cache folder every start
// lists the files themselves.
struct SkinStart
{
    SkinStart(int files, bool withCache)
        : builtIn(rz::defaultSkin().value())
        , ready(writeSkinFolder(folder, builtIn, files))
    {
        app.paths.programFolder = folder.path() + u'/';
        if (withCache)
            app.paths.cacheFolder = cache.path();
    }
    // A fresh skins step, as the window's creation runs it.
    std::unique_ptr<rz::WindowSkins> loadAndShow()
    {
        rz::TQXSkin builtInContainer;
        builtInContainer.items().add().assign(builtIn);
        auto skins = std::make_unique<rz::WindowSkins>(app, window);
        skins->loadAndChoose(builtInContainer);
        skins->showChosenSkin();
        return skins;
    }

    QTemporaryDir folder;
    QTemporaryDir cache;
    const rz::TItemsCollectionItem builtIn;
    const bool ready;
    rz::AppState app;
    OutlineOnlyWindow window;
};

// The skins step of the window's creation (the list built, the skin named in the settings chosen
// and shown): `files` skin files, each the built-in skin under its own name; the last one is chosen.
// heap_kept_kib is the heap the skins still hold once the step is done (glibc's count of bytes in
// use, measured around the first iteration).
// The skin list cache: none; warm (written by a start before the timed ones); or written by each
// timed start, the cache removed before it (the first start after the files changed). The files'
// listings are kept only once the files are two seconds old: with a cache, the set-up waits.
enum class ListCache
{
    None,
    Warm,
    Written
};

void loadAndApply(benchmark::State &state, int files, ListCache cache)
{
    const bool withCache = cache != ListCache::None;
    SkinStart start(files, withCache);
    if (!start.ready) {
        state.SkipWithError("cannot write the skin files");
        return;
    }
    const QString chosen = QStringLiteral("Powłoka %1").arg(files - 1);
    start.app.settings.setSkinName(chosen);
    if (withCache) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        start.loadAndShow();
    }
    double keptKiB = -1;
    const QString cacheFile = rz::SkinListCache::fileIn(start.app.paths.cacheFolder);
    for (auto _ : state) {
        if (cache == ListCache::Written) {
            state.PauseTiming();
            QFile::remove(cacheFile);
            state.ResumeTiming();
        }
        const std::size_t before = heapInUse();
        {
            const auto skins = start.loadAndShow();
            if (skins->skins().count() != files + 1
                || skins->skins().item(start.app.skinIndex).name() != chosen)
                state.SkipWithError("the last skin was not applied");
            if (keptKiB < 0)
                keptKiB = double(heapInUse() - before) / 1024;
        }
    }
    state.counters["outline_rects"] = double(start.window.rects);
    state.counters["heap_kept_kib"] = keptKiB;
}

// What the skin list reads when the configuration first opens, after a start with `files` skin
// files: the files the start only listed, read whole.
void checkListed(benchmark::State &state, int files)
{
    SkinStart start(files, false);
    if (!start.ready) {
        state.SkipWithError("cannot write the skin files");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            const auto skins = start.loadAndShow();
            state.ResumeTiming();
            if (skins->checkListedFiles() || skins->skins().count() != files + 1)
                state.SkipWithError("the list changed");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // First, so that --help answers before the application object sets anything up.
    benchmark::Initialize(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage plain = plainBackground();
    const QImage ragged = raggedBackground();
    if (!sameOutline("default_512x460", plain) || !sameOutline("ragged_2048x2048", ragged))
        return 1;
    std::fflush(stdout);
    using rz::bench::withSpread;
    withSpread(benchmark::RegisterBenchmark("Outline/ours/default_512x460", ours, plain))
        ->Unit(benchmark::kMicrosecond);
    withSpread(benchmark::RegisterBenchmark("Outline/qt_mask/default_512x460", qtMask, plain))
        ->Unit(benchmark::kMicrosecond);
    withSpread(benchmark::RegisterBenchmark("Outline/ours/ragged_2048x2048", ours, ragged))
        ->Unit(benchmark::kMicrosecond);
    withSpread(benchmark::RegisterBenchmark("Outline/qt_mask/ragged_2048x2048", qtMask, ragged))
        ->Unit(benchmark::kMicrosecond);
    for (const int files : { 1, 10, 1000 }) {
        const std::string name = "SkinList/load_and_apply/" + std::to_string(files) + "_files";
        withSpread(benchmark::RegisterBenchmark(name.c_str(), loadAndApply, files, ListCache::None))
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    withSpread(benchmark::RegisterBenchmark(
                   "SkinList/load_and_apply_cached/1000_files", loadAndApply, 1000, ListCache::Warm))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    withSpread(benchmark::RegisterBenchmark("SkinList/load_and_apply_writing_cache/1000_files", loadAndApply,
                   1000, ListCache::Written))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    withSpread(benchmark::RegisterBenchmark("SkinList/check_listed/1000_files", checkListed, 1000))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
    return rz::bench::runInterleaved(argc, argv, 10);
}
